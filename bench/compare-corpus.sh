#!/usr/bin/env bash
# Compares the text quillon-cli writes with what pdftotext writes with the same
# options (pdftotext_options in common.sh) for every corpus PDF, under several
# option sets, byte for byte.
#
# Usage: bench/compare-corpus.sh [--shards N] [quillon-cli options...]   (e.g. --jobs 1 or --encoding utf-8;
#        they go to every run, and pdftotext gets what they change of the text, -enc UTF-8 for the latter)
#   --shards N          also convert the whole corpus, each document under two paths (so that every
#                       output name collides), into one folder once whole and once in N shards
#                       (--shard I/N, the last first, the list from --files-from - --null), and check
#                       that the shards' outputs are the whole run's byte for byte, that each input is
#                       in the report of the shard of its position with the whole run's output, and
#                       that --report-summary of the shards' reports is the whole run's
#   QUILLON_CLI         the program (default build/bin/quillon-cli of this repository)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
#   KEEP_OUTPUT=1       keep the temporary folder with both outputs of every run
#
# Each document gets the one password the manifest knows: the owner password
# when there is one (pdftotext -opw, QUILLON_OWNER_PASSWORD), else the user
# password (-upw, QUILLON_USER_PASSWORD).
# Exit status: 0 when no document differs and quillon-cli converts all that pdftotext
# converts (copy-forbidden ones aside), 1 otherwise, 2 on a setup problem.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
SHARDS=0
CLI_ARGS=()
while [ $# -gt 0 ]; do
  case $1 in
    --shards) SHARDS=${2:-}; shift ;;
    --shards=*) SHARDS=${1#--shards=} ;;
    *) CLI_ARGS+=("$1") ;;
  esac
  shift
done
[[ $SHARDS =~ ^[0-9]+$ ]] || { echo "--shards takes a number of shards" >&2; exit 2; }
TIMEOUT=60
# Each tool gets at most this much address space, so a runaway file cannot take the machine down.
MEMORY_KB=$((4 * 1024 * 1024))

# Option sets: name | quillon-cli options. The first one passes no option, so it
# checks the program's own defaults.
OPTION_SETS=(
  "default|"
  "raw|--raw --no-layout"
  "no-layout|--no-layout"
  "eol-unix|--eol unix"
  "eol-mac|--eol mac"
  "no-page-breaks|--no-page-breaks"
)
CATEGORIES=("match" "differ" "copy forbidden" "quillon-cli failed" "pdftotext could not open" "neither converted")

command -v pdftotext >/dev/null || { echo "pdftotext is missing (apt-get install poppler-utils)" >&2; exit 2; }
[ -x "$CLI" ] || { echo "quillon-cli not found at $CLI (build first, or set QUILLON_CLI)" >&2; exit 2; }
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "no MANIFEST.tsv in $CORPUS" >&2; exit 2; }

WORK=$(mktemp -d)
cleanup() { if [ "${KEEP_OUTPUT:-0}" = 1 ]; then echo "Outputs kept in $WORK"; else rm -rf "$WORK"; fi; }
trap cleanup EXIT


