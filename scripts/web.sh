#!/usr/bin/env bash
# The browser build: installs what it needs, builds the libraries (once, cached by their versions)
# and the game to WebAssembly, and serves the page on 127.0.0.1.
#   scripts/web.sh [--build-only | --test] [--port N]
#     --build-only   build, do not serve
#     --test         build, then drive the page in headless Chromium (web/test)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) mode=build ;;
    --test) mode=test ;;
    --port)
      port=${2:?--port needs a number}
      shift
      ;;
    *)
      echo "usage: scripts/web.sh [--build-only | --test] [--port N]" >&2
      exit 2
      ;;
  esac
  shift
done
case "$port" in
  '' | *[!0-9]*)
    echo "web: --port takes a number" >&2
    exit 2
    ;;
esac

./scripts/install-deps.sh --web
TARROWBY_WEB_DEPS=$(./scripts/web-deps.sh)
export TARROWBY_WEB_DEPS
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web

case "$mode" in
  build) ;;
  test)
    (cd web/test && npm ci --no-audit --no-fund --loglevel=error && npm test)
    ;;
  serve)
    echo "web: open the address below (Ctrl+C stops the server)"
    exec node web/test/serve.js build/web/site "$port"
    ;;
esac
