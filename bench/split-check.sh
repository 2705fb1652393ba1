#!/usr/bin/env bash
# Converts every corpus PDF whole and in 2, 3 and 8 page ranges under several option sets,
# and checks that the parts joined in order give the same bytes as the whole. Builds nothing.
#
# Usage: bench/split-check.sh
#   QUILLON_SPLIT_CHECK  the program (default build/bin/quillon-split-check of this repository)
#   QUILLON_CORPUS_DIR   the corpus (default ../shared/corpus beside the repository; only read)
# Exit status: 0 when no document differs, 1 when one does, 2 on a setup problem.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
CHECK=${QUILLON_SPLIT_CHECK:-$ROOT/build/bin/quillon-split-check}
[ -x "$CHECK" ] || { echo "quillon-split-check not found at $CHECK (build first, or set QUILLON_SPLIT_CHECK)" >&2; exit 2; }
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "no MANIFEST.tsv in $CORPUS" >&2; exit 2; }

skip=()
for file in "${HANGING_FILES[@]}"; do skip+=(--skip "$file"); done
exec "$CHECK" "$CORPUS" "${skip[@]}"
