#!/usr/bin/env bash
# Runs the Slurm recipe (deploy/slurm/quillon-array.sh) on a one-node Slurm cluster started
# here and checks it against a run without --shard: the outputs byte for byte, every input
# in exactly one shard report, in the shard its position gives, and a retried index that
# writes its slice again. Then the GNU parallel recipe runs with this machine (':') as its
# only ssh login, and is checked the same way. A file given up by the File Timeout in one run
# only (how soon a damaged file is given up depends on the machine's load) is noted, not
# failed, as long as neither run wrote an output for it.
#
# Installs Debian's slurm-wlm, munge and parallel when missing (apt-get, as root). The
# daemons (munged, slurmctld, slurmd) run with their configuration, keys, state and logs in
# a temporary folder, on loopback ports, and are stopped at the end, whatever happens.
# slurm.conf uses no cgroups (proctrack/linuxproc, task/none): this runs in containers too.
#
# Usage: bench/slurm.sh
#   QUILLON_CLI         the program (default build/bin/quillon-cli of this repository)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
#   SHARDS              tasks of the array (default 4); RETRY the index run again (default 2)
#   KEEP_OUTPUT=1       keep the temporary folder (outputs, reports, daemons' logs)
# Exit status: 0 when every check passes, 1 when one fails, 2 on a setup problem.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
SHARDS=${SHARDS:-4}
RETRY=${RETRY:-2}
CPUS=2
PORT=17817 # slurmctld; slurmd listens on the next one
WAIT_SECONDS=1800
ARRAY_SCRIPT=$ROOT/deploy/slurm/quillon-array.sh
SSH_SCRIPT=$ROOT/deploy/parallel/quillon-ssh.sh

setup_error() {
  echo "slurm.sh: $*" >&2
  exit 2
}
[ -x "$CLI" ] || setup_error "quillon-cli not found at $CLI (build first, or set QUILLON_CLI)"
[ -d "$CORPUS" ] || setup_error "no corpus at $CORPUS"
[ "$RETRY" -lt "$SHARDS" ] || setup_error "RETRY must be below SHARDS"

