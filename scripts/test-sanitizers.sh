#!/usr/bin/env bash
# Builds the programs and every test with AddressSanitizer and UndefinedBehaviorSanitizer,
# without the benchmarks, in a folder of its own (build-sanitize-tests/, or the folder in
# QUILLON_SANITIZE_BUILD) so that the normal build keeps its settings, and runs every test.
# Arguments go to ctest, e.g. -R IniFile. A sanitizer report ends its program and so fails
# its test.
set -euo pipefail
QUILLON_BUILD=${QUILLON_SANITIZE_BUILD:-$(cd "$(dirname "$0")/.." && pwd)/build-sanitize-tests}
source "$(dirname "$0")/setup.sh"
quillon_install_packages
quillon_build -DQUILLON_SANITIZE=ON -DQUILLON_BUILD_TESTS=ON -DQUILLON_BUILD_BENCHMARKS=OFF
ctest --test-dir "$QUILLON_BUILD" --output-on-failure -j "$(nproc)" "$@"
