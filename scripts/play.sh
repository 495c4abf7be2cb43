#!/usr/bin/env bash
# Installs what the project needs, builds it and starts the game in a window.
# Extra arguments go to the game, e.g. ./scripts/play.sh --device-language pl
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Rebuilt on every start (quick when nothing changed); the log is shown only when the build fails.
echo "play: rebuilding the game (build/release)..."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! ./scripts/build.sh release >"$log" 2>&1; then
  cat "$log" >&2
  echo "play: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
exec ./build/release/tarrowby "$@"
