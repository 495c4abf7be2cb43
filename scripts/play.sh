#!/usr/bin/env bash
# Installs what the project needs, builds it and starts the game in a window.
# Extra arguments go to the game, e.g. ./scripts/play.sh --device-language pl
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release
exec ./build/release/tarrowby "$@"
