#!/usr/bin/env bash
# Measures how much of one core the game takes in a window when nothing moves: paused, playing with the
# miner still, with the tutorial open, and the level select of the start scene. Runs the real game under Xvfb with SDL's software renderer,
# each state for 10 s of scripted play, and subtracts the start-up measured the same way.
# Needs Xvfb (Debian package xvfb) and a build (./scripts/build.sh release).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=idle-budget
. scripts/xvfb-run-setup.sh

close_tutorial='frames 2
press HelpPage1Next
press HelpPage2Next
press HelpPage3Next
press HelpPage4Next
press HelpPage5Close
wait 1'
printf '%s\n' "$close_tutorial" > "$work/start.txt"
printf '%s\nwait 10\n' "$close_tutorial" > "$work/still.txt"
printf '%s\npress PauseButton\nwait 10\n' "$close_tutorial" > "$work/paused.txt"
printf 'frames 2\nwait 10\n' > "$work/tutorial.txt"
printf 'frames 2\n' > "$work/tutorial-start.txt"
printf 'frames 2\npress StartButton\nwait 1\n' > "$work/menu-start.txt"
printf 'frames 2\npress StartButton\nwait 1\nwait 10\n' > "$work/level-select.txt"

cpu() {  # seconds of CPU for one scripted run (script $1, scene $2) on a fresh data folder
    rm -rf "$work/data"
    DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software /usr/bin/time -f '%U %S' \
        "$bin" --scene "${2:-01_mine1}" --seed 3 --data-dir "$work/data" --script "$work/$1.txt" 2>&1 >/dev/null |
        tail -1 | awk '{print $1 + $2}'
}
share() {  # percent of one core over the 10 s of the state
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (a - b) * 10 }'
}
start=$(cpu start)
tutorialStart=$(cpu tutorial-start)
echo "paused:                   $(share "$(cpu paused)" "$start") % of a core (budget 3)"
echo "playing, the miner still: $(share "$(cpu still)" "$start") % of a core (budget 40)"
echo "tutorial open:            $(share "$(cpu tutorial)" "$tutorialStart") % of a core"
menuStart=$(cpu menu-start 00_start)
echo "level select, idle:       $(share "$(cpu level-select 00_start)" "$menuStart") % of a core (budget 3)"