install_missing() {
  local missing=()
  command -v slurmctld >/dev/null || missing+=(slurm-wlm)
  command -v munged >/dev/null || missing+=(munge)
  command -v parallel >/dev/null || missing+=(parallel)
  command -v python3 >/dev/null || missing+=(python3)
  [ ${#missing[@]} = 0 ] && return 0
  [ "$(id -u)" = 0 ] || setup_error "as root, or apt-get install ${missing[*]} first"
  echo "installing ${missing[*]}"
  apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null
}
install_missing
[ "$(id -u)" = 0 ] || setup_error "the daemons run as root here: run as root"

WORK=$(mktemp -d)
chmod 755 "$WORK"
daemons=()
cleanup() {
  local pid
  for pid in "${daemons[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${daemons[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "${KEEP_OUTPUT:-0}" = 1 ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# --- the cluster -------------------------------------------------------------------------
NODE=$(hostname -s)
SLURM=$WORK/slurm
export SLURM_CONF=$SLURM/slurm.conf

write_slurm_conf() {
  mkdir -p "$SLURM"/{state,spool,log}
  cat >"$SLURM_CONF" <<EOF
ClusterName=quillonbench
SlurmctldHost=$NODE(127.0.0.1)
SlurmctldPort=$PORT
SlurmdPort=$((PORT + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$SLURM/munge.socket
CredType=cred/munge
StateSaveLocation=$SLURM/state
SlurmdSpoolDir=$SLURM/spool
SlurmctldPidFile=$SLURM/slurmctld.pid
SlurmdPidFile=$SLURM/slurmd.pid
SlurmctldLogFile=$SLURM/log/slurmctld.log
SlurmdLogFile=$SLURM/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
NodeName=$NODE NodeAddr=127.0.0.1 CPUs=$CPUS State=UNKNOWN
PartitionName=bench Nodes=$NODE Default=YES MaxTime=INFINITE State=UP
EOF
}

start_daemons() {
  dd if=/dev/urandom of="$SLURM/munge.key" bs=1024 count=1 status=none
  chmod 400 "$SLURM/munge.key"
  munged --foreground --force --key-file="$SLURM/munge.key" --socket="$SLURM/munge.socket" \
    --pid-file="$SLURM/munged.pid" --seed-file="$SLURM/munged.seed" \
    --log-file="$SLURM/log/munged.log" >>"$SLURM/log/munged.out" 2>&1 &
  daemons+=($!)
  wait_for "munged" test -S "$SLURM/munge.socket"
  slurmctld -D -c -f "$SLURM_CONF" >>"$SLURM/log/slurmctld.out" 2>&1 &
  daemons+=($!)
  wait_for "slurmctld" scontrol ping
  slurmd -D -f "$SLURM_CONF" -N "$NODE" >>"$SLURM/log/slurmd.out" 2>&1 &
  daemons+=($!)
  wait_for "slurmd" node_is_idle
}

node_is_idle() { sinfo -h -n "$NODE" -o %t | grep -qx idle; }

wait_for() { # what command...
  local what=$1 i
  shift
  for i in $(seq 1 60); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  tail -n 20 "$SLURM"/log/* >&2 || true
  setup_error "$what did not come up (logs above)"
}

# Submits an array and waits for all its tasks to end; prints the job id.
submit_and_wait() { # sbatch options...
  local job i
  job=$(sbatch --parsable --output="$WORK/logs/%A_%a.log" "$@")
  for i in $(seq 1 "$WAIT_SECONDS"); do
    [ -z "$(squeue -h -j "$job" 2>/dev/null)" ] && break
    sleep 1
  done
  [ -z "$(squeue -h -j "$job" 2>/dev/null)" ] || setup_error "job $job still queued after ${WAIT_SECONDS}s"
  echo "$job"
}

seconds_since() { awk -v a="$1" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }'; }

# The tasks' states and exit codes, one "index state exit" per line.
task_states() { # job
  scontrol -o show job "$1" | sed -E 's/.*ArrayTaskId=([0-9]+) .*JobState=([A-Z_]+) .*ExitCode=([0-9:]+) .*/\1 \2 \3/' | sort -n
}

write_slurm_conf
start_daemons
mkdir -p "$WORK/logs"
echo "cluster: node $NODE, $CPUS CPUs, slurm $(sinfo -V | awk '{print $2}')"

# A trivial array first: the cluster itself works before the program is blamed.
job=$(submit_and_wait --array=0-1 --wrap 'echo "task $SLURM_ARRAY_TASK_ID"')
for i in 0 1; do
  grep -qx "task $i" "$WORK/logs/${job}_$i.log" || setup_error "the trivial array's task $i wrote no output"
done

# --- the list ----------------------------------------------------------------------------
# The corpus has no two files of one name; copies in four folders make names that collide,
# next to each other in the list, so that their numbers are planned across shards.
for d in a b c d; do
  mkdir -p "$WORK/same/$d"
  cp "$CORPUS/$SMALL_DOC" "$WORK/same/$d/same name.pdf"
done
MANIFEST=$WORK/manifest
find "$CORPUS" "$WORK/same" -name '*.pdf' -print0 >"$MANIFEST"
tr '\000' '\n' <"$MANIFEST" >"$WORK/inputs"
files=$(wc -l <"$WORK/inputs")
: >"$WORK/timed"

failures=0
check() { # what command...
  local what=$1
  shift
  if "$@"; then
    echo "ok    $what"
  else
    echo "FAIL  $what"
    failures=$((failures + 1))
  fi
}
same_outputs() { diff -r --exclude=.quillon-reports "$WORK/one/out" "$1" >"$WORK/diff" 2>&1; }
inputs_and_status() { grep -Fx -f "$WORK/inputs" "$1" || true; tail -n 1 "$1"; }
same_summary() { # reports...
  local status=0
  "$CLI" --report-summary "$@" 2>&1 | sort >"$WORK/summary" || status=$?
  echo "status $status" >>"$WORK/summary"
  if [ -s "$WORK/timed" ]; then
    # The counts differ by the files a time limit gave up on one side only; the inputs do not.
    diff <(inputs_and_status "$WORK/one/summary") <(inputs_and_status "$WORK/summary")
  else
    diff "$WORK/one/summary" "$WORK/summary"
  fi
}
CHECK_REPORTS=$(
  cat <<'EOF'
# Every input of the run without --shard is in exactly one shard report, in the shard its
# position gives, with that run's outcome and output name, and with the shard's fields.
import json, os, sys
one, timed, shards, reports = sys.argv[1], open(sys.argv[2], "a"), int(sys.argv[3]), sys.argv[4:]
whole = [json.loads(line) for line in open(one)]
seen, problems = {}, []
for report in reports:
    index = int(os.path.basename(report)[len("shard-"):-len(".jsonl")])
    for line in open(report):
        entry = json.loads(line)
        seen.setdefault(entry["input"], []).append((index, entry))
        if entry.get("shard") != f"{index}/{shards}" or not entry.get("host") or not entry.get("finished"):
            problems.append(f"{report}: no shard, host or finished field right: {line.strip()}")
for position, expected in enumerate(whole):
    found = seen.pop(expected["input"], [])
    if len(found) != 1:
        problems.append(f"{expected['input']}: in {len(found)} shard reports")
        continue
    index, entry = found[0]
    name = lambda e: e["output"] and os.path.basename(e["output"])
    if index != position % shards:
        problems.append(f"{expected['input']}: at position {position}, in shard {index}")
    outcomes = (entry["outcome"], expected["outcome"])
    if "no_progress" in outcomes and outcomes[0] != outcomes[1] and not name(entry) and not name(expected):
        # A time limit: how soon a damaged file is given up depends on the machine's load.
        print(f"note: {expected['input']}: {entry['outcome']}, alone: {expected['outcome']}", file=sys.stderr)
        timed.write(expected["input"] + "\n")
    elif (entry["outcome"], name(entry)) != (expected["outcome"], name(expected)):
        problems.append(f"{expected['input']}: {entry['outcome']} {name(entry)}, alone: {expected['outcome']} {name(expected)}")
problems += [f"{path}: only in a shard report" for path in seen]
for problem in problems[:20]:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
)
reports_cover() { python3 -c "$CHECK_REPORTS" "$WORK/one/report.jsonl" "$WORK/timed" "$SHARDS" "$@"; }

# --- one machine -------------------------------------------------------------------------
mkdir -p "$WORK/one"
start=$(date +%s%N)
one_status=0
"$CLI" --quiet --jobs "$CPUS" --files-from "$MANIFEST" --null --mkdir --output-dir "$WORK/one/out" \
  --report "$WORK/one/report.jsonl" 2>"$WORK/one/stderr" || one_status=$?
one_seconds=$(seconds_since "$start")
[ "$one_status" -le 1 ] || { cat "$WORK/one/stderr" >&2; setup_error "the run without --shard failed ($one_status)"; }
status=0
"$CLI" --report-summary "$WORK/one/report.jsonl" 2>&1 | sort >"$WORK/one/summary" || status=$?
echo "status $status" >>"$WORK/one/summary"
[ "$status" -le 1 ] || { cat "$WORK/one/summary" >&2; setup_error "--report-summary failed on the whole run's report"; }

# --- the array ---------------------------------------------------------------------------
OUT=$WORK/array/out
REPORTS=$OUT/.quillon-reports
export QUILLON_CLI=$CLI
start=$(date +%s%N)
job=$(submit_and_wait --array=0-$((SHARDS - 1)) "$ARRAY_SCRIPT" "$MANIFEST" "$OUT")
array_seconds=$(seconds_since "$start")
task_states "$job" | sed 's/^/      task /'
check "every task ran to its end (exit 0, or 1 for a skipped file)" \
  test -z "$(task_states "$job" | awk '$3 != "0:0" && $3 != "1:0"')"
check "the shard count written down for retries" grep -qx "$SHARDS" "$REPORTS/shards"
check "outputs byte-identical to the run without --shard" same_outputs "$OUT"
check "every input in exactly one shard report, in its position's shard" \
  reports_cover "$REPORTS"/shard-*.jsonl
check "--report-summary of the shards' reports is the whole run's" same_summary "$REPORTS"/shard-*.jsonl

# --- one index again ---------------------------------------------------------------------
# Its outputs go first, so only the retry can bring them back; it finds the count on its own.
mapfile -t slice < <(python3 -c 'import json, sys
for line in open(sys.argv[1]):
    output = json.loads(line)["output"]
    if output: print(output)' "$REPORTS/shard-$RETRY.jsonl")
rm -f "${slice[@]}"
cp "$REPORTS/shard-$RETRY.jsonl" "$WORK/first-report"
start=$(date +%s%N)
job=$(submit_and_wait --array="$RETRY" "$ARRAY_SCRIPT" "$MANIFEST" "$OUT")
retry_seconds=$(seconds_since "$start")
retried_inputs() { python3 -c 'import json, sys
print([json.loads(line)["input"] for line in open(sys.argv[1])][int(sys.argv[2]):])' "$@"; }
check "index $RETRY run alone ($(task_states "$job" | awk '{print $2, $3}'))" \
  test -n "$(task_states "$job" | awk '$3 == "0:0" || $3 == "1:0"')"
check "its ${#slice[@]} outputs back, byte for byte, and nothing else changed" same_outputs "$OUT"
check "its report gained the same inputs again, in the same order" \
  test "$(retried_inputs "$WORK/first-report" 0)" = \
  "$(retried_inputs "$REPORTS/shard-$RETRY.jsonl" "$(wc -l <"$WORK/first-report")")"
check "--report-summary with the retry is still the whole run's" same_summary "$REPORTS"/shard-*.jsonl

# --- GNU parallel, this machine as the only ssh login ------------------------------------
echo ":" >"$WORK/hosts"
start=$(date +%s%N)
QUILLON_CLI=$CLI "$SSH_SCRIPT" "$WORK/hosts" "$SHARDS" "$MANIFEST" "$WORK/parallel/out" \
  >"$WORK/parallel.log" 2>&1 || true
parallel_seconds=$(seconds_since "$start")
check "GNU parallel: outputs byte-identical to the run without --shard" same_outputs "$WORK/parallel/out"
check "GNU parallel: every input in exactly one shard report" \
  reports_cover "$WORK/parallel/out/.quillon-reports"/shard-*.jsonl

# --- figures -----------------------------------------------------------------------------
pages=$(python3 -c 'import json, sys
print(sum(json.loads(line)["pages"] for line in open(sys.argv[1])))' "$WORK/one/report.jsonl")
rate() { awk -v n="$files" -v s="$1" 'BEGIN { printf "%.1f", n / s }'; }
printf '%-44s %10s\n' "files (corpus and 4 same-name copies)" "$files" \
  "pages converted" "$pages" \
  "one machine, --jobs $CPUS, seconds" "$one_seconds" \
  "  files per second" "$(rate "$one_seconds")" \
  "array of $SHARDS tasks on $CPUS CPUs, seconds" "$array_seconds" \
  "  files per second" "$(rate "$array_seconds")" \
  "retry of index $RETRY, seconds" "$retry_seconds" \
  "GNU parallel, $SHARDS shards over ':', seconds" "$parallel_seconds"
if [ "$failures" != 0 ]; then
  echo "$failures checks failed"
  if [ -s "$WORK/diff" ]; then
    echo "differences of the last output check:"
    head -n 20 "$WORK/diff"
  fi
  exit 1
fi
echo "all checks passed"
