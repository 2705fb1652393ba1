#!/usr/bin/env bash
# What the engine helper process costs: quillon-cli over many copies of one small
# document with the engine in its helper (the default) against --in-process.
# Goal: the isolated run within 10% of the in-process run.
#
# Usage: bench/isolation.sh
#   QUILLON_CLI         the program (default build/bin/quillon-cli of this repository)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
#   BENCH_DOC           the document, relative to the corpus (default text/pypdf-crazyones.pdf)
#   COPIES=500 RUNS=20
set -euo pipefail
export LC_ALL=C

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BENCH_DOC=${BENCH_DOC:-text/pypdf-crazyones.pdf}
COPIES=${COPIES:-500}
RUNS=${RUNS:-20}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/copies" "$WORK/out"
for i in $(seq -w 1 "$COPIES"); do cp "$CORPUS/$BENCH_DOC" "$WORK/copies/doc-$i.pdf"; done
# The two ways run in turns, so that a burst of load on a shared machine hits both alike;
# medians and the median of the pairwise ratios are reported.
run_once() { # prints the wall time of one run in seconds
  local start end
  start=$(date +%s.%N)
  "$CLI" "$@" --output-dir "$WORK/out" "$WORK/copies" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
run_once >/dev/null; run_once --in-process >/dev/null # warm-up
for _ in $(seq "$RUNS"); do
  echo "$(run_once) $(run_once --in-process)"
done >"$WORK/pairs"

echo "$COPIES copies of $BENCH_DOC, $RUNS alternating pairs of runs"
sort -n -k1 "$WORK/pairs" | awk '{ h[NR] = $1 } END { printf "helper      median %.3f s, fastest %.3f s\n", h[int((NR + 1) / 2)], h[1] }'
sort -n -k2 "$WORK/pairs" | awk '{ p[NR] = $2 } END { printf "in-process  median %.3f s, fastest %.3f s\n", p[int((NR + 1) / 2)], p[1] }'
awk '{ print $1 / $2 }' "$WORK/pairs" | sort -n | awk '{ r[NR] = $1 } END {
  m = r[int((NR + 1) / 2)]; printf "median of the pairwise ratios %.3f (goal <= 1.10): %s\n", m, m <= 1.10 ? "met" : "NOT met" }'
