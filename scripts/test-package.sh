#!/usr/bin/env bash
# Installs the Debian package on a Debian 12 system that has never built Quillon - a debootstrap
# chroot (minbase) - with apt-get, which must bring every library the programs need, then runs
# quillon-cli --version, a conversion, an OCR conversion of a scanned page, and the window under
# Xvfb (it runs, closes from its File menu, and keeps Settings.ini in ~/.config/quillon/, never
# beside the program, although root may write there); last it purges the package and checks that
# no file of it is left.
# Not in CI: it downloads a whole system.
#
# Usage: scripts/test-package.sh [DEB]   (as root; default the one dist/quillon_*.deb)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
#   KEEP_OUTPUT=1       keep the chroot (about 700 MB)
# Needs debootstrap, poppler-utils (pdftoppm), img2pdf (installed when missing) and the network
# to Debian's archive. Exit status: 0 all passed, 1 a check failed, 2 on a setup problem.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root_dir/scripts/bookworm-chroot.sh"
corpus=${QUILLON_CORPUS_DIR:-$root_dir/../shared/corpus}
DOC=text/pypdf-crazyones.pdf
WORDS="crazy ones"

setup_error() {
  echo "test-package.sh: $*" >&2
  exit 2
}
[ "$(id -u)" = 0 ] || setup_error "debootstrap and chroot need root"
if [ $# -gt 0 ]; then
  deb=$1
else
  debs=("$root_dir"/dist/quillon_*_"$(dpkg --print-architecture)".deb)
  [ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || setup_error "no single dist/quillon_*.deb: run scripts/package.sh"
  deb=${debs[0]}
fi
[ -f "$deb" ] || setup_error "no package $deb"
[ -f "$corpus/$DOC" ] || setup_error "no corpus at $corpus (set QUILLON_CORPUS_DIR)"
missing=()
command -v debootstrap >/dev/null || missing+=(debootstrap)
command -v pdftoppm >/dev/null || missing+=(poppler-utils)
command -v img2pdf >/dev/null || missing+=(img2pdf)
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null
fi

chroot_dir=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  umount "$chroot_dir/dev/shm" "$chroot_dir/proc" 2>/dev/null || true
  if [ "${KEEP_OUTPUT:-0}" = 1 ]; then echo "kept $chroot_dir"; else rm -rf "$chroot_dir"; fi
}
trap cleanup EXIT

bookworm_chroot "$chroot_dir"
mkdir -p "$chroot_dir/dev/shm"
mount -t tmpfs shm "$chroot_dir/dev/shm"
in_chroot() { chroot "$chroot_dir" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root "$@"; }

failures=0
check() { # what command...
  local what=$1
  shift
  if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
show() { sed 's/^/      /' "$@"; }

# The package alone, without its recommendations: its dependencies must be enough.
cp "$deb" "$chroot_dir/tmp/"
echo "apt-get install --no-install-recommends ./$(basename "$deb")"
in_chroot sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")" >"$chroot_dir/apt.log" 2>&1 ||
  { tail -n 20 "$chroot_dir/apt.log" >&2; setup_error "apt-get install failed in the chroot"; }
grep -E '^[0-9]+ upgraded' "$chroot_dir/apt.log" | show
in_chroot dpkg -L quillon >"$chroot_dir/package-files"

libraries_found() {
  local binary
  for binary in /usr/libexec/quillon/quillon /usr/libexec/quillon/quillon-cli \
    /usr/libexec/quillon/quillon-engine /usr/libexec/quillon/quillon-inprocess.so; do
    ! in_chroot ldd "$binary" | grep 'not found'
  done
}
check "every library of the programs is installed" libraries_found

in_chroot quillon-cli --version >"$chroot_dir/version.log" 2>&1
check "quillon-cli --version: $(head -n 1 "$chroot_dir/version.log")" \
  grep -q "$(dpkg-deb -f "$deb" Version)" "$chroot_dir/version.log"

mkdir -p "$chroot_dir/data/in" "$chroot_dir/data/scan"
cp "$corpus/$DOC" "$chroot_dir/data/in/"
in_chroot quillon-cli --mkdir --output-dir /data/out /data/in >"$chroot_dir/convert.log" 2>&1 || true
show "$chroot_dir/convert.log"
check "a conversion writes the text" grep -q "$WORDS" "$chroot_dir/data/out/$(basename "$DOC" .pdf).txt"

# A scan: the first page as a grey picture at 200 dpi, alone in a PDF file.
pdftoppm -r 200 -gray -f 1 -l 1 "$corpus/$DOC" "$chroot_dir/page"
img2pdf --imgsize 200dpi "$chroot_dir"/page*.pgm -o "$chroot_dir/data/scan/scan.pdf"
in_chroot quillon-cli --ocr --mkdir --output-dir /data/ocr /data/scan >"$chroot_dir/ocr.log" 2>&1 || true
show "$chroot_dir/ocr.log"
check "quillon-cli --ocr reads the scanned page" grep -q "$WORDS" "$chroot_dir/data/ocr/scan.txt"

check "the man pages are installed" test -f "$chroot_dir/usr/share/man/man1/quillon-cli.1.gz" -a \
  -f "$chroot_dir/usr/share/man/man1/quillon.1.gz"
complete_eol() {
  in_chroot bash -c 'source /usr/share/bash-completion/completions/quillon-cli &&
    COMP_WORDS=(quillon-cli --eol "") COMP_CWORD=2 && _quillon_cli && echo "${COMPREPLY[*]}"' |
    grep -qx 'dos unix mac'
}
check "the bash completion offers --eol's values" complete_eol

# The window, on an X server of its own.
echo "apt-get install xvfb xauth xdotool (to drive the window)"
in_chroot sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  xvfb xauth xdotool" >>"$chroot_dir/apt.log" 2>&1 || setup_error "installing Xvfb failed"
in_chroot Xvfb :57 -screen 0 1280x800x24 -nolisten tcp >"$chroot_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 2
in_x() { in_chroot env DISPLAY=:57 "$@"; }
in_x QT_QPA_PLATFORM=xcb quillon >"$chroot_dir/window.log" 2>&1 &
window_pid=$!
sleep 8
window_runs() { kill -0 "$window_pid" 2>/dev/null && in_x xdotool search --name '^Brackwater - Quillon' >/dev/null; }
check "the window runs under Xvfb (QT_QPA_PLATFORM=xcb)" window_runs
# A first start shows a tip over the window: Escape closes it, then File > Exit.
close_from_menu() {
  local second
  in_x xdotool key Escape
  sleep 1
  in_x xdotool search --name '^Brackwater - Quillon' windowfocus --sync key alt+f
  sleep 1
  in_x xdotool key x
  for second in $(seq 1 15); do
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 1
  done
  ! kill -0 "$window_pid" 2>/dev/null && wait "$window_pid"
}
check "the window closes from its File menu" close_from_menu
show "$chroot_dir/window.log"
check "Settings.ini in ~/.config/quillon/, though root may write the program's folder" \
  test -f "$chroot_dir/root/.config/quillon/Settings.ini" -a ! -e "$chroot_dir/usr/libexec/quillon/Settings.ini"
kill "$window_pid" 2>/dev/null || true
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=

echo "apt-get purge quillon"
in_chroot sh -c "DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quillon" >>"$chroot_dir/apt.log" 2>&1 ||
  setup_error "apt-get purge failed"
# The package's files and folders of its own, and anything named after it outside the user's
# home, the logs and the data of this test.
left_behind() {
  local path left=0
  while IFS= read -r path; do
    [ -e "$chroot_dir$path" ] || continue
    [ -d "$chroot_dir$path" ] && [ -n "$(in_chroot dpkg -S "$path" 2>/dev/null)" ] && continue
    [ -d "$chroot_dir$path" ] && [ -n "$(ls -A "$chroot_dir$path")" ] && continue
    echo "left: $path"
    left=1
  done <"$chroot_dir/package-files"
  if in_chroot find / -xdev \( -path /proc -o -path /root -o -path /data -o -path /tmp -o -path /var/log \) \
    -prune -o -iname '*quillon*' -print | grep .; then
    left=1
  fi
  return "$left"
}
check "apt-get purge leaves no file of the package" left_behind
[ "$failures" = 0 ] || exit 1
echo "the package installs, runs and purges cleanly"
