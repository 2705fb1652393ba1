#!/usr/bin/env bash
# Builds the Debian package dist/quillon_VERSION_ARCH.deb, with its debug symbols in
# dist/quillon-dbgsym_VERSION_ARCH.deb, from a clean build of this tree, then checks it: lintian
# (no error and no warning), desktop-file-validate on its desktop entry and appstreamcli
# validate --pedantic --no-net on its metainfo and the tree it installs.
#
# Built from debian/ by dpkg-buildpackage rather than by CPack: debhelper does what Debian's
# tools check for without our keeping it by hand - dependencies from the binaries (shlibdeps),
# stripping into a -dbgsym package, hardening flags, compressed man pages and changelog,
# md5sums - and lintian knows its output. CPack's DEB generator leaves most of that to us.
# The tests are not run again (DEB_BUILD_OPTIONS=nocheck): ./test.sh runs them on the tree.
#
# Usage: scripts/package.sh          (as root, or with sudo for installing missing tools)
#   QUILLON_PACKAGE_WORK  the folder of the copy and its build (default /tmp/quillon-package,
#                         outside the tree, whose checks would take the copy for sources)
# Exit status: 0 built and clean, 1 a check failed, 2 the build failed.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
root=$QUILLON_ROOT
work=${QUILLON_PACKAGE_WORK:-${TMPDIR:-/tmp}/quillon-package}

# The tools of a package build and its checks, beside what the program's build needs.
QUILLON_PACKAGES+=(dpkg-dev debhelper fakeroot librsvg2-bin lintian desktop-file-utils appstream)
quillon_install_packages
cd "$root"
dpkg-checkbuilddeps

version=$(sed -n 's/^project(Quillon VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
changelog_version=$(dpkg-parsechangelog -S Version)
if [ "$version" != "$changelog_version" ]; then
  echo "package.sh: debian/changelog names $changelog_version, CMakeLists.txt $version" >&2
  exit 2
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)

# A copy of the tree as git sees it, edits not yet committed included, in a folder of its own.
rm -rf "$work"
mkdir -p "$work/quillon-$version"
git ls-files --cached --others --exclude-standard -z |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$work/quillon-$version"

echo "building quillon $version ($arch) in $work (log: $work/build.log)"
# ccache, when installed, keeps a second build short; the build folder is new all the same.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$work
fi
if ! (cd "$work/quillon-$version" &&
  DEB_BUILD_OPTIONS="nocheck parallel=${QUILLON_PACKAGE_JOBS:-2}" dpkg-buildpackage -b -us -uc) \
  >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log" >&2
  echo "package.sh: dpkg-buildpackage failed" >&2
  exit 2
fi
mkdir -p dist
deb=dist/quillon_${version}_${arch}.deb
dbgsym=dist/quillon-dbgsym_${version}_${arch}.deb
mv -f "$work/quillon_${version}_${arch}.deb" "$deb"
mv -f "$work/quillon-dbgsym_${version}_${arch}.deb" "$dbgsym"
echo "built $deb and $dbgsym"

failures=0
check() { # what command...
  local what=$1 output
  shift
  if output=$("$@" 2>&1); then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
  [ -z "$output" ] || printf '%s\n' "$output" | sed 's/^/      /'
}
tree="$work/installed"
dpkg-deb -x "$deb" "$tree"
check "lintian: no error, no warning" lintian --display-info --fail-on error,warning "$deb" "$dbgsym"
check "desktop-file-validate" desktop-file-validate "$tree/usr/share/applications/quillon.desktop"
check "appstreamcli validate --pedantic --no-net (metainfo)" \
  appstreamcli validate --pedantic --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
check "appstreamcli validate-tree --pedantic --no-net (installed tree)" \
  appstreamcli validate-tree --pedantic --no-net "$tree"
[ "$failures" = 0 ] || exit 1