# Prints how the whole corpus converted in $SHARDS shards compares with one run of it; fails on any
# difference.
check_shards() {
  local dir=$WORK/shards file i
  mkdir -p "$dir"
  # The same documents under a second path: each output name is taken twice, and numbered.
  ln -s "$(cd "$CORPUS" && pwd)" "$dir/again"
  : >"$dir/list"
  while IFS=$'\t' read -r file _; do
    [ "$file" = "file" ] && continue
    is_hanging "$file" && continue
    printf '%s\0%s\0' "$CORPUS/$file" "$dir/again/$file" >>"$dir/list"
  done <"$CORPUS/MANIFEST.tsv"
  local run=(env -u QUILLON_OWNER_PASSWORD -u QUILLON_USER_PASSWORD "$CLI" "${CLI_ARGS[@]}" --quiet --mkdir)
  "${run[@]}" --files-from "$dir/list" --null --output-dir "$dir/whole" --report "$dir/whole.jsonl" \
    2>"$dir/whole.err" || true
  for ((i = SHARDS - 1; i >= 0; i--)); do
    "${run[@]}" --shard "$i/$SHARDS" --files-from - --null --output-dir "$dir/sharded" \
      --report "$dir/shard-$i.jsonl" <"$dir/list" 2>>"$dir/shards.err" || true
  done
  local n_files n_whole n_sharded n_diff placed same_summary=no
  n_files=$(tr -cd '\0' <"$dir/list" | wc -c)
  n_whole=$(find "$dir/whole" -type f | wc -l)
  n_sharded=$(find "$dir/sharded" -type f | wc -l)
  n_diff=$(diff -rq "$dir/whole" "$dir/sharded" | wc -l || true)
  placed=$(python3 - "$dir" "$SHARDS" <<'PY'
import json, sys
folder, n = sys.argv[1], int(sys.argv[2])
def lines(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f]
def name(out):
    return out and out.rsplit("/", 1)[1]
whole = lines(folder + "/whole.jsonl")
bad = 0
for i in range(n):
    got = [(l["input"], name(l["output"]), l.get("shard")) for l in lines(f"{folder}/shard-{i}.jsonl")]
    want = [(l["input"], name(l["output"]), f"{i}/{n}") for l in whole[i::n]]
    bad += sum(1 for g, w in zip(got, want) if g != w) + abs(len(got) - len(want))
print(f"{len(whole)} inputs in the whole report, {bad} misplaced or different in the shards' reports")
PY
)
  "$CLI" --report-summary "$dir/whole.jsonl" >"$dir/whole.summary" || true
  "$CLI" --report-summary "$dir"/shard-*.jsonl >"$dir/shards.summary" || true
  # The inputs not done come in the order first read, which differs: the same lines, in any order.
  cmp -s <(sort "$dir/whole.summary") <(sort "$dir/shards.summary") && same_summary=yes
  echo
  echo "Shards: $n_files files ($((n_files / 2)) documents under two paths) into one folder, once whole and"
  echo "once in $SHARDS shards (--shard I/$SHARDS, the last first, --files-from - --null)"
  echo "  outputs: $n_whole of the whole run, $n_sharded of the shards; differing or missing: $n_diff"
  echo "  reports: $placed"
  echo "  --report-summary of the shards' reports the same as of the whole run's (counts and inputs"
  echo "  not done, $(($(wc -l <"$dir/whole.summary") - 13)) of them): $same_summary"
  echo "  outcomes of the whole run: $(head -n 13 "$dir/whole.summary" | grep -v ' 0$' | tr '\n' ' ')"
  [ "$n_whole" -eq "$n_sharded" ] && [ "$n_diff" -eq 0 ] && [ "$same_summary" = yes ] &&
    [[ $placed == *" 0 misplaced"* ]]
}

declare -A count=()   # "set|category" -> number of documents
declare -A where=()   # "category|file" -> the option sets it happened in
declare -A detail=()  # "category|file" -> what happened, from the first set it happened in
declare -a order=()   # "category|file" keys in the order they were first seen
skipped=()
n_docs=0

record() { # set category file detail
  local key="$2|$3"
  count["$1|$2"]=$((${count["$1|$2"]:-0} + 1))
  [ "$2" = "match" ] && return 0
  if [ -z "${where[$key]:-}" ]; then
    order+=("$key")
    where[$key]=$1
    detail[$key]=$4
  else
    where[$key]+=", $1"
  fi
}

