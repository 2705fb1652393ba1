#!/usr/bin/env bash
# The files a package installs for desktops and software centres pass their validators - the
# desktop entry desktop-file-validate with no message, the metainfo appstreamcli validate
# --pedantic --no-net - and debian/changelog names the build's version and release day.
# Usage: package-files.sh SOURCE_DIR METAINFO VERSION RELEASE_DATE   (77: a validator is missing)
set -euo pipefail
source_dir=$1 metainfo=$2 version=$3 release_date=$4
status=0

first_line=$(head -n 1 "$source_dir/debian/changelog")
if [ "$first_line" != "quillon ($version) unstable; urgency=medium" ]; then
  echo "debian/changelog starts '$first_line', not version $version"
  status=1
fi
day=$(sed -n 's/^ -- .*  \(.*\)$/\1/p' "$source_dir/debian/changelog" | head -n 1)
if [ "$(date -u -d "$day" +%F)" != "$release_date" ]; then
  echo "debian/changelog's entry is of $day, the release of $release_date"
  status=1
fi
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
messages=$(desktop-file-validate "$source_dir/res/quillon.desktop" 2>&1) || status=1
[ -z "$messages" ] || { echo "$messages"; status=1; }
appstreamcli validate --pedantic --no-net "$metainfo" || status=1
exit "$status"
