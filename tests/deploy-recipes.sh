#!/usr/bin/env bash
# The cluster recipes without a cluster: every script parses, the Slurm task passes the shard
# count and the list as its table says (a recorder stands in for quillon-cli; Slurm's array
# variables are set by hand), and the Kubernetes manifest check passes on the manifest and
# catches a wrong count. Skips (77) only the manifest part when PyYAML is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for script in "$root"/deploy/*/*.sh "$root"/bench/slurm.sh; do
  bash -n "$script" || fail "$script does not parse"
done

# The recorder writes the arguments it got, one a line.
cat >"$work/recorder" <<'EOF'
#!/bin/sh
printf '%s\n' "$@" >"$RECORD"
EOF
chmod +x "$work/recorder"
mkdir -p "$work/src"
printf '%s\0' "$work/src/a.pdf" "$work/src/b.pdf" >"$work/nul-manifest"
printf '%s\n' "$work/src/a.pdf" "$work/src/b.pdf" >"$work/line-manifest"

# The rows run in order: a later row reads the count an earlier one recorded in its OUT.
# name | OUT | SRC | array: ID MIN MAX COUNT | QUILLON_SHARDS | expected arguments (or "refused")
CASES=(
  "whole range 0-3|o1|src|1 0 3 4||--shard 1/4 --jobs 1 --mkdir --output-dir o1 --report o1/.quillon-reports/shard-1.jsonl src"
  "retry of index 2 reads the recorded count|o1|src|2 2 2 1||--shard 2/4 --jobs 1 --mkdir --output-dir o1 --report o1/.quillon-reports/shard-2.jsonl src"
  "retry of index 0 alone reads the recorded count|o1|src|0 0 0 1||--shard 0/4 --jobs 1 --mkdir --output-dir o1 --report o1/.quillon-reports/shard-0.jsonl src"
  "retry without a recorded count|o2|src|2 2 2 1||refused"
  "index 0 alone, nothing recorded, is no count of 1|o2|src|0 0 0 1||refused"
  "a range with a hole is no count|o2|src|1 0 3 2||refused"
  "QUILLON_SHARDS wins over the range|o3|src|1 0 3 4|8|--shard 1/8 --jobs 1 --mkdir --output-dir o3 --report o3/.quillon-reports/shard-1.jsonl src"
  "QUILLON_SHARDS is recorded for retries|o3|src|5 5 5 1||--shard 5/8 --jobs 1 --mkdir --output-dir o3 --report o3/.quillon-reports/shard-5.jsonl src"
  "a NUL-ended manifest|o4|nul-manifest|0 0 1 2||--shard 0/2 --jobs 1 --mkdir --output-dir o4 --report o4/.quillon-reports/shard-0.jsonl --files-from nul-manifest --null"
  "a manifest of lines|o5|line-manifest|0 0 1 2||--shard 0/2 --jobs 1 --mkdir --output-dir o5 --report o5/.quillon-reports/shard-0.jsonl --files-from line-manifest"
)
cd "$work"
for row in "${CASES[@]}"; do
  IFS='|' read -r name out src array shards expected <<<"$row"
  read -r id min max count <<<"$array"
  rm -f record
  status=0
  env RECORD="$work/record" QUILLON_CLI="$work/recorder" QUILLON_SHARDS="$shards" \
    SLURM_ARRAY_TASK_ID="$id" SLURM_ARRAY_TASK_MIN="$min" SLURM_ARRAY_TASK_MAX="$max" \
    SLURM_ARRAY_TASK_COUNT="$count" "$root/deploy/slurm/quillon-array.sh" "$src" "$out" \
    >/dev/null 2>"$work/stderr" || status=$?
  if [ "$expected" = refused ]; then
    [ "$status" = 2 ] && [ ! -e record ] || fail "$name: ran (status $status)"
  else
    got=$(tr '\n' ' ' <record 2>/dev/null | sed 's/ $//')
    [ "$got" = "$expected" ] || fail "$name: got '$got'"
  fi
done

if ! python3 -c 'import yaml' 2>/dev/null; then
  echo "the manifest check needs PyYAML (apt-get install python3-yaml): skipped"
  [ "$failures" = 0 ] && exit 77
  exit 1
fi
manifest=$root/deploy/kubernetes/quillon-indexed-job.yaml
"$root/deploy/kubernetes/check-manifest.py" "$manifest" || fail "the shipped manifest fails its check"
sed 's/value: "64"/value: "63"/' "$manifest" >"$work/wrong.yaml"
if "$root/deploy/kubernetes/check-manifest.py" "$work/wrong.yaml" 2>/dev/null; then
  fail "a manifest whose QUILLON_SHARDS is not completions passes"
fi
[ "$failures" = 0 ]
