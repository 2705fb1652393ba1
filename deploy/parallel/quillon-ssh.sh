#!/usr/bin/env bash
# Converts the PDF files of a manifest on the hosts of a GNU parallel login file: the list is
# cut into SHARDS shards and each host takes one whole shard per ssh connection (a connection
# costs seconds; one per file would cost more than most conversions). A host that finishes
# early takes the next shard, so SHARDS a few times the number of hosts evens out the load.
#
#   find /archive/pdf -name '*.pdf' -print0 > /archive/manifest
#   quillon-ssh.sh HOSTS SHARDS MANIFEST OUT [quillon-cli options...]
#
# HOSTS is parallel's --sshloginfile: one login per line (user@host, or ':' for this machine).
# Every host must see MANIFEST, the files it lists and OUT under the same paths (a shared file
# system), and have quillon-cli (QUILLON_CLI, default quillon-cli from its PATH); each runs
# one shard at a time with --jobs 0, all of its processors. Task I appends to
# OUT/.quillon-reports/shard-I.jsonl (QUILLON_REPORTS); parallel's job log beside them tells
# each shard's exit status, and `parallel --retry-failed --joblog LOG` runs the failed ones again.
# Exit status: parallel's, the number of shards that did not exit 0 (1: a file skipped).
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: quillon-ssh.sh HOSTS SHARDS MANIFEST OUT [quillon-cli options...]" >&2
  exit 2
fi
hosts=$1
shards=$2
manifest=$3
out=$4
shift 4
cli=${QUILLON_CLI:-quillon-cli}
reports=${QUILLON_REPORTS:-$out/.quillon-reports}
mkdir -p "$reports"

# -q quotes every word for the remote shell, so paths with blanks arrive whole.
seq 0 $((shards - 1)) | parallel --sshloginfile "$hosts" --jobs 1 --joblog "$reports/parallel.log" -q \
  "$cli" --shard "{}/$shards" --jobs 0 "$@" --files-from "$manifest" --null \
  --mkdir --output-dir "$out" --report "$reports/shard-{}.jsonl"
