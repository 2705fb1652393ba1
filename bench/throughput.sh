#!/usr/bin/env bash
# Batch throughput and peak memory of quillon-cli, against a shell loop that runs
# pdftotext once per file (what a user would script without Quillon).
#
#   (a) many copies of one small document, one quillon-cli call over the folder;
#       goal: quillon-cli time / loop time <= 0.5
#   (b) the ten largest corpus documents that both tools open (not encrypted,
#       not the two files that hang Poppler); goal: ratio <= 1.05
#   (c) peak memory (max RSS) of quillon-cli over 10 files and over all the copies;
#       goal: the big run needs at most 20% more than the small one
#
# Usage: bench/throughput.sh
#   QUILLON_CLI         the program (default build/bin/quillon-cli of this repository)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
#   BENCH_DOC           the small document of (a), relative to the corpus (default below)
#   COPIES=500 RUNS=5   how many copies in (a), how many timed runs per command
# Run it on an otherwise idle machine; the numbers are wall-clock times.
set -euo pipefail
export LC_ALL=C  # decimal points in printf and awk

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BENCH_DOC=${BENCH_DOC:-$SMALL_DOC}
COPIES=${COPIES:-500}
RUNS=${RUNS:-5}
N_LARGE=10
CHECK_TIMEOUT=60
read -ra PDFTOTEXT_OPTS <<<"$(pdftotext_options)"  # what quillon-cli does with its default options

for tool in pdftotext hyperfine jq; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install it)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
[ -x "$CLI" ] || { echo "quillon-cli not found at $CLI (build first, or set QUILLON_CLI)" >&2; exit 2; }
[ -f "$CORPUS/$BENCH_DOC" ] || { echo "no $BENCH_DOC in $CORPUS" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The loop the comparison runs against: one pdftotext process per file, the
# output name made without extra processes so that the loop costs no more than it must.
cat >"$WORK/pdftotext-loop.sh" <<EOF
#!/usr/bin/env bash
set -euo pipefail
src=\$1 out=\$2
for f in "\$src"/*.pdf; do
  name=\${f##*/}
  pdftotext ${PDFTOTEXT_OPTS[*]} "\$f" "\$out/\${name%.pdf}.txt"
done
EOF
chmod +x "$WORK/pdftotext-loop.sh"

manifest_field() { # file column -> that column of the file's manifest row
  awk -F'\t' -v f="$1" -v c="$2" '$1 == f { print $c }' "$CORPUS/MANIFEST.tsv"
}

# Whether both tools convert the file with no password and without an error.
both_open() {
  local out=$WORK/check
  rm -rf "$out" && mkdir -p "$out"
  (ulimit -v $((4 * 1024 * 1024)); exec timeout -k 5 $CHECK_TIMEOUT pdftotext -q "${PDFTOTEXT_OPTS[@]}" \
    "$1" "$out/p.txt") 2>/dev/null || return 1
  (ulimit -v $((4 * 1024 * 1024)); exec env -u QUILLON_OWNER_PASSWORD -u QUILLON_USER_PASSWORD \
    timeout -k 5 $CHECK_TIMEOUT "$CLI" --output-dir "$out" "$1") >/dev/null 2>&1 || return 1
}

# Runs hyperfine on quillon-cli and the loop over folder $2 and prints, in seconds,
# "<quillon mean> <stddev> <fastest run> <loop mean> <stddev> <fastest run>".
time_pair() { # label folder
  local json=$WORK/hyperfine-$1.json q_out=$WORK/out-q-$1 p_out=$WORK/out-p-$1
  mkdir -p "$q_out" "$p_out"
  hyperfine --warmup 1 --runs "$RUNS" --style none --export-json "$json" \
    -n quillon-cli "$(printf '%q ' "$CLI" --output-dir "$q_out" "$2")" \
    -n pdftotext-loop "$(printf '%q ' "$WORK/pdftotext-loop.sh" "$2" "$p_out")" >/dev/null
  jq -r '[.results[] | .mean, .stddev, .min] | map(tostring) | join(" ")' "$json"
}

# Max RSS covers quillon-cli and the helpers it waits for: the largest single process, not their sum.
peak_rss_kb() { # folder -> the largest max RSS of three runs, in KiB
  local out=$WORK/out-rss best=0 kb i
  mkdir -p "$out"
  for i in 1 2 3; do
    /usr/bin/time -v -o "$WORK/time.txt" "$CLI" --output-dir "$out" "$1" >/dev/null 2>&1
    kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$WORK/time.txt")
    [ "$kb" -gt "$best" ] && best=$kb
  done
  echo "$best"
}

