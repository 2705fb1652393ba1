#!/usr/bin/env bash
# A long unattended run of the desktop program under Xvfb: quillon-long-run-bench makes the
# real application and main window in-process, imports a tree of FILES hard links (small corpus
# documents, every fifth one broken: truncated copies and small files of broken/, and one of
# the two hanging files) and converts it with "Report Problems" = "In the File List" and a
# 2-second File Timeout, stopping after STOP files and starting again with Skip Up-to-date
# Files = Yes, then once more over the whole list. Prints the program's memory after the first
# 1,000 files, at the end and after the extra run, then counts the outputs, the part files, the
# helpers and the temporary files left behind.
#
#   goal: memory at the end within 10% of that after 1,000 files, none more after the extra run;
#         nothing left behind
#
# Usage: bench/long-run.sh [FILES [STOP]]      (20000 and 6000 by default)
#   MEASURE  the files before the first measurement (1000)
#   QUILLON_CORPUS_DIR  as for the other scripts
set -euo pipefail
export LC_ALL=C

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
FILES=${1:-20000}
STOP=${2:-6000}
MEASURE=${MEASURE:-1000}
BENCH=$ROOT/build/bin/quillon-long-run-bench
ENGINE=$ROOT/build/bin/quillon-engine
[ -x "$BENCH" ] || { echo "no $BENCH (build with the benchmarks)" >&2; exit 2; }
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "no corpus at $CORPUS (set QUILLON_CORPUS_DIR)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/pool" "$WORK/in" "$WORK/settings" "$WORK/tmp" "$WORK/home"
mkdir -m 700 "$WORK/runtime"

# Good: unencrypted corpus documents of 1 to 4 pages under 40 KB.
good=()
while IFS=$'\t' read -r file pages encrypted; do
  [ "$encrypted" = no ] && [ "$pages" != - ] && [ "$pages" -ge 1 ] && [ "$pages" -le 4 ] || continue
  [ "$(stat -c %s "$CORPUS/$file")" -lt 40000 ] || continue
  good+=("$WORK/pool/good-${#good[@]}.pdf")
  cp "$CORPUS/$file" "${good[-1]}"
done < <(tail -n +2 "$CORPUS/MANIFEST.tsv" | awk -F'\t' '{ print $1 "\t" $5 "\t" $7 }')
# Broken: the first ten good ones cut in half, and the small damaged files of the corpus.
broken=()
for i in $(seq 0 9); do
  broken+=("$WORK/pool/cut-$i.pdf")
  head -c $(($(stat -c %s "${good[$i]}") / 2)) "${good[$i]}" >"${broken[-1]}"
done
while IFS= read -r -d '' path; do
  is_hanging "${path#"$CORPUS"/}" && continue
  broken+=("$WORK/pool/broken-${#broken[@]}.pdf")
  cp "$path" "${broken[-1]}"
done < <(find "$CORPUS/broken" -name '*.pdf' -size -100k -print0 | sort -z)
cp "$CORPUS/${HANGING_FILES[0]}" "$WORK/pool/hanging.pdf"

# Folders of 500; the hanging file comes after the first measurement and before the stop.
python3 - "$WORK/in" "$FILES" "$WORK/pool/hanging.pdf" "${#good[@]}" "${good[@]}" "${broken[@]}" <<'EOF_PY'
import os, sys
folder, count, hanging, n_good = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
good, broken = sys.argv[5:5 + n_good], sys.argv[5 + n_good:]
for i in range(count):
    if i % 500 == 0:
        os.mkdir("%s/folder%d" % (folder, i // 500))
    source = hanging if i == 1500 else broken[i // 5 % len(broken)] if i % 5 == 4 else good[i % len(good)]
    os.link(source, "%s/folder%d/file%d.pdf" % (folder, i // 500, i))
EOF_PY
echo "$FILES files: ${#good[@]} good and ${#broken[@]} broken documents, one hanging"

# Open Result = No, problems in the file list, Skip Up-to-date Files = Yes.
cat >"$WORK/settings/Settings.ini" <<EOF
[Output General]
Open Result=1
[Batch Options]
Report Problems=1
Skip Up-to-date Files=0
[Engine]
File Timeout=2
EOF

start=$(date +%s)
HOME=$WORK/home TMPDIR=$WORK/tmp XDG_RUNTIME_DIR=$WORK/runtime xvfb-run -a "$BENCH" "$WORK/settings" "$WORK/in" "$STOP" "$MEASURE"
echo "wall time: $(($(date +%s) - start)) s"

helpers=0
for pid in $(pgrep -x quillon-engine || true); do
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$ENGINE" ] && helpers=$((helpers + 1))
done
echo "outputs: $(find "$WORK/in" -name '*.txt' | wc -l) of $FILES files"
echo "part files left: $(find "$WORK/in" -name '*.quillon-part' | wc -l)"
echo "helpers left: $helpers"
echo "left in the temporary folder: $(find "$WORK/tmp" -mindepth 1 | wc -l)"
find "$WORK/tmp" -mindepth 1 | sed 's/^/  /'
