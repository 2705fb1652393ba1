#!/usr/bin/env bash
# The checks that read the sources work in a source tarball too, where there is no .git: the
# tree is copied without .git and build trees, and the layer check runs there on the same
# sources as in the checkout, and still finds a fault.
# Usage: sources-without-git.sh POPPLER_INCLUDE_DIR...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
tar -C "$root" --exclude=./.git --exclude-tag-all=CMakeCache.txt -cf - . | tar -xf - -C "$copy"
# Whatever encloses the copy, git finds no repository there.
export GIT_DIR="$copy/.git"

status=0
if ! "$copy/scripts/check-layers.sh" "$@"; then
    echo "the layer check fails without git"
    status=1
fi
if ! diff <(unset GIT_DIR; "$root/scripts/list-sources.sh") <("$copy/scripts/list-sources.sh"); then
    echo "without git other sources are listed (< with git, > without)"
    status=1
fi
printf '#include <QString>\n' >"$copy/util/LayerFault.cpp"
complaints=$("$copy/scripts/check-layers.sh" "$@" || true)
if [[ "$complaints" != *"util/LayerFault.cpp: includes QString"* ]]; then
    echo "without git the layer check misses a Qt header in util/"
    status=1
fi
exit $status
