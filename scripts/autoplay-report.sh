#!/usr/bin/env bash
# Plays every mine with the built-in player over several seeds (without drawing) and prints a table:
# mine, wins, median stars, median time left (over the runs that reached the mine and won it).
#   ./scripts/autoplay-report.sh [SEEDS...]      default seeds: 1 2 3 4 5
# A run stops at the first mine it loses, so later mines are played by fewer runs; the "played" column
# says how many. Uses build/release (built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/release/tarrowby
if [ ! -x "$exe" ]; then
    ./scripts/build.sh release >/dev/null
fi
seeds=("$@")
if [ ${#seeds[@]} -eq 0 ]; then
    seeds=(1 2 3 4 5)
fi
out=$(mktemp)
trap 'rm -f "$out" "$out".*' EXIT
# The seeds play side by side (at most AUTOPLAY_JOBS at a time, default 4); each writes its own file.
jobs=${AUTOPLAY_JOBS:-4}
for seed in "${seeds[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    # Exit code 1 only says that some mine was lost: the lines tell which.
    ( "$exe" --autoplay --headless --no-render --seed "$seed" | sed "s/^/$seed /" >"$out.$seed" || true ) &
done
wait || true
for seed in "${seeds[@]}"; do
    cat "$out.$seed" >>"$out"
    rm -f "$out.$seed"
done
python3 - "$out" "${#seeds[@]}" <<'PY'
import json, statistics, sys
path, runs = sys.argv[1], int(sys.argv[2])
by_mine = {}
for line in open(path):
    seed, _, text = line.partition(" ")
    r = json.loads(text)
    by_mine.setdefault(r["mine"], []).append(r)
print(f"{'mine':>4}  {'played':>6}  {'wins':>4}  {'median stars':>12}  {'median time left':>16}")
for mine in sorted(by_mine):
    rs = by_mine[mine]
    won = [r for r in rs if r["won"]]
    stars = statistics.median([r["stars"] for r in won]) if won else 0
    left = statistics.median([r["timeLeft"] for r in won]) if won else 0.0
    print(f"{mine:>4}  {len(rs):>6}  {len(won):>2}/{runs:<1}  {stars:>12g}  {left:>15.1f}s")
PY
