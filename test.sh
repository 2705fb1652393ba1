#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the layout of
# the sources, and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
quillon_install_packages
quillon_build -DQUILLON_WERROR=ON
cmake --build "$QUILLON_BUILD" --target check-format
ctest --test-dir "$QUILLON_BUILD" --output-on-failure -j "$(nproc)"

# The run's threads under ThreadSanitizer, in a build of their own (scripts/test-tsan.sh).
"$QUILLON_ROOT/scripts/test-tsan.sh"

# With clang at hand, each fuzz target also runs for 30 seconds (scripts/fuzz.sh).
if command -v clang++ >/dev/null; then
  "$(dirname "$0")/scripts/fuzz.sh" all 30
fi
