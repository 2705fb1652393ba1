#!/usr/bin/env bash
# Builds the programs and the tests with ThreadSanitizer, without the benchmarks, in a folder
# of its own (build-tsan/, or the folder in QUILLON_TSAN_BUILD), and runs the tests of a run's
# threads: the run with several lanes and helpers, Stop, closing the window during a run, the
# folder import's walk, the command line's runs, and the helper's sandbox (whose runtime needs
# are relaxed in this build). Arguments go to ctest instead of the
# default selection, e.g. -R ConvertRunStop. A race report ends its program and fails its test;
# a report of a helper process, whose end a test may well expect, fails the whole run through
# the log it leaves.
set -euo pipefail
QUILLON_BUILD=${QUILLON_TSAN_BUILD:-$(cd "$(dirname "$0")/.." && pwd)/build-tsan}
source "$(dirname "$0")/setup.sh"
quillon_install_packages
quillon_build -DQUILLON_TSAN=ON -DQUILLON_BUILD_TESTS=ON -DQUILLON_BUILD_BENCHMARKS=OFF

RUN_TESTS='^(ConvertRunLanesTest|ConvertRunStop|ConvertRunTest|EngineHelperTest|SplitJoin|CliRunTest)\.'
RUN_TESTS+='|^ConvertPanelTest\.(RunStartedAndStoppedFromThePanel|ClosingDuringARunEndsTheFileAndShowsNothingMore'
RUN_TESTS+='|ClosingWhileAStartWaitsConvertsAndWritesNoMoreFiles|TheResultColumnShowsEachOutcomeAndTheFileInWork'
RUN_TESTS+='|FinishedRunConvertsTheTickedRowsAndOpensTheFolder|ARunsMessageKeepsItsTextAndShowsTheFileUnderIt'
RUN_TESTS+='|TheBarCountsPagesThroughADocumentSplitIntoRanges|TheListFollowsTheFileInWorkUntilTheUserScrollsIt)$'
RUN_TESTS+='|^FolderImportTest\.'
RUN_TESTS+='|^(CliSandboxTest|SandboxTest|SandboxedHelperTest)\.'
RUN_TESTS+='|^MainFrameTest\.(ClosingStopsTheRunAndEndsItsFile|AcceleratorsFollowTheRulesAndRestDuringARun)$'
RUN_TESTS+='|^ConverterAppTest\.StartsOnceShowsASummaryAndSavesItsOptions$'
RUN_TESTS+='|^QtMessageBox\.FromAWorkerRunsOnTheGuiThreadWhileTheWorkerWaits$'
[ $# -gt 0 ] || set -- -R "$RUN_TESTS"

LOGS=$QUILLON_BUILD/tsan-logs
rm -rf "$LOGS"
mkdir -p "$LOGS"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$QUILLON_ROOT/scripts/tsan-suppressions.txt log_path=$LOGS/report"
status=0
ctest --test-dir "$QUILLON_BUILD" --output-on-failure -j "$(nproc)" "$@" || status=$?
# Only the sanitizer's warnings count: a helper a test kills on purpose leaves a log too.
if grep -l "WARNING: ThreadSanitizer" "$LOGS"/report* >/dev/null 2>&1; then
  grep -h -A60 "WARNING: ThreadSanitizer" "$LOGS"/report*
  echo "ThreadSanitizer reported the races above (logs in $LOGS)" >&2
  exit 1
fi
exit "$status"
