#!/usr/bin/env bash
# Installs the Debian packages Tarrowby needs to build, run and test.
# Safe to run again: packages already present are skipped, nothing prompts.
# Usage: scripts/install-deps.sh [--web]   (--web: also what the browser build needs)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libboost-graph-dev
  fonts-dejavu-core openjdk-17-jdk-headless clang-format
  clang libclang-rt-14-dev python3
)

# The browser build (scripts/web.sh, and CI's browser tests): emscripten, what building the
# libraries from Debian's sources takes (dpkg-dev for apt-get source, tcl for SQLite's amalgamation),
# the icons' renderer, Chromium and Node for the tests.
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten dpkg-dev tcl librsvg2-bin chromium)
  # A Node that is there already (another packaging of it) is kept.
  command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# What to run by hand when this script cannot install.
root_hint() {
  [ "$(id -u)" -ne 0 ] || return 0
  echo "install-deps: as root, run:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
}

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    # Installing needs root; say what to run rather than fail on a missing command.
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: installing them needs root, and sudo is not installed" >&2
    root_hint
    exit 1
  fi
  SUDO=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq; then
  echo "install-deps: apt-get update failed (see above); nothing was installed" >&2
  root_hint
  exit 1
fi
if ! "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps: apt-get install failed (see above)" >&2
  root_hint
  exit 1
fi
