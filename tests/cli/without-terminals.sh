#!/usr/bin/env bash
# Where no pseudo-terminal can be opened (a container or chroot without /dev/pts), the test
# that needs one skips with the reason instead of failing: it runs here in a mount namespace
# whose /dev/pts is an empty folder. Exits 77 (skipped) where no such namespace can be made.
# Usage: without-terminals.sh CORE_TESTS
set -euo pipefail
core_tests=$1
test_name=CliRunTest.ATerminalGetsOneLiveProgressLineAPipeTheStatusLines
hide_terminals='mount -t tmpfs none /dev/pts'
if ! unshare --mount --map-root-user sh -c "$hide_terminals" 2>/dev/null; then
    echo "cannot hide /dev/pts in a mount namespace of its own: skipped"
    exit 77
fi
output=$(unshare --mount --map-root-user sh -c "$hide_terminals && exec \"\$0\" --gtest_filter=$test_name" \
    "$core_tests" 2>&1) || {
    printf '%s\n' "$output"
    echo "the test fails without terminals"
    exit 1
}
printf '%s\n' "$output"
if [[ "$output" != *"[  SKIPPED ] $test_name"* || "$output" != *"cannot open a pseudo-terminal: "* ]]; then
    echo "the test did not skip with its reason"
    exit 1
fi
