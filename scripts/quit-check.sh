#!/usr/bin/env bash
# Shows that the game ends soon after it is asked to while a frame is busy with the heaviest content the
# limits allow: thirty of the heaviest pictures a sprite file may hold (tests/support/heaviest_sprite.svg),
# each drawn 4096 pixels wide, rasterized in the first frame (most of a minute of work). The real game
# runs in a window under Xvfb; once its first dump shows it is into its frames it gets a SIGTERM, and in a
# second run the window is closed as a window manager closes it (WM_DELETE_WINDOW). Each run reports how
# the game ended and how long after the request. Fails when a run ends with an unexpected status, or
# is still running 20 s after the request.
# Needs Xvfb, xdotool (Debian packages xvfb, xdotool), python3 and a build (./scripts/build.sh release).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=quit-check
. scripts/xvfb-run-setup.sh
command -v xdotool >/dev/null || { echo "$tool: needs xdotool (apt-get install xdotool)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "$tool: needs python3" >&2; exit 1; }

content="$work/content"
mkdir -p "$content/sprites" "$content/scenes"
cp build/release/content/layers.json "$content/"
cp -r build/release/content/i18n "$content/"
objects='{"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]}'
for i in $(seq 0 29); do
  cp tests/support/heaviest_sprite.svg "$content/sprites/p$i.svg"
  objects+=", {\"name\": \"P$i\", \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": \"p$i\", \"size\": [60, 60], \"sortingOrder\": $i}]}"
done
echo "{\"objects\": [$objects]}" >"$content/scenes/s.json"
printf 'dump\nframes 100000000\n' >"$work/play.txt"

# Sends the window of process $1 the window manager's close request, as the title bar's close button does.
close_window() {
  local id
  id=$(DISPLAY=$display xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1)
  DISPLAY=$display python3 - "$id" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5), ("pad", ctypes.c_long * 16)]
d = x.XOpenDisplay(None)
window = int(sys.argv[1])
e = ClientMessage(type=33, window=window, format=32)  # 33: ClientMessage
e.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
if not x.XSendEvent(d, window, 0, 0, ctypes.byref(e)):
    sys.exit("cannot send the close request")
x.XFlush.argtypes = [ctypes.c_void_p]
x.XFlush(d)
PY
}

# Runs the game, waits for its first dump, asks it to end with $1 ("SIGTERM" or "close"), and reports.
run() {
  local how=$1 expect=$2
  DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$bin" --content "$content" --scene s --script "$work/play.txt" \
    >"$work/game.out" 2>"$work/game.err" &
  local pid=$!
  # The dump is written before the first frame: the next one rasterizes the thirty pictures.
  for _ in $(seq 200); do
    [ -s "$work/game.out" ] && break
    sleep 0.1
  done
  [ -s "$work/game.out" ] || { echo "$tool: the game printed no dump" >&2; kill "$pid"; exit 1; }
  [ "$how" = close ] && DISPLAY=$display xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
  sleep 0.5  # well into the first picture
  local start end code=0
  start=$(date +%s%N)
  if [ "$how" = SIGTERM ]; then kill -TERM "$pid"; else close_window "$pid"; fi
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$tool: $how: the game is still running 20 s after the request" >&2
    kill -KILL "$pid"
    exit 1
  fi
  wait "$pid" || code=$?
  end=$(date +%s%N)
  printf '%s: %s during the heaviest frame: ended %.2f s later with exit status %d\n' \
    "$tool" "$how" "$(((end - start) / 1000000))e-3" "$code"
  [ -s "$work/game.err" ] && sed 's/^/  /' "$work/game.err"
  if [ "$code" -ne "$expect" ]; then
    echo "$tool: $how: expected exit status $expect" >&2
    exit 1
  fi
}

# A signal is queued as a close as well: like a closed window it stops the rasterizing at once and the
# game ends in order, saving its store (0).
run SIGTERM 0
run close 0
