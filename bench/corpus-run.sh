#!/usr/bin/env bash
# Runs quillon-cli over the whole corpus with its default limits (engine in the
# helper process) and counts what happened to every file: converted, or skipped
# and why. Each file gets a run of its own with the manifest's passwords, since a
# document without pages ends a run (its page-range message) and the rest of the
# run would go unreported.
#
# Usage: bench/corpus-run.sh [extra quillon-cli options]
#   QUILLON_CLI         the program (default build/bin/quillon-cli of this repository)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

start=$(date +%s)
: >"$WORK/stderr"
index=0
while IFS=$'\t' read -r file user owner; do
  index=$((index + 1))
  [ "$owner" = "-" ] && owner=""
  [ "$user" = "-" ] && user=""
  mkdir -p "$WORK/out/$index"
  # /usr/bin/time reports the largest resident set of the program and of its helper.
  QUILLON_OWNER_PASSWORD=$owner QUILLON_USER_PASSWORD=$user \
    /usr/bin/time -f "%M" -o "$WORK/rss.$index" \
    "$CLI" "$@" --output-dir "$WORK/out/$index" "$CORPUS/$file" >/dev/null 2>"$WORK/err" || true
  # Keep the program's own messages; Poppler's complaints also go to standard error.
  grep -E "^(Not a valid|Copying of|The '|Can not create)" "$WORK/err" >>"$WORK/stderr" || true
done < <(tail -n +2 "$CORPUS/MANIFEST.tsv" | awk -F'\t' '{print $1 "\t" $8 "\t" $9}')
elapsed=$(($(date +%s) - start))

total=$index
converted=$(find "$WORK/out" -type f | wc -l)
count() { grep -c -- "$1" "$WORK/stderr" || true; }
peak=$(cat "$WORK"/rss.* | grep -E '^[0-9]+$' | sort -n | tail -n 1)

printf '%-40s %6s\n' "files in the corpus" "$total"
printf '%-40s %6s\n' "converted" "$converted"
printf '%-40s %6s\n' "Not a valid pdf file!" "$(count 'Not a valid pdf file!')"
printf '%-40s %6s\n' "copying not allowed" "$(count 'Copying of text from this document is not allowed.')"
printf '%-40s %6s\n' "page range (0 pages)" "$(count 'only contain')"
printf '%-40s %6s\n' "no progress (time limit)" "$(count '(no progress for')"
printf '%-40s %6s\n' "memory limit" "$(count 'MB of memory)')"
printf '%-40s %6s\n' "the PDF engine failed" "$(count '(the PDF engine failed)')"
printf '%-40s %6s\n' "output not writable" "$(count 'Can not create the output file')"
grep -E "could not be converted" "$WORK/stderr" | sed 's/^/  /' || true
printf '%-40s %6s\n' "wall time, seconds" "$elapsed"
printf '%-40s %6s\n' "largest resident set, MB" "$((peak / 1024))"
