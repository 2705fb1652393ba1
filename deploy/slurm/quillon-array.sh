#!/usr/bin/env bash
#SBATCH --job-name=quillon
#SBATCH --cpus-per-task=1
#SBATCH --output=quillon-%A_%a.log
# One task of a Slurm job array converts one shard of the PDF files under SRC into OUT.
#
#   find /archive/pdf -name '*.pdf' -print0 > /archive/manifest     (once, optional)
#   sbatch --array=0-63 [--cpus-per-task=C] quillon-array.sh SRC OUT [quillon-cli options...]
#   sbatch --array=5 quillon-array.sh SRC OUT ...                  (a retry of task 5)
#
# SRC is a folder to walk, or a manifest: a file of paths, one per line or NUL-ended (find's
# -print0 form, told by its NUL bytes), so that no task walks the tree. Every task of every
# submission must get the same SRC and the same options: they decide the list and its names.
#
# The shard count N never comes from the size of the submission (a retried index runs in an
# array of one). It is, in this order:
#   QUILLON_SHARDS               when set (sbatch --export=ALL,QUILLON_SHARDS=64 ...); the safest
#   REPORTS/shards               the count the first submission into OUT wrote down
#   SLURM_ARRAY_TASK_MAX + 1     for a first submission of a whole range 0-MAX (MAX >= 1)
# A count that fits none of these ends the task before it converts anything. To start OUT again
# with another N, set QUILLON_SHARDS (it replaces the count written down).
#
#   QUILLON_CLI      the program (default: quillon-cli from PATH)
#   QUILLON_REPORTS  the reports' folder (default OUT/.quillon-reports); task I appends to
#                    shard-I.jsonl there; a retry adds its lines and `quillon-cli --report-summary
#                    REPORTS/shard-*.jsonl` takes each input's last one
# --jobs is SLURM_CPUS_PER_TASK (1 when unset): without cgroups a task would see every core.
# Exit status: quillon-cli's (0 all converted or up to date, 1 a file skipped), 2 on a usage problem.
set -euo pipefail

die() {
  echo "quillon-array: $*" >&2
  exit 2
}

[ $# -ge 2 ] || die "usage: sbatch --array=0-N quillon-array.sh SRC OUT [quillon-cli options...]"
src=$1
out=$2
shift 2
cli=${QUILLON_CLI:-quillon-cli}
reports=${QUILLON_REPORTS:-$out/.quillon-reports}
index=${SLURM_ARRAY_TASK_ID:?not a task of a job array (sbatch --array=...)}
mkdir -p "$reports"

# Writes the count down for later retries; every task of a submission writes the same value.
record_shards() {
  local temp
  temp=$(mktemp "$reports/shards.XXXXXX")
  echo "$1" >"$temp"
  mv -f "$temp" "$reports/shards"
}

if [ -n "${QUILLON_SHARDS:-}" ]; then
  shards=$QUILLON_SHARDS
  from="QUILLON_SHARDS"
  record_shards "$shards"
elif [ -s "$reports/shards" ]; then
  shards=$(cat "$reports/shards")
  from="$reports/shards"
elif [ "${SLURM_ARRAY_TASK_MIN:-}" = 0 ] && [ "${SLURM_ARRAY_TASK_MAX:-0}" -ge 1 ] &&
  [ "${SLURM_ARRAY_TASK_COUNT:-}" = $((SLURM_ARRAY_TASK_MAX + 1)) ]; then
  shards=$((SLURM_ARRAY_TASK_MAX + 1))
  from="the array 0-$SLURM_ARRAY_TASK_MAX"
  record_shards "$shards"
else
  die "no shard count: set QUILLON_SHARDS (this array is ${SLURM_ARRAY_TASK_MIN:-?}-${SLURM_ARRAY_TASK_MAX:-?}, and $reports/shards does not exist)"
fi

inputs=("$src")
if [ -f "$src" ]; then
  inputs=(--files-from "$src")
  # A path never holds a NUL byte, and find -print0 ends the first one within 4096 bytes.
  if [ "$(head -c 65536 "$src" | tr -dc '\000' | head -c 1 | wc -c)" = 1 ]; then
    inputs+=(--null)
  fi
fi

echo "quillon-array: shard $index/$shards ($from) on $(hostname), $(date -u +%FT%TZ)" >&2
exec "$cli" --shard "$index/$shards" --jobs "${SLURM_CPUS_PER_TASK:-1}" "$@" \
  --mkdir --output-dir "$out" --report "$reports/shard-$index.jsonl" "${inputs[@]}"
