#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
quillon_install_packages
quillon_build -DQUILLON_WERROR=ON
ctest --test-dir "$QUILLON_BUILD" --output-on-failure -j "$(nproc)"
