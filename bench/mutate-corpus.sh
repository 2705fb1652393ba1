#!/usr/bin/env bash
# Damaged input in bulk: derives N files from the corpus documents under 300 KB (flipped
# bytes, truncations, duplicated and deleted objects, wrong stream lengths and xref offsets,
# one to three at a time), converts them with quillon-cli in batches under a 5-second File
# Timeout, and checks that quillon-cli never crashes or hangs, that every file gets an
# outcome in the report, that no part file is left and that every output is a finished one
# (and only converted files have one). Prints the outcome counts and the faults; the exit
# status is 1 when there is a fault. The same seed makes the same files.
#
# Usage: bench/mutate-corpus.sh [N [SEED]]     (N defaults to 1000, SEED to 1)
#   QUILLON_CLI, QUILLON_CORPUS_DIR  as for the other scripts
#   MUTATE_SEED  the seed when none is given, BATCH  files per quillon-cli run (250)
#   KEEP_WORK=1  keeps the work folder (the damaged files) and prints its path
#   SANDBOX=0    runs the helper unconfined ([Engine] Sandbox=0), to compare with a confined run
#   OUTCOMES=F   appends each damaged file's name and outcome to F (tab-separated), as
#                `sort F` of two runs of the same seed compares them
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
COUNT=${1:-1000}
SEED=${2:-${MUTATE_SEED:-1}}
FILE_TIMEOUT=5
[ -x "$CLI" ] || { echo "quillon-cli not found at $CLI (build first, or set QUILLON_CLI)" >&2; exit 2; }
[ -d "$CORPUS" ] || { echo "no corpus at $CORPUS (set QUILLON_CORPUS_DIR)" >&2; exit 2; }

WORK=$(mktemp -d)
if [ "${KEEP_WORK:-0}" = 1 ]; then echo "work folder: $WORK"; else trap 'rm -rf "$WORK"' EXIT; fi
printf '[Engine]\nFile Timeout=%d\nSandbox=%d\n' "$FILE_TIMEOUT" "${SANDBOX:-1}" >"$WORK/Settings.ini"

# The originals, in a fixed order so that a seed always makes the same files.
sources=()
while IFS= read -r -d '' path; do
  is_hanging "${path#"$CORPUS"/}" || sources+=("$path")
done < <(find "$CORPUS" -name '*.pdf' -size -300k -print0 | LC_ALL=C sort -z)

python3 "$ROOT/bench/mutate-corpus.py" --cli "$CLI" --settings "$WORK/Settings.ini" --work "$WORK" \
  --count "$COUNT" --seed "$SEED" --batch "${BATCH:-250}" --file-timeout "$FILE_TIMEOUT" \
  --pdftotext "$(pdftotext_options)" ${OUTCOMES:+--outcomes "$OUTCOMES"} "${sources[@]}"
