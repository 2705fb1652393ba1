#!/usr/bin/env bash
# How quillon-cli's cost grows with the number of files: N one-page PDF files, ten to a folder,
# whose names repeat every ten folders (each of 100 names is found in N/100 folders), all
# converted into one --output-dir, so every repeat is numbered "NAME (n).txt".
#
#   (a) time per file of a full conversion (two helpers, the default lanes)
#   (b) peak memory of quillon-cli itself (its VmHWM; the helpers are processes of their own
#       and are not counted), over the listed files
#   (c) planning: from the start of a --skip-existing rerun to its first status line, which
#       comes after the run has listed the files and numbered their outputs
#   (d) the --skip-existing rerun where every output is up to date, against a Python walk
#       doing the same calls per file (bench/scale/stat-walk.py: stat of the PDF file, stat of
#       its output, one getxattr of the output's record)
#
# Usage: bench/scale.sh N
#   QUILLON_CLI  the program (default build/bin/quillon-cli of this repository)
#   RUNS=3       timed runs of (c) and (d); the best is shown
# The tree is kept in /tmp/quillon-scale-N for later runs. Run it on an otherwise idle machine.
set -euo pipefail
export LC_ALL=C

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
N=${1:?usage: bench/scale.sh N}
RUNS=${RUNS:-3}
[ -x "$CLI" ] || { echo "quillon-cli not found at $CLI (build first, or set QUILLON_CLI)" >&2; exit 2; }
[ -x /usr/bin/python3 ] || command -v python3 >/dev/null || { echo "python3 is missing" >&2; exit 2; }

TREE=/tmp/quillon-scale-$N
if [ ! -e "$TREE/complete" ]; then
  rm -rf "$TREE"
  mkdir -p "$TREE/src"
  python3 "$ROOT/bench/scale/make-tree.py" "$N" "$TREE/src"
  touch "$TREE/complete"
fi
SRC=$TREE/src

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
OUT=$WORK/out
mkdir -p "$OUT"

now_ns() { date +%s%N; }

# Runs quillon-cli with the arguments; prints "<seconds> <peak KiB of quillon-cli>".
run_measured() {
  local start end pid hwm=0 key value _
  start=$(now_ns)
  "$CLI" "$@" >/dev/null 2>&1 &
  pid=$!
  while [ -r "/proc/$pid/status" ]; do
    while read -r key value _; do
      [ "$key" = VmHWM: ] && hwm=$value
    done <"/proc/$pid/status" 2>/dev/null || true
    sleep 0.05
  done
  wait "$pid" || true
  end=$(now_ns)
  echo "$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }') $hwm"
}

# Seconds from the start of quillon-cli with the arguments to its first line on standard output.
first_line_seconds() {
  local start end
  start=$(now_ns)
  coproc CLIRUN { exec "$CLI" "$@" 2>/dev/null; }
  read -r _ <&"${CLIRUN[0]}"
  end=$(now_ns)
  kill -INT "$CLIRUN_PID" 2>/dev/null || true
  wait "$CLIRUN_PID" 2>/dev/null || true
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

best_of() { # numbers on standard input -> the smallest
  sort -g | head -1
}

read -r full_s full_kb < <(run_measured --jobs 2 --output-dir "$OUT" "$SRC")
converted=$(find "$OUT" -name '*.txt' | wc -l)
[ "$converted" -eq "$N" ] || { echo "the full run wrote $converted outputs of $N" >&2; exit 1; }

plan_s=$(for _ in $(seq "$RUNS"); do first_line_seconds --skip-existing --output-dir "$OUT" "$SRC"; echo; done | best_of)
rerun=$(for _ in $(seq "$RUNS"); do run_measured --skip-existing --output-dir "$OUT" "$SRC"; done | sort -g | head -1)
rerun_s=${rerun% *}
rerun_kb=${rerun#* }
walk_s=$(for _ in $(seq "$RUNS"); do python3 "$ROOT/bench/scale/stat-walk.py" "$SRC" "$OUT"; done | best_of)

printf '%s one-page files in %s folders, 100 names each in %s folders, into one --output-dir\n' \
  "$N" $((N / 10)) $((N / 100))
awk -v n="$N" -v full="$full_s" -v fkb="$full_kb" -v plan="$plan_s" -v rerun="$rerun_s" \
  -v rkb="$rerun_kb" -v walk="$walk_s" -v runs="$RUNS" 'BEGIN {
  printf "%-46s %12s\n", "measure", "value"
  printf "%-46s %9.2f ms\n", "(a) full conversion, time per file", full * 1000 / n
  printf "%-46s %9.1f MB\n", "(b) peak of quillon-cli, full conversion", fkb / 1024
  printf "%-46s %9.2f KB\n", "    per listed file", fkb / n
  printf "%-46s %9.1f MB\n", "    peak of quillon-cli, up-to-date rerun", rkb / 1024
  printf "%-46s %10.3f s\n", "(c) list and plan, to the first line", plan
  printf "%-46s %10.3f s\n", "(d) up-to-date rerun (--skip-existing)", rerun
  printf "%-46s %10.3f s\n", "    Python walk, the same calls per file", walk
  printf "%-46s %12.2f\n", "    rerun / walk", rerun / walk
  printf "(c) and (d): best of %d runs\n", runs
}'
