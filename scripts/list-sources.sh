#!/usr/bin/env bash
# Lists the C++ sources (*.cpp, *.h) of the tree, one path a line, relative to its root and
# sorted. In a git checkout git names them, also those not yet added, and leaves out what git
# ignores; in a source tarball, without .git, the tree is searched, passing over hidden folders,
# build trees (a folder with a CMakeCache.txt) and the fuzzers' findings.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
        while IFS= read -r file; do
            [ -f "$file" ] && printf '%s\n' "$file"
        done
else
    find . -mindepth 1 \( -name '.*' -o -path ./fuzz/findings -o \
        \( -type d -exec test -e '{}/CMakeCache.txt' \; \) \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||'
fi | LC_ALL=C sort -u
