#!/usr/bin/env bash
# Runs quillon-cli, built with AddressSanitizer and UndefinedBehaviorSanitizer,
# over every corpus PDF, one file per process, and prints the files that
# produced a sanitizer report, timed out or ended with an unexpected exit code.
#
# Usage: bench/sanitize-corpus.sh
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
#   QUILLON_CLI         a quillon-cli that is already built with sanitizers;
#                       when unset, the script configures and builds
#                       build-sanitize/ (Debug, QUILLON_SANITIZE=ON, no tests) and uses that.
#   KEEP_LOGS=1         keep the temporary folder with every stderr log.
#
# Poppler comes from the system and has no sanitizer instrumentation, so a
# leak whose stack never reaches our code is listed as "leak inside Poppler"
# and not counted against Quillon.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
FILE_TIMEOUT=120
# These two make Poppler run for minutes and take gigabytes (see the corpus README);
# they still run, but only long enough to show that the run does not crash at once.
HANG_TIMEOUT=20

if [ -n "${QUILLON_CLI:-}" ]; then
  CLI=$QUILLON_CLI
else
  BUILD=$ROOT/build-sanitize
  echo "Building quillon-cli with sanitizers in $BUILD ..."
  # A separate folder, so the normal build keeps its own settings. Every program is
  # built (quillon-cli runs the engine in a helper program beside it), the tests are not.
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON \
    -DQUILLON_BUILD_TESTS=OFF >/dev/null
  cmake --build "$BUILD" >/dev/null
  CLI=$BUILD/bin/quillon-cli
  [ -x "$CLI" ] || CLI=$BUILD/cli/quillon-cli  # where older builds put it
fi
[ -x "$CLI" ] || { echo "quillon-cli not found at $CLI" >&2; exit 2; }
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "no MANIFEST.tsv in $CORPUS" >&2; exit 2; }

WORK=$(mktemp -d)
# A run in which nothing converts (say, a helper program missing) would look clean;
# one known good document must convert first.
SELF_CHECK=text/pypdf-crazyones.pdf
mkdir -p "$WORK/self-check"
if [ -f "$CORPUS/$SELF_CHECK" ] && ! "$CLI" --output-dir "$WORK/self-check" "$CORPUS/$SELF_CHECK" >/dev/null 2>"$WORK/self-check.err"; then
  echo "$CLI does not convert $SELF_CHECK:" >&2
  cat "$WORK/self-check.err" >&2
  rm -rf "$WORK"
  exit 2
fi
cleanup() { if [ "${KEEP_LOGS:-0}" = 1 ]; then echo "Logs kept in $WORK"; else rm -rf "$WORK"; fi; }
trap cleanup EXIT


# Sorts the stacks of one stderr log. Prints one line per leak block:
# "ours", "poppler" or "other", and afterwards "error <text>" for every
# AddressSanitizer error that is not a leak and every UBSan runtime error.
# A frame is ours when it names a source under the repository or the
# quillon-cli binary; frames of the sanitizer runtime itself are ignored.
classify_log() {
  awk -v root="$ROOT/" -v cli="$CLI" '
    function flush() {
      if (inblock) print (ours ? "ours" : (poppler ? "poppler" : "other"))
      inblock = 0; ours = 0; poppler = 0
    }
    /^(Direct|Indirect) leak of/ { flush(); inblock = 1; next }
    inblock && /^ *#[0-9]+ / {
      if (index($0, "libasan") || index($0, "libsanitizer") || index($0, "asan_")) next
      if (index($0, root) || index($0, cli)) ours = 1
      else if (index($0, "libpoppler")) poppler = 1
      next
    }
    inblock && /^[[:space:]]*$/ { flush(); next }
    /ERROR: AddressSanitizer:/ { sub(/^==[0-9]+==/, ""); print "error " $0 }
    /runtime error:/ { print "error " $0 }
    END { flush() }
  ' "$1"
}

# The first frame of a report that lies in our code, to point at the culprit.
first_own_frame() {
  grep -E "^ *#[0-9]+ " "$1" | grep -F -e "$ROOT/" | grep -v -F "$ROOT/build" | head -n 1 | sed 's/^ *//' || true
}

# quillon-cli runs the engine in a helper program and ends it with SIGKILL, so
# LeakSanitizer never gets to check the helper. Where the program offers
# --in-process, every file also runs with the engine inside quillon-cli, which
# exits normally and so has its leaks checked.
MODES=("helper")
"$CLI" --help 2>/dev/null | grep -q -- '--in-process' && MODES+=("in-process")

declare -A n=()   # "mode|counter" -> number of files
declare -a lines=()
n_files=0

