#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing),
# then configures and builds. Sourced by run.sh and test.sh.
set -euo pipefail

QUILLON_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUILLON_BUILD=${QUILLON_BUILD:-$QUILLON_ROOT/build}

QUILLON_PACKAGES=(
  g++ libtsan2 cmake ninja-build pkg-config git clang-format
  libpoppler-private-dev poppler-utils
  libmimalloc-dev libseccomp-dev
  libtesseract-dev tesseract-ocr-eng
  nlohmann-json3-dev
  libgtest-dev libgmock-dev
  qpdf libqpdf-dev
  locales
  qt6-base-dev qt6-svg-dev libgl-dev
  desktop-file-utils appstream
)

quillon_install_packages() {
  local missing=()
  local pkg
  for pkg in "${QUILLON_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
}

# Configures once (or again when options are given) and builds what is out of date.
quillon_build() {
  if [ ! -f "$QUILLON_BUILD/build.ninja" ] || [ $# -gt 0 ]; then
    cmake -S "$QUILLON_ROOT" -B "$QUILLON_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
  cmake --build "$QUILLON_BUILD"
}
