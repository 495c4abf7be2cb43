# Sourced by the scripts that play the real game in a window under Xvfb (idle-budget.sh, mix-check.sh):
# checks for the build and for Xvfb, makes the work folder $work, and starts a 1280x720 X server on
# $display; both go away when the script exits. Set $tool (the script's name for messages) first.
bin=build/release/tarrowby
[ -x "$bin" ] || { echo "$tool: build first: ./scripts/build.sh release" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "$tool: needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
