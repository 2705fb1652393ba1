# Shared by the scripts in bench/: where the program and the corpus are, and the
# two corpus files that keep Poppler busy for minutes (see the corpus README).
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
CLI=${QUILLON_CLI:-$ROOT/build/bin/quillon-cli}
CORPUS=${QUILLON_CORPUS_DIR:-$ROOT/../shared/corpus}
HANGING_FILES=("broken/qpdf-shared-unnamed-field.pdf" "broken/pdfjs-bomb_giant.pdf")

# Whether a corpus path (relative to the corpus) is one of the two hanging files.
is_hanging() {
  local f
  for f in "${HANGING_FILES[@]}"; do [ "$1" = "$f" ] && return 0; done
  return 1
}
# A one-page English text document of 11 KB: small, but real text on a real page.
SMALL_DOC=text/pypdf-crazyones.pdf

# Prints the pdftotext options that write the same text as quillon-cli with the given
# options, on one line: quillon-cli's defaults are physical layout, no raw order, DOS line
# ends, page breaks and Latin-1. Options that do not change the text (--output-dir DIR,
# --in-process, ...) are passed over; --settings is not read.
pdftotext_options() {
  local layout=1 raw=0 eol=dos breaks=1 enc=Latin1
  while [ $# -gt 0 ]; do
    case $1 in
      --layout) layout=1 ;;
      --no-layout) layout=0 ;;
      --raw) raw=1 ;;
      --no-raw) raw=0 ;;
      --eol) eol=$2; shift ;;
      --page-breaks) breaks=1 ;;
      --no-page-breaks) breaks=0 ;;
      --encoding) case $2 in utf-8) enc=UTF-8 ;; *) enc=Latin1 ;; esac; shift ;;
    esac
    shift
  done
  local options=()
  [ $layout = 1 ] && options+=(-layout)
  [ $raw = 1 ] && options+=(-raw)
  options+=(-eol "$eol")
  [ $breaks = 0 ] && options+=(-nopgbrk)
  echo "${options[*]} -enc $enc"
}
