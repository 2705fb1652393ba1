#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Quillon desktop program with the
# arguments given.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
quillon_install_packages
quillon_build >&2
exec "$QUILLON_BUILD/bin/quillon" "$@"
