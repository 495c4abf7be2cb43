#!/usr/bin/env bash
# Measures how much of one core the game takes in a window when nothing moves: paused, playing with the
# miner still, with the tutorial open, and the level select of the start scene. Runs the real game under
# Xvfb with SDL's software renderer two ways: each state for 30 s (IDLE_BUDGET_SECONDS) of scripted play
# (the start-up measured the same way subtracted), and played by hand, the keys sent with xdotool, its
# CPU read from /proc over the same span once it is in the state. A step that fails says which one and shows the game's last lines.
# Needs Xvfb and xdotool (Debian packages xvfb, xdotool) and a build (./scripts/build.sh release).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=idle-budget
. scripts/xvfb-run-setup.sh
command -v xdotool >/dev/null || { echo "$tool: needs xdotool (apt-get install xdotool)" >&2; exit 1; }

# A failing command stops the script inside functions and $(...) too, and the step it was in is named
# once (the first, innermost report wins).
set -E
shopt -s inherit_errexit
step="starting"
failed() {
    [ -e "$work/failed" ] && return
    touch "$work/failed"
    echo "$tool: step \"$step\" failed (line $1: $2)" >&2
    if [ -s "$work/game.err" ]; then
        echo "$tool: the game's last lines:" >&2
        tail -5 "$work/game.err" >&2
    fi
}
trap 'failed "$LINENO" "$BASH_COMMAND"' ERR

# Seconds each state is measured over: the start-up run subtracted from a scripted one varies by a few
# hundredths of a second of CPU, which over 10 s would move a figure by a whole percent.
span=${IDLE_BUDGET_SECONDS:-30}

close_tutorial='frames 2
press HelpPage1Next
press HelpPage2Next
press HelpPage3Next
press HelpPage4Next
press HelpPage5Close
press MineCard
wait 1'
printf '%s\n' "$close_tutorial" > "$work/start.txt"
printf '%s\nwait %s\n' "$close_tutorial" "$span" > "$work/still.txt"
printf '%s\npress PauseButton\nwait %s\n' "$close_tutorial" "$span" > "$work/paused.txt"
printf 'frames 2\nwait %s\n' "$span" > "$work/tutorial.txt"
printf 'frames 2\n' > "$work/tutorial-start.txt"
printf 'frames 2\npress StartButton\nwait 1\n' > "$work/menu-start.txt"
printf 'frames 2\npress StartButton\nwait 1\nwait %s\n' "$span" > "$work/level-select.txt"

run_game() {  # the game in the window on a data folder of its own; stderr kept for a failed step
    DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$bin" --seed 3 "$@" 2>"$work/game.err"
}
cpu() {  # seconds of CPU for one scripted run (script $1, scene $2) on a fresh data folder
    step="scripted run '$1'"
    rm -rf "$work/data"
    /usr/bin/time -o "$work/time.txt" -f '%U %S' \
        env DISPLAY="$display" SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
        "$bin" --scene "${2:-01_mine1}" --seed 3 --data-dir "$work/data" --script "$work/$1.txt" \
        >/dev/null 2>"$work/game.err"
    awk '{print $1 + $2}' "$work/time.txt"
}
share() {  # percent of one core over the span of the state
    awk -v a="$1" -v b="$2" -v span="$span" 'BEGIN { printf "%.1f", (a - b) * 100 / span }'
}
ticks() {  # CPU of process $1 so far, in clock ticks
    awk '{print $14 + $15}' "/proc/$1/stat"
}
by_hand() {  # percent of a core the game takes played by hand on 01_mine1, after the keys $1 (or none)
    step="hand-played run${1:+ after $1}"
    DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
        "$bin" --seed 3 --scene 01_mine1 --data-dir "$work/hand" 2>"$work/game.err" &
    local pid=$!  # the game's own, for xdotool and /proc
    sleep 3
    local window
    window=$(DISPLAY=$display xdotool search --sync --pid "$pid" | head -1)
    if [ -n "${1:-}" ]; then
        DISPLAY=$display xdotool windowfocus --sync "$window" key --window "$window" "$1"
    fi
    sleep 1
    local a b hz
    hz=$(getconf CLK_TCK)
    a=$(ticks "$pid")
    sleep "$span"
    b=$(ticks "$pid")
    kill -TERM "$pid"
    wait "$pid"
    awk -v a="$a" -v b="$b" -v hz="$hz" -v span="$span" 'BEGIN { printf "%.1f", (b - a) / hz / span * 100 }'
}

start=$(cpu start)
tutorialStart=$(cpu tutorial-start)
echo "scripted, paused:                   $(share "$(cpu paused)" "$start") % of a core (budget 1)"
echo "scripted, playing, the miner still: $(share "$(cpu still)" "$start") % of a core (budget 5)"
echo "scripted, tutorial open:            $(share "$(cpu tutorial)" "$tutorialStart") % of a core"
menuStart=$(cpu menu-start 00_start)
echo "scripted, level select, idle:       $(share "$(cpu level-select 00_start)" "$menuStart") % of a core (budget 3)"

# By hand: the tutorial closed once by a script, so that the store remembers it.
step="closing the tutorial for the hand-played runs"
run_game --scene 01_mine1 --data-dir "$work/hand" --script "$work/start.txt" >/dev/null
echo "by hand, paused (Escape):           $(by_hand Escape) % of a core (budget 1)"
echo "by hand, playing, the miner still:  $(by_hand) % of a core (budget 5)"
