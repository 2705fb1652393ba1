#!/usr/bin/env bash
# Peak memory of a quillon-cli run with several helpers against one helper: the sum of the
# resident memory of quillon-cli and all its helpers, sampled every 10 ms (max RSS of one
# process would miss helpers that run side by side).
#
#   goal: the peak with N helpers <= N x the one-helper peak + 20%
#
# Usage: bench/lanes-memory.sh [N]       (N defaults to the number of processors)
#   QUILLON_CLI, QUILLON_CORPUS_DIR  as for the other scripts
#   BENCH_DOC  the document copied (default text/pypdf-crazyones.pdf), COPIES=500
set -euo pipefail
export LC_ALL=C

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BENCH_DOC=${BENCH_DOC:-text/pypdf-crazyones.pdf}
COPIES=${COPIES:-500}
JOBS=${1:-$(nproc)}
[ -x "$CLI" ] || { echo "quillon-cli not found at $CLI (build first, or set QUILLON_CLI)" >&2; exit 2; }
[ -f "$CORPUS/$BENCH_DOC" ] || { echo "no $BENCH_DOC in $CORPUS" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/copies"
for i in $(seq -w 1 "$COPIES"); do cp "$CORPUS/$BENCH_DOC" "$WORK/copies/doc-$i.pdf"; done

# The resident KiB of a process and its children, from /proc.
tree_rss_kb() {
  local pids
  pids="$1 $(pgrep -P "$1" | tr '\n' ' ')"
  local total=0 kb pid
  for pid in $pids; do
    kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    total=$((total + ${kb:-0}))
  done
  echo "$total"
}

# The largest tree sum seen during a run with --jobs $1, best (lowest) of three runs.
peak_kb() {
  local best=0 run peak now pid
  for run in 1 2 3; do
    rm -rf "$WORK/out" && mkdir -p "$WORK/out"
    "$CLI" --jobs "$1" --output-dir "$WORK/out" "$WORK/copies" >/dev/null 2>&1 &
    pid=$!
    peak=0
    while kill -0 "$pid" 2>/dev/null; do
      now=$(tree_rss_kb "$pid")
      [ "$now" -gt "$peak" ] && peak=$now
      sleep 0.01
    done
    wait "$pid" || true
    if [ "$best" -eq 0 ] || [ "$peak" -lt "$best" ]; then best=$peak; fi
  done
  echo "$best"
}

one=$(peak_kb 1)
many=$(peak_kb "$JOBS")
limit=$(awk -v k="$one" -v n="$JOBS" 'BEGIN { printf "%d", k * n * 1.2 }')
printf '%s copies of %s\n' "$COPIES" "$BENCH_DOC"
printf '%-12s %12s\n' "helpers" "peak (KiB)"
printf '%-12s %12s\n' 1 "$one" "$JOBS" "$many"
printf 'limit %s x %s KiB + 20%% = %s KiB: %s\n' "$JOBS" "$one" "$limit" \
  "$(awk -v m="$many" -v l="$limit" 'BEGIN { print (m <= l ? "met" : "NOT met") }')"
