#!/usr/bin/env bash
# quillon-cli against public tools that extract the text of PDF files, each run as a
# user would script it: a loop of pdftotext with the same options, a loop of
# `mutool draw -F txt`, and one Python process that extracts every file with PyMuPDF.
#
#   (a) many copies of one small corpus document (common.sh's SMALL_DOC)
#   (b) the ten corpus documents with the most pages (manifest), leaving out the two
#       that hang Poppler and the encrypted ones (some need passwords, some forbid copying)
#
# Each command runs three times, interleaved with the others, and counts with its best
# wall time. quillon-cli's text must be byte for byte pdftotext's; the differing files
# are counted.
#
# Usage: bench/peers.sh [BIN_DIR] [quillon-cli options...]
#   BIN_DIR             the build's bin folder with quillon-cli (default build/bin, or QUILLON_CLI)
#   options             go to quillon-cli (e.g. --jobs 1); those that change the text also
#                       go to pdftotext (see pdftotext_options in common.sh)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
#   COPIES=300 RUNS=3   how many copies in (a), how many runs per command
#   SANDBOX_PAIRS=N     instead: quillon-cli with its helper confined against unconfined
#                       ([Engine] Sandbox=0), N interleaved pairs per set, the order swapped
#                       every pair; prints each set's median ratio with its spread and exits 1
#                       when a median is more than 3% slower (give no --settings then)
# Installs mupdf-tools and python3-fitz when they are missing (as root, or with sudo).
# Run it on an otherwise idle machine; the numbers are wall-clock times.
set -euo pipefail
export LC_ALL=C # decimal points in printf and awk
TIMEFORMAT=%3R   # bash's time: wall seconds

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
if [ $# -gt 0 ] && [ -d "$1" ]; then
  CLI=$1/quillon-cli
  shift
fi
CLI_OPTIONS=("$@")
read -ra PDFTOTEXT_OPTS <<<"$(pdftotext_options "$@")"
COPIES=${COPIES:-300}
RUNS=${RUNS:-3}
N_LARGE=10
# Debian's own interpreter, where python3-fitz installs the module.
PYTHON=/usr/bin/python3

install_missing() { # packages...
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: $*" >&2
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "$@" >/dev/null
}
command -v mutool >/dev/null || install_missing mupdf-tools
"$PYTHON" -c 'import fitz' 2>/dev/null || install_missing python3-fitz
command -v pdftotext >/dev/null || { echo "pdftotext is missing (apt-get install poppler-utils)" >&2; exit 2; }
[ -x "$CLI" ] || { echo "quillon-cli not found at $CLI (build first, or name the bin folder)" >&2; exit 2; }
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "no MANIFEST.tsv in $CORPUS" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

manifest_pages() { # file -> its page count
  awk -F'\t' -v f="$1" '$1 == f { print $5 }' "$CORPUS/MANIFEST.tsv"
}

# (a) the copies of the small document.
mkdir -p "$WORK/in/small" "$WORK/in/large"
for i in $(seq -w 1 "$COPIES"); do cp "$CORPUS/$SMALL_DOC" "$WORK/in/small/doc-$i.pdf"; done
small_pages=$(($(manifest_pages "$SMALL_DOC") * COPIES))

# (b) the documents with the most pages; numbered names keep the tools apart from
# file-name oddities.
large=()
large_pages=0
while IFS=$'\t' read -r pages file; do
  is_hanging "$file" && continue
  large+=("$file")
  large_pages=$((large_pages + pages))
  cp "$CORPUS/$file" "$WORK/in/large/$(printf 'large-%02d.pdf' ${#large[@]})"
  [ ${#large[@]} -ge $N_LARGE ] && break
done < <(awk -F'\t' 'NR > 1 && $5 ~ /^[0-9]+$/ && $7 == "no" { print $5 "\t" $1 }' "$CORPUS/MANIFEST.tsv" |
  sort -t$'\t' -k1,1nr)

# The commands, each given the folder of PDF files and the folder for the text files.
run_quillon() { "$CLI" "${CLI_OPTIONS[@]}" --output-dir "$2" "$1" >/dev/null; }

# The wall seconds of one command on one set, its outputs in a fresh folder.
timed() { # tool set
  local out=$WORK/out/$1-$2
  rm -rf "$out" && mkdir -p "$out"
  # bash's time reports on the shell's standard error; the command's own goes to the terminal.
  { time "run_$1" "$WORK/in/$2" "$out" 2>&3 || echo "$1 failed on ($2)" >&3; } 3>&2 2>"$WORK/time"
  tail -n 1 "$WORK/time"
}

if [ "${SANDBOX_PAIRS:-0}" -gt 0 ]; then
  printf '[Engine]\nSandbox=0\n' >"$WORK/unconfined.ini"
  run_unconfined() { "$CLI" --settings "$WORK/unconfined.ini" "${CLI_OPTIONS[@]}" --output-dir "$2" "$1" >/dev/null; }
  echo "quillon-cli: $CLI ${CLI_OPTIONS[*]}; confined against [Engine] Sandbox=0, $SANDBOX_PAIRS pairs"
  slower=0
  for set in small large; do
    ratios=()
    for pair in $(seq 1 "$SANDBOX_PAIRS"); do
      if [ $((pair % 2)) -eq 1 ]; then
        confined=$(timed quillon "$set") && unconfined=$(timed unconfined "$set")
      else
        unconfined=$(timed unconfined "$set") && confined=$(timed quillon "$set")
      fi
      cmp -s <(cd "$WORK/out/quillon-$set" && cat ./*.txt) <(cd "$WORK/out/unconfined-$set" && cat ./*.txt) ||
        { echo "pair $pair ($set): the confined text differs from the unconfined" >&2; exit 1; }
      ratios+=("$(awk -v c="$confined" -v u="$unconfined" 'BEGIN { printf "%.4f", c / u }')")
      echo "  $set pair $pair: confined $confined s, unconfined $unconfined s" >&2
    done
    sorted=$(printf '%s\n' "${ratios[@]}" | sort -n)
    median=$(awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }' <<<"$sorted")
    echo "$set: median confined/unconfined $median, spread $(head -n 1 <<<"$sorted")..$(tail -n 1 <<<"$sorted")" \
      "over ${#ratios[@]} pairs"
    awk -v m="$median" 'BEGIN { exit !(m > 1.03) }' && slower=1
  done
  exit "$slower"
fi
run_pdftotext() {
  local f name
  for f in "$1"/*.pdf; do
    name=${f##*/}
    pdftotext "${PDFTOTEXT_OPTS[@]}" "$f" "$2/${name%.pdf}.txt"
  done
}
run_mutool() {
  local f name
  for f in "$1"/*.pdf; do
    name=${f##*/}
    mutool draw -q -F txt -o "$2/${name%.pdf}.txt" "$f" 2>/dev/null
  done
}
run_pymupdf() {
  "$PYTHON" - "$1" "$2" <<'EOF'
import pathlib, sys
import fitz

fitz.TOOLS.mupdf_display_errors(False)
source, target = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
for pdf in sorted(source.glob("*.pdf")):
    with fitz.open(pdf) as doc:
        text = "".join(page.get_text() for page in doc)
    (target / (pdf.stem + ".txt")).write_text(text, encoding="utf-8")
EOF
}
TOOLS=(quillon pdftotext mutool pymupdf)
declare -A LABEL=([quillon]="quillon-cli" [pdftotext]="pdftotext loop" [mutool]="mutool draw loop"
  [pymupdf]="PyMuPDF (1 process)")
SETS=(small large)

declare -A best=() # "tool|set" -> the best wall time in seconds
for run in $(seq 1 "$RUNS"); do
  echo "run $run of $RUNS ..." >&2
  for set in "${SETS[@]}"; do
    for tool in "${TOOLS[@]}"; do
      seconds=$(timed "$tool" "$set")
      key="$tool|$set"
      if [ -z "${best[$key]:-}" ] || awk -v a="$seconds" -v b="${best[$key]}" 'BEGIN { exit !(a < b) }'; then
        best[$key]=$seconds
      fi
    done
  done
done

# The outputs of the last run: quillon-cli's against pdftotext's, file by file.
declare -A differ=()
for set in "${SETS[@]}"; do
  n=0
  for f in "$WORK/out/pdftotext-$set"/*.txt; do
    cmp -s "$f" "$WORK/out/quillon-$set/${f##*/}" || n=$((n + 1))
  done
  differ[$set]=$n