while IFS=$'\t' read -r file _ _ _ _ _ _ upw opw _; do
  [ "$file" = "file" ] && continue
  if is_hanging "$file"; then
    skipped+=("$file")
    continue
  fi
  n_docs=$((n_docs + 1))
  pdf=$CORPUS/$file
  pt_pw=() cli_pw=(-u QUILLON_OWNER_PASSWORD -u QUILLON_USER_PASSWORD)
  if [ "$opw" != "-" ]; then pt_pw=(-opw "$opw"); cli_pw+=("QUILLON_OWNER_PASSWORD=$opw")
  elif [ "$upw" != "-" ]; then pt_pw=(-upw "$upw"); cli_pw+=("QUILLON_USER_PASSWORD=$upw"); fi

  for entry in "${OPTION_SETS[@]}"; do
    IFS='|' read -r name cli_opts <<<"$entry"
    # shellcheck disable=SC2086  # the option strings are meant to split into words
    pt_opts=$(pdftotext_options "${CLI_ARGS[@]}" $cli_opts)
    dir=$WORK/$n_docs/$name
    mkdir -p "$dir/quillon"
    # The two tools run side by side; the machine has more than one core.
    prc=0 qrc=0
    # shellcheck disable=SC2086  # the option strings are meant to split into words
    (ulimit -v $MEMORY_KB; exec timeout -k 5 $TIMEOUT pdftotext -q $pt_opts "${pt_pw[@]}" \
      "$pdf" "$dir/pdftotext.txt") &
    ppid=$!
    # The outer 2>/dev/null hides the shell's own "Aborted" notice when quillon-cli dies of a
    # signal; the exit code (128 + signal) still tells.
    # shellcheck disable=SC2086
    { (ulimit -v $MEMORY_KB; exec env "${cli_pw[@]}" timeout -k 5 $TIMEOUT "$CLI" "${CLI_ARGS[@]}" --quiet --output-dir "$dir/quillon" \
      $cli_opts "$pdf" >/dev/null 2>"$dir/quillon.err"); } 2>/dev/null || qrc=$?
    wait "$ppid" || prc=$?

    shopt -s nullglob
    outputs=("$dir/quillon"/*.txt)
    shopt -u nullglob
    q_ok=0
    [ $qrc -eq 0 ] && [ ${#outputs[@]} -eq 1 ] && q_ok=1
    q_why="exit $qrc: $(tail -n 1 "$dir/quillon.err")"
    [ $qrc -eq 124 ] && q_why="timed out after ${TIMEOUT}s"
    [ $qrc -eq 0 ] && [ $q_ok -eq 0 ] && q_why="exit 0 but ${#outputs[@]} .txt files written"
    p_why="pdftotext exit $prc"
    [ $prc -eq 124 ] && p_why="pdftotext timed out after ${TIMEOUT}s"

    if [ $prc -eq 0 ] && [ $q_ok -eq 1 ]; then
      if cmp -s "$dir/pdftotext.txt" "${outputs[0]}"; then
        record "$name" "match" "$file" ""
      else
        first=$(cmp "$dir/pdftotext.txt" "${outputs[0]}" 2>&1 | head -n 1 |
          sed "s|^.*differ: ||; s|^cmp: ||; s|$dir/pdftotext.txt|pdftotext's text|; s|$dir/quillon/[^ ]*\\.txt|quillon-cli's text|")
        record "$name" "differ" "$file" "pdftotext $(stat -c %s "$dir/pdftotext.txt") bytes, quillon-cli $(stat -c %s "${outputs[0]}") bytes; first difference: $first"
      fi
    elif [ $prc -eq 0 ] && grep -q "Copying of text from this document is not allowed" "$dir/quillon.err"; then
      record "$name" "copy forbidden" "$file" "quillon-cli refuses without the owner password; pdftotext converts"
    elif [ $prc -eq 0 ]; then
      record "$name" "quillon-cli failed" "$file" "$q_why"
    elif [ $q_ok -eq 1 ]; then
      record "$name" "pdftotext could not open" "$file" "$p_why; quillon-cli converted it"
    else
      record "$name" "neither converted" "$file" "$p_why; quillon-cli $q_why"
    fi
  done
  # All outputs of the corpus would take hundreds of MB; KEEP_OUTPUT=1 keeps them.
  [ "${KEEP_OUTPUT:-0}" = 1 ] || rm -rf "${WORK:?}/$n_docs"
done <"$CORPUS/MANIFEST.tsv"

echo
echo "quillon-cli ($CLI) against pdftotext -q with the same options, byte for byte"
echo "$n_docs documents of $CORPUS; skipped ${#skipped[@]} that hang Poppler: ${skipped[*]}"
echo
printf '%-15s' "option set"
short=("match" "differ" "copy-forbid" "quillon-fail" "pdftotext-fail" "neither")
printf ' %14s' "${short[@]}"
echo
for entry in "${OPTION_SETS[@]}"; do
  name=${entry%%|*}
  printf '%-15s' "$name"
  for cat in "${CATEGORIES[@]}"; do printf ' %14s' "${count["$name|$cat"]:-0}"; done
  echo
done
echo
echo "Option sets (quillon-cli options = pdftotext options):"
for entry in "${OPTION_SETS[@]}"; do
  IFS="|" read -r name cli_opts <<<"$entry"
  # shellcheck disable=SC2086
  printf '  %-15s %-22s = %s\n' "$name" "${cli_opts:-(none)}" "$(pdftotext_options "${CLI_ARGS[@]}" $cli_opts)"
done

all_sets=""
for entry in "${OPTION_SETS[@]}"; do all_sets+="${all_sets:+, }${entry%%|*}"; done
n_bad=0
for cat in "${CATEGORIES[@]:1}"; do
  printed=0
  for key in "${order[@]}"; do
    [ "${key%%|*}" = "$cat" ] || continue
    if [ $printed -eq 0 ]; then echo; echo "$cat:"; printed=1; fi
    case $cat in "differ" | "quillon-cli failed") n_bad=$((n_bad + 1)) ;; esac
    sets=${where[$key]}
    [ "$sets" = "$all_sets" ] && sets="every option set"
    echo "  ${key#*|}  [$sets]"
    echo "      ${detail[$key]}"
  done
done
shards_ok=0
if [ "$SHARDS" -gt 0 ]; then
  check_shards || shards_ok=1
fi
[ $n_bad -eq 0 ] && [ $shards_ok -eq 0 ]
