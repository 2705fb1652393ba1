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
