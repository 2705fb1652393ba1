#!/usr/bin/env bash
# What the engine helper process costs: quillon-cli over many copies of one small
# document with the engine in its helper (the default) against --in-process.
# Goal: the isolated run within 10% of the in-process run.
#
# Usage: bench/isolation.sh
#   QUILLON_CLI         the program (default build/bin/quillon-cli of this repository)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
#   BENCH_DOC           the document, relative to the corpus (default text/pypdf-crazyones.pdf)
#   COPIES=500 RUNS=10
set -euo pipefail
export LC_ALL=C

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BENCH_DOC=${BENCH_DOC:-text/pypdf-crazyones.pdf}
COPIES=${COPIES:-500}
RUNS=${RUNS:-10}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/copies" "$WORK/out"
for i in $(seq -w 1 "$COPIES"); do cp "$CORPUS/$BENCH_DOC" "$WORK/copies/doc-$i.pdf"; done
hyperfine --warmup 1 --runs "$RUNS" --style none --export-json "$WORK/times.json" \
  -n helper "$(printf '%q ' "$CLI" --output-dir "$WORK/out" "$WORK/copies")" \
  -n in-process "$(printf '%q ' "$CLI" --in-process --output-dir "$WORK/out" "$WORK/copies")" >/dev/null

read -r helper helper_sd helper_min inproc inproc_sd inproc_min < <(jq -r \
  '[.results[] | .mean, .stddev, .min] | map(tostring) | join(" ")' "$WORK/times.json")
echo "$COPIES copies of $BENCH_DOC, hyperfine --warmup 1 --runs $RUNS"
printf '%-12s mean %8.3f s +- %.3f   fastest %.3f s\n' "helper" "$helper" "$helper_sd" "$helper_min" \
  "in-process" "$inproc" "$inproc_sd" "$inproc_min"
# On a shared machine the fastest runs tell the programs apart better than the means.
awk -v h="$helper" -v p="$inproc" -v hm="$helper_min" -v pm="$inproc_min" 'BEGIN {
  r = h / p; printf "ratio of means %.3f, of fastest runs %.3f (goal <= 1.10 on the means): %s\n", r, hm / pm,
    r <= 1.10 ? "met" : "NOT met" }'
