#!/usr/bin/env bash
# Usage: scripts/fuzz.sh TARGET SECONDS
#
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in a folder of their own (build-fuzz/, or the folder in QUILLON_FUZZ_BUILD), then runs TARGET for
# SECONDS on a working corpus in a temporary folder, seeded from the target's seeds and its kept
# reproducers (fuzz/regressions/TARGET/), and prints executions per second and coverage. TARGET is
# one of helper-replies, helper-requests, settings, file-path, info-strings, or "all" for each in
# turn. A crash, leak, time-out or memory overrun is kept as fuzz/findings/TARGET-KIND-HASH (or in
# the folder in QUILLON_FUZZ_FINDINGS) and the script exits 1; it exits 0 when the run found nothing.
set -euo pipefail

QUILLON_FUZZ_TARGETS=(helper-replies helper-requests settings file-path info-strings)
if [ $# -ne 2 ] || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 TARGET SECONDS   (TARGET: ${QUILLON_FUZZ_TARGETS[*]} or all)" >&2
  exit 2
fi
TARGET=$1
SECONDS_TO_RUN=$2
if [ "$TARGET" = all ]; then
  targets=("${QUILLON_FUZZ_TARGETS[@]}")
elif [[ " ${QUILLON_FUZZ_TARGETS[*]} " == *" $TARGET "* ]]; then
  targets=("$TARGET")
else
  echo "$0: no fuzz target $TARGET (${QUILLON_FUZZ_TARGETS[*]})" >&2
  exit 2
fi

QUILLON_BUILD=${QUILLON_FUZZ_BUILD:-$(cd "$(dirname "$0")/.." && pwd)/build-fuzz}
source "$(dirname "$0")/setup.sh"
QUILLON_PACKAGES+=(clang libclang-rt-14-dev)
quillon_install_packages
FINDINGS=${QUILLON_FUZZ_FINDINGS:-$QUILLON_ROOT/fuzz/findings}

if [ ! -f "$QUILLON_BUILD/build.ninja" ]; then
  cmake -S "$QUILLON_ROOT" -B "$QUILLON_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DQUILLON_FUZZ=ON -DQUILLON_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$QUILLON_BUILD" --target "${targets[@]}" quillon-fuzz-seeds

# The targets write their scratch files under TMPDIR; memory is much faster than a disk for that.
scratch_base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch_base=/dev/shm
fi
work=$(mktemp -d "$scratch_base/quillon-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs one target; 0 when it found nothing.
fuzz_one() {
  local target=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  "$QUILLON_BUILD/bin/quillon-fuzz-seeds" "$target" "$dir/corpus"
  if [ -d "$QUILLON_ROOT/fuzz/regressions/$target" ]; then
    cp "$QUILLON_ROOT/fuzz/regressions/$target"/* "$dir/corpus/" 2>/dev/null || true
  fi
  local status=0
  TMPDIR="$dir/tmp" "$QUILLON_BUILD/bin/$target" -max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=2048 \
    -timeout=25 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" \
    >"$dir/log" 2>&1 || status=$?
  local found=0 artifact kind
  for artifact in "$dir/artifacts"/*; do
    [ -e "$artifact" ] || continue
    kind=$(basename "$artifact")
    case $kind in slow-unit-*) continue ;; esac
    mkdir -p "$FINDINGS"
    cp "$artifact" "$FINDINGS/$target-$kind"
    echo "$target: kept $FINDINGS/$target-$kind"
    found=1
  done
  local last
  last=$(grep -E '^#[0-9]+' "$dir/log" | tail -n 1 || true)
  echo "$target: ${SECONDS_TO_RUN} s," \
    "$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log") executions per second," \
    "$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log") in all;" \
    "cov: $(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last") ft: $(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")" \
    "corpus: $(sed -n 's/.* corp: \([^ ]*\).*/\1/p' <<<"$last")"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    echo "$target: the fuzzer found a fault (exit status $status); its report:" >&2
    grep -E -A40 '^==[0-9]+==|check failed|runtime error|ERROR: libFuzzer' "$dir/log" | head -n 80 >&2 || true
    return 1
  fi
}

failed=0
for target in "${targets[@]}"; do
  fuzz_one "$target" || failed=1
done
exit "$failed"
