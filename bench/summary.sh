#!/usr/bin/env bash
# A click's summary on a 1,000-page document made of corpus documents (qpdf joins their
# pages): the first click, which starts the helper, and the clicks after it.
# Usage: bench/summary.sh [clicks]
set -euo pipefail
source "$(dirname "$0")/common.sh"
CLICKS=${1:-20}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
BOOK=$CORPUS/text/deb-cnbook.pdf # 429 pages
qpdf --empty --pages "$BOOK" 1-z "$BOOK" 1-z "$BOOK" 1-142 -- "$WORK/thousand.pdf"
echo "document: $(pdfinfo "$WORK/thousand.pdf" | grep Pages), $(stat -c %s "$WORK/thousand.pdf") bytes"
"$ROOT/build/bin/quillon-summary-bench" "$WORK/thousand.pdf" "$CLICKS"
