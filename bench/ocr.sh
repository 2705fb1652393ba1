#!/usr/bin/env bash
# Reading scanned pages: quillon-cli --ocr against Debian's ocrmypdf --sidecar.
#
# A few English text documents of the corpus are turned into scans (each page rendered by
# pdftoppm at 300 dpi in grey and wrapped into a PDF by img2pdf, so the scans hold pictures
# and no text; told the pictures' 300 dpi, the pages keep the original's size). Both tools
# read the scans, one after the other in this run: quillon-cli with --ocr into a temporary
# folder, ocrmypdf with its default settings writing the text as a sidecar file. Each reports its wall time and its recall: the share of the original text
# layer's words (pdftotext of the original, as a multiset, case folded) found in the text
# it read.
#
# Usage: bench/ocr.sh [BIN_DIR]
#   BIN_DIR             the build's bin folder with quillon-cli (default build/bin, or QUILLON_CLI)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
# Installs img2pdf and ocrmypdf when they are missing (as root, or with sudo).
# Run it on an otherwise idle machine; the numbers are wall-clock times.
set -euo pipefail
export LC_ALL=C.UTF-8
TIMEFORMAT=%3R # bash's time: wall seconds

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
if [ $# -gt 0 ] && [ -d "$1" ]; then
  CLI=$1/quillon-cli
  shift
fi
# Clean English text, 9 pages in all.
DOCS=(
  text/pdfbox-PDFBOX-5792-240045.pdf # a 6-page report
  text/pdfjs-issue13201.pdf          # the first page of a paper
  text/pdfjs-pdfjs_wikipedia.pdf     # an encyclopedia article
  "$SMALL_DOC"
)

install_missing() { # packages...
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: $*" >&2
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "$@" >/dev/null
}
command -v img2pdf >/dev/null || install_missing img2pdf
command -v ocrmypdf >/dev/null || install_missing ocrmypdf
for tool in pdftoppm pdftotext; do
  command -v $tool >/dev/null || { echo "$tool is missing (apt-get install poppler-utils)" >&2; exit 2; }
done
[ -x "$CLI" ] || { echo "quillon-cli not found at $CLI (build first, or name the bin folder)" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/scans" "$WORK/originals" "$WORK/quillon" "$WORK/ocrmypdf"

# The scans, and the text layer of each original.
pages=0
for doc in "${DOCS[@]}"; do
  name=$(basename "$doc" .pdf)
  mkdir "$WORK/pages-$name"
  pdftoppm -r 300 -gray "$CORPUS/$doc" "$WORK/pages-$name/p"
  img2pdf --imgsize 300dpi "$WORK/pages-$name"/p-*.pgm -o "$WORK/scans/$name.pdf"
  pdftotext -enc UTF-8 "$CORPUS/$doc" "$WORK/originals/$name.txt"
  pages=$((pages + $(find "$WORK/pages-$name" -name 'p-*.pgm' | wc -l)))
  rm -r "$WORK/pages-$name"
done
echo "${#DOCS[@]} documents, $pages pages scanned at 300 dpi"

# The share of the words of the original found in the text read, over all files, as a percentage.
recall() { # folder of texts read
  python3 - "$WORK/originals" "$1" <<'PY'
import collections, pathlib, re, sys
def words(path):
    return collections.Counter(re.findall(r"\w+", path.read_text(errors="replace").casefold()))
originals, read = map(pathlib.Path, sys.argv[1:3])
total = found = 0
for original in sorted(originals.glob("*.txt")):
    want = words(original)
    text = read / original.name
    got = words(text) if text.exists() else collections.Counter()
    total += sum(want.values())
    found += sum(min(n, got[w]) for w, n in want.items())
print(f"{100.0 * found / max(total, 1):.1f}% of {total} words")
PY
}

quillon_seconds=$({ time "$CLI" --ocr --encoding utf-8 --quiet --output-dir "$WORK/quillon" \
  "$WORK/scans" >/dev/null 2>"$WORK/quillon.err" || true; } 2>&1)
ocrmypdf_seconds=$({ time for scan in "$WORK"/scans/*.pdf; do
  name=$(basename "$scan" .pdf)
  ocrmypdf --quiet --sidecar "$WORK/ocrmypdf/$name.txt" "$scan" "$WORK/ocrmypdf/$name.pdf"
done; } 2>&1)

printf '%-12s %10s  %s\n' tool "wall s" recall
printf '%-12s %10s  %s\n' quillon-cli "$quillon_seconds" "$(recall "$WORK/quillon")"
printf '%-12s %10s  %s\n' ocrmypdf "$ocrmypdf_seconds" "$(recall "$WORK/ocrmypdf")"
if [ -s "$WORK/quillon.err" ]; then
  echo "quillon-cli said:"
  cat "$WORK/quillon.err"
fi