# Runs one file in one mode and files the outcome under that mode.
run_one() { # mode file limit password-env...
  local mode=$1 file=$2 limit=$3
  shift 3
  local args=() tag="$mode-$n_files" rc=0
  [ "$mode" = "in-process" ] && args=(--in-process)
  local log=$WORK/log-$tag.txt out=$WORK/out-$tag
  mkdir -p "$out"
  # The outer 2>/dev/null hides the shell's "Aborted" notice; the exit code still tells.
  { env "$@" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout -k 5 "$limit" "$CLI" "${args[@]}" --output-dir "$out" "$CORPUS/$file" >/dev/null 2>"$log"; } 2>/dev/null || rc=$?
  rm -rf "$out"
  n["$mode|run"]=$((${n["$mode|run"]:-0} + 1))
  local label
  label=$(printf '%-52s %-10s' "$file" "$mode")

  if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
    n["$mode|timeouts"]=$((${n["$mode|timeouts"]:-0} + 1))
    local note=""
    is_hanging "$file" && note=" (known Poppler hang)"
    lines+=("$label timed out after ${limit}s$note")
    return 0
  fi
  local kinds errors own_leaks poppler_leaks
  kinds=$(classify_log "$log")
  errors=$(grep '^error ' <<<"$kinds" | sed 's/^error //' | sort -u || true)
  own_leaks=$(grep -c '^ours$' <<<"$kinds" || true)
  poppler_leaks=$(grep -c -E '^(poppler|other)$' <<<"$kinds" || true)
  if [ -n "$errors" ] || [ "$own_leaks" -gt 0 ]; then
    n["$mode|reports"]=$((${n["$mode|reports"]:-0} + 1))
    local what=${errors:-"LeakSanitizer: $own_leaks leak(s) with a frame in our code"}
    lines+=("$label SANITIZER (exit $rc): $(head -n 1 <<<"$what")")
    local frame
    frame=$(first_own_frame "$log")
    [ -n "$frame" ] && lines+=("$(printf '%-63s   first frame in our code: %s' "" "$frame")")
    cp "$log" "$WORK/report-$tag.txt"
    lines+=("$(printf '%-63s   full report: %s' "" "$WORK/report-$tag.txt")")
  elif [ "$poppler_leaks" -gt 0 ]; then
    n["$mode|poppler"]=$((${n["$mode|poppler"]:-0} + 1))
    cp "$log" "$WORK/poppler-leak-$tag.txt"
    lines+=("$label leak inside Poppler ($poppler_leaks block(s), no frame in our code): $WORK/poppler-leak-$tag.txt")
  elif [ $rc -ne 0 ] && [ $rc -ne 1 ]; then
    n["$mode|exit"]=$((${n["$mode|exit"]:-0} + 1))
    lines+=("$label exit code $rc: $(tail -n 1 "$log")")
  else
    n["$mode|clean"]=$((${n["$mode|clean"]:-0} + 1))
    [ $rc -eq 0 ] && n["$mode|converted"]=$((${n["$mode|converted"]:-0} + 1))
  fi
  rm -f "$log"
}

while IFS=$'\t' read -r file _ _ _ _ _ _ upw opw _; do
  [ "$file" = "file" ] && continue
  n_files=$((n_files + 1))
  # The same one password pdftotext would get: the owner password when known.
  pw_env=(-u QUILLON_OWNER_PASSWORD -u QUILLON_USER_PASSWORD)
  if [ "$opw" != "-" ]; then pw_env+=("QUILLON_OWNER_PASSWORD=$opw")
  elif [ "$upw" != "-" ]; then pw_env+=("QUILLON_USER_PASSWORD=$upw"); fi
  limit=$FILE_TIMEOUT
  is_hanging "$file" && limit=$HANG_TIMEOUT
  for mode in "${MODES[@]}"; do
    run_one "$mode" "$file" "$limit" "${pw_env[@]}"
  done
done <"$CORPUS/MANIFEST.tsv"

echo
echo "Sanitizer run of $CLI"
echo "over $CORPUS (timeout ${FILE_TIMEOUT}s per file, ${HANG_TIMEOUT}s for the two known hangs)"
echo "modes: ${MODES[*]} (in helper mode quillon-cli ends the helper with SIGKILL, so the helper's leaks go unchecked)"
echo
if [ ${#lines[@]} -gt 0 ]; then
  echo "Files with findings:"
  printf '  %s\n' "${lines[@]}"
  echo
fi
printf '%-34s' ""
printf ' %10s' "${MODES[@]}"
echo
for row in "run|files run" "clean|clean (exit 0 or 1, no report)" "converted|  of them converted (exit 0)" \
  "reports|sanitizer reports (our code)" "poppler|leak inside Poppler only" "timeouts|timeouts" \
  "exit|other exit codes"; do
  printf '%-34s' "${row#*|}"
  for mode in "${MODES[@]}"; do printf ' %10s' "${n["$mode|${row%%|*}"]:-0}"; done
  echo
done
for mode in "${MODES[@]}"; do
  if [ $((${n["$mode|reports"]:-0} + ${n["$mode|poppler"]:-0})) -gt 0 ]; then KEEP_LOGS=1; fi
done