done

declare -A TITLE=([small]="(a) $COPIES copies of $SMALL_DOC" [large]="(b) the ${#large[@]} documents with the most pages")
declare -A PAGES=([small]=$small_pages [large]=$large_pages)
echo
echo "quillon-cli: $CLI ${CLI_OPTIONS[*]}"
echo "pdftotext ${PDFTOTEXT_OPTS[*]}; mutool draw -q -F txt; PyMuPDF page.get_text(); best of $RUNS runs"
echo "(b): ${large[*]}"
for set in "${SETS[@]}"; do
  echo
  echo "${TITLE[$set]}, ${PAGES[$set]} pages; quillon-cli's text differs from pdftotext's in ${differ[$set]} files"
  printf '  %-22s %10s %10s %10s\n' "tool" "best (s)" "ratio" "pages/s"
  for tool in "${TOOLS[@]}"; do
    printf '  %-22s %10s %10s %10s\n' "${LABEL[$tool]}" "${best[$tool|$set]}" \
      "$(awk -v t="${best[$tool|$set]}" -v p="${best[pdftotext|$set]}" 'BEGIN { printf "%.3f", t / p }')" \
      "$(awk -v t="${best[$tool|$set]}" -v n="${PAGES[$set]}" 'BEGIN { printf "%.0f", n / t }')"
  done
done
echo
echo "(ratio: the tool's best time / the pdftotext loop's best time)"
[ "${differ[small]}" -eq 0 ] && [ "${differ[large]}" -eq 0 ]
