#!/usr/bin/env bash
# Filling the file list: Import Directory over a tree of small PDF files (10,000 by default,
# in folders of 100), with the GUI thread's longest stall during it, then the same files added
# one by one at a quarter to all of them, whose time per file should stay flat.
# Usage: bench/import.sh [runs [files]]
set -euo pipefail
source "$(dirname "$0")/common.sh"
RUNS=${1:-3}
FILES=${2:-10000}
BENCH=${QUILLON_IMPORT_BENCH:-$ROOT/build/bin/quillon-import-bench}
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT

SAMPLE=$(find "$CORPUS" -name '*.pdf' -size -20k -print -quit)
# Hard links of one copy per folder (a file takes at most 65,000 links): the list reads
# each file's facts, never its content.
python3 - "$SAMPLE" "$TREE" "$FILES" <<'EOF_TREE'
import os, shutil, sys
sample, tree, files = sys.argv[1], sys.argv[2], int(sys.argv[3])
for d in range((files + 99) // 100):
    folder = os.path.join(tree, "folder%03d" % d)
    os.makedirs(folder)
    shutil.copyfile(sample, os.path.join(folder, "sample.bin"))
    for f in range(min(100, files - 100 * d)):
        os.link(os.path.join(folder, "sample.bin"), os.path.join(folder, "file%02d.pdf" % f))
EOF_TREE
echo "tree: $(find "$TREE" -name '*.pdf' | wc -l) files from $(basename "$SAMPLE")"
for _ in $(seq "$RUNS"); do
  "$BENCH" "$TREE"
done