# (a) the copies of the small document.
pages=$(manifest_field "$BENCH_DOC" 5)
size=$(stat -c %s "$CORPUS/$BENCH_DOC")
both_open "$CORPUS/$BENCH_DOC" || { echo "$BENCH_DOC does not convert with both tools" >&2; exit 2; }
mkdir -p "$WORK/copies" "$WORK/ten"
for i in $(seq -w 1 "$COPIES"); do cp "$CORPUS/$BENCH_DOC" "$WORK/copies/doc-$i.pdf"; done
copies=("$WORK"/copies/*.pdf)
cp "${copies[@]:0:10}" "$WORK/ten/"
echo "(a) $COPIES copies of $BENCH_DOC ($pages page(s), $size bytes); timing ..." >&2
times=$(time_pair small "$WORK/copies")
read -r a_q a_qsd a_qmin a_p a_psd a_pmin <<<"$times"

# (b) the largest documents, biggest first, until ten open in both tools.
mkdir -p "$WORK/large"
large=()
while IFS=$'\t' read -r file enc; do
  [ ${#large[@]} -ge $N_LARGE ] && break
  [ "$enc" = "no" ] || continue
  case " ${HANGING_FILES[*]} " in *" $file "*) continue ;; esac
  if both_open "$CORPUS/$file"; then
    large+=("$file")
    # Numbered names keep the two tools apart from file-name oddities (spaces, accents).
    cp "$CORPUS/$file" "$WORK/large/$(printf 'large-%02d.pdf' ${#large[@]})"
  fi
done < <(awk -F'\t' 'NR > 1 { print $1 "\t" $7 }' "$CORPUS/MANIFEST.tsv" |
  while IFS=$'\t' read -r f e; do printf '%s\t%s\t%s\n' "$(stat -c %s "$CORPUS/$f")" "$f" "$e"; done |
  sort -t$'\t' -k1,1nr | cut -f2,3)
echo "(b) ${#large[@]} largest documents; timing ..." >&2
times=$(time_pair large "$WORK/large")
read -r b_q b_qsd b_qmin b_p b_psd b_pmin <<<"$times"

# (c) peak memory.
echo "(c) peak memory ..." >&2
rss_10=$(peak_rss_kb "$WORK/ten")
rss_all=$(peak_rss_kb "$WORK/copies")

verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g ? "met" : "NOT met") }'; }
ratio() { awk -v q="$1" -v p="$2" 'BEGIN { printf "%.3f", q / p }'; }
a_ratio=$(ratio "$a_q" "$a_p")
b_ratio=$(ratio "$b_q" "$b_p")
# The fastest runs show what the programs cost with the least disturbance from
# other work on the machine; the goals are judged on the means.
a_fast=$(ratio "$a_qmin" "$a_pmin")
b_fast=$(ratio "$b_qmin" "$b_pmin")
rss_limit=$(awk -v k="$rss_10" 'BEGIN { printf "%d", k * 1.2 }')

echo
echo "quillon-cli: $CLI"
echo "pdftotext loop: pdftotext ${PDFTOTEXT_OPTS[*]} once per file; hyperfine --warmup 1 --runs $RUNS"
echo "(a) $COPIES copies of $BENCH_DOC ($pages page(s), $size bytes)"
echo "(b) the ${#large[@]} largest documents that both open:"
for f in "${large[@]}"; do
  printf '      %-45s %9s bytes %5s pages\n' "$f" "$(stat -c %s "$CORPUS/$f")" "$(manifest_field "$f" 5)"
done
echo
printf '%-22s %20s %20s %8s %8s %8s  %s\n' "case" "quillon-cli (s)" "pdftotext loop (s)" "ratio" "fastest" "goal" \
  "result (on the means)"
printf '%-22s %20s %20s %8s %8s %8s  %s\n' "(a) $COPIES small files" \
  "$(printf '%.3f +- %.3f' "$a_q" "$a_qsd")" "$(printf '%.3f +- %.3f' "$a_p" "$a_psd")" \
  "$a_ratio" "$a_fast" "<= 0.50" "$(verdict "$a_ratio" 0.5)"
printf '%-22s %20s %20s %8s %8s %8s  %s\n' "(b) ${#large[@]} large files" \
  "$(printf '%.3f +- %.3f' "$b_q" "$b_qsd")" "$(printf '%.3f +- %.3f' "$b_p" "$b_psd")" \
  "$b_ratio" "$b_fast" "<= 1.05" "$(verdict "$b_ratio" 1.05)"
echo "(times: mean +- standard deviation; ratio = quillon-cli mean / loop mean; fastest = ratio of the fastest runs)"
echo
printf '%-22s %12s %12s %14s  %s\n' "peak memory (max RSS)" "10 files" "$COPIES files" "limit (+20%)" "result"
printf '%-22s %9s KiB %9s KiB %11s KiB  %s\n' "quillon-cli" "$rss_10" "$rss_all" "$rss_limit" \
  "$(verdict "$rss_all" "$rss_limit")"
echo "(max RSS from /usr/bin/time -v, largest of 3 runs: the biggest single process, quillon-cli or its helper)"
