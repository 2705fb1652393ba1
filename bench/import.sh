#!/usr/bin/env bash
# Filling the file list: Import Directory over a tree of 10,000 small PDF files (100
# folders of 100), then the same files added one by one at 2,500 to 10,000, whose time
# per file should stay flat. Usage: bench/import.sh [runs]
set -euo pipefail
source "$(dirname "$0")/common.sh"
RUNS=${1:-3}
BENCH=$ROOT/build/bin/quillon-import-bench
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT

SAMPLE=$(find "$CORPUS" -name '*.pdf' -size -20k -print -quit)
# Hard links of one copy: the list reads each file's facts, never its content.
cp "$SAMPLE" "$TREE/sample.bin"
for d in $(seq -w 0 99); do
  mkdir -p "$TREE/folder$d"
  for f in $(seq -w 0 99); do
    ln "$TREE/sample.bin" "$TREE/folder$d/file$f.pdf"
  done
done
echo "tree: $(find "$TREE" -name '*.pdf' | wc -l) files from $(basename "$SAMPLE")"
for _ in $(seq "$RUNS"); do
  "$BENCH" "$TREE"
done
