#!/usr/bin/env bash
# Runs quillon-cli, built with AddressSanitizer and UndefinedBehaviorSanitizer,
# over every corpus PDF, one file per process, and prints the files that
# produced a sanitizer report, timed out or ended with an unexpected exit code.
#
# Usage: bench/sanitize-corpus.sh
#   QUILLON_CORPUS_DIR  the corpus (default /work/shared/corpus; only read)
#   QUILLON_CLI         a quillon-cli that is already built with sanitizers;
#                       when unset, the script configures and builds
#                       build-sanitize/ (Debug, QUILLON_SANITIZE=ON) and uses that.
#   KEEP_LOGS=1         keep the temporary folder with every stderr log.
#
# Poppler comes from the system and has no sanitizer instrumentation, so a
# leak whose stack never reaches our code is listed as "leak inside Poppler"
# and not counted against Quillon.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
CORPUS=${QUILLON_CORPUS_DIR:-/work/shared/corpus}
FILE_TIMEOUT=120
# These two make Poppler run for minutes and take gigabytes (see the corpus README);
# they still run, but only long enough to show that the run does not crash at once.
HANG_TIMEOUT=20
HANGING_FILES=("broken/qpdf-shared-unnamed-field.pdf" "broken/pdfjs-bomb_giant.pdf")

if [ -n "${QUILLON_CLI:-}" ]; then
  CLI=$QUILLON_CLI
else
  BUILD=$ROOT/build-sanitize
  echo "Building quillon-cli with sanitizers in $BUILD ..."
  # A separate folder, so the normal build keeps its own settings.
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON >/dev/null
  cmake --build "$BUILD" --target quillon-cli >/dev/null
  CLI=$BUILD/cli/quillon-cli
fi
[ -x "$CLI" ] || { echo "quillon-cli not found at $CLI" >&2; exit 2; }
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "no MANIFEST.tsv in $CORPUS" >&2; exit 2; }

WORK=$(mktemp -d)
cleanup() { if [ "${KEEP_LOGS:-0}" = 1 ]; then echo "Logs kept in $WORK"; else rm -rf "$WORK"; fi; }
trap cleanup EXIT

is_hanging() {
  local f
  for f in "${HANGING_FILES[@]}"; do [ "$1" = "$f" ] && return 0; done
  return 1
}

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

n_run=0 n_clean=0 n_reports=0 n_poppler=0 n_timeouts=0 n_exit=0
declare -a lines=()

while IFS=$'\t' read -r file _ _ _ _ _ _ upw opw _; do
  [ "$file" = "file" ] && continue
  n_run=$((n_run + 1))
  log=$WORK/log-$n_run.txt
  out=$WORK/out-$n_run
  mkdir -p "$out"
  # The same one password pdftotext would get: the owner password when known.
  pw_env=(-u QUILLON_OWNER_PASSWORD -u QUILLON_USER_PASSWORD)
  if [ "$opw" != "-" ]; then pw_env+=("QUILLON_OWNER_PASSWORD=$opw")
  elif [ "$upw" != "-" ]; then pw_env+=("QUILLON_USER_PASSWORD=$upw"); fi
  limit=$FILE_TIMEOUT
  is_hanging "$file" && limit=$HANG_TIMEOUT
  rc=0
  # The outer 2>/dev/null hides the shell's "Aborted" notice; the exit code still tells.
  { env "${pw_env[@]}" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout -k 5 "$limit" "$CLI" --output-dir "$out" "$CORPUS/$file" >/dev/null 2>"$log"; } 2>/dev/null || rc=$?
  rm -rf "$out"

  if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
    n_timeouts=$((n_timeouts + 1))
    note=""
    is_hanging "$file" && note=" (known Poppler hang)"
    lines+=("$(printf '%-55s timed out after %ss%s' "$file" "$limit" "$note")")
    continue
  fi
  kinds=$(classify_log "$log")
  errors=$(grep '^error ' <<<"$kinds" | sed 's/^error //' | sort -u || true)
  own_leaks=$(grep -c '^ours$' <<<"$kinds" || true)
  poppler_leaks=$(grep -c -E '^(poppler|other)$' <<<"$kinds" || true)
  if [ -n "$errors" ] || [ "$own_leaks" -gt 0 ]; then
    n_reports=$((n_reports + 1))
    what=${errors:-"LeakSanitizer: $own_leaks leak(s) with a frame in our code"}
    lines+=("$(printf '%-55s SANITIZER (exit %d): %s' "$file" "$rc" "$(head -n 1 <<<"$what")")")
    frame=$(first_own_frame "$log")
    [ -n "$frame" ] && lines+=("$(printf '%-55s   first frame in our code: %s' "" "$frame")")
    cp "$log" "$WORK/report-$(basename "$file" .pdf).txt"
    KEEP_LOGS=1
  elif [ "$poppler_leaks" -gt 0 ]; then
    n_poppler=$((n_poppler + 1))
    lines+=("$(printf '%-55s leak inside Poppler (%d block(s), no frame in our code)' "$file" "$poppler_leaks")")
    cp "$log" "$WORK/poppler-leak-$(basename "$file" .pdf).txt"
  elif [ $rc -ne 0 ] && [ $rc -ne 1 ]; then
    n_exit=$((n_exit + 1))
    lines+=("$(printf '%-55s exit code %d: %s' "$file" "$rc" "$(tail -n 1 "$log")")")
  else
    n_clean=$((n_clean + 1))
  fi
done <"$CORPUS/MANIFEST.tsv"

echo
echo "Sanitizer run of $CLI"
echo "over $CORPUS (timeout ${FILE_TIMEOUT}s per file, ${HANG_TIMEOUT}s for the two known hangs)"
echo
if [ ${#lines[@]} -gt 0 ]; then
  echo "Files with findings:"
  printf '  %s\n' "${lines[@]}"
  echo
fi
printf '%-34s %6s\n' "files run" "$n_run"
printf '%-34s %6s\n' "clean (exit 0 or 1, no report)" "$n_clean"
printf '%-34s %6s\n' "sanitizer reports (our code)" "$n_reports"
printf '%-34s %6s\n' "leak inside Poppler only" "$n_poppler"
printf '%-34s %6s\n' "timeouts" "$n_timeouts"
printf '%-34s %6s\n' "other exit codes" "$n_exit"
if [ $((n_reports + n_poppler)) -gt 0 ]; then KEEP_LOGS=1; fi
