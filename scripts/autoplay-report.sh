#!/usr/bin/env bash
# Plays every mine with the built-in player over many seeds (without drawing) and prints a table per
# mine: the runs, wins, how many won with 0, 1, 2 and 3 stars, the median and the slowest game seconds
# spent in the mine (over the won runs, the tutorial included), and the mine's level clock.
#   ./scripts/autoplay-report.sh [--in-a-row] [--mines A-B] [SEEDS...]     default seeds: 1 to 50
# By default each mine is played from its own start (--scene 01_mineN), so a mine lost early hides no
# later one and every mine gets every seed. --in-a-row plays from the title screen through the mines one
# after another, as a player does; a run then stops at the first mine it loses. Runs go side by side,
# AUTOPLAY_JOBS at a time (default: the number of cores). Uses build/release, brought up to date first
# (so that it plays the mines of content/ as they stand; AUTOPLAY_BUILD=0 skips that).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/release/tarrowby
in_a_row=0
first=1
last=10
seeds=()
while [ $# -gt 0 ]; do
    case "$1" in
        --in-a-row) in_a_row=1 ;;
        --mines)
            [[ "${2:-}" =~ ^([0-9]+)-([0-9]+)$ ]] || { echo "autoplay-report.sh: --mines takes A-B, such as 4-10" >&2; exit 2; }
            first=${BASH_REMATCH[1]}
            last=${BASH_REMATCH[2]}
            shift
            ;;
        [0-9]*) seeds+=("$1") ;;
        *)
            echo "autoplay-report.sh: unknown argument '$1'" >&2
            exit 2
            ;;
    esac
    shift
done
if [ ${#seeds[@]} -eq 0 ]; then
    seeds=($(seq 1 50))
fi
if [ "${AUTOPLAY_BUILD:-1}" = 0 ]; then
    :  # the caller has built it
elif [ -d build/release ]; then
    cmake --build build/release --target tarrowby >/dev/null
else
    ./scripts/build.sh release >/dev/null
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
jobs=${AUTOPLAY_JOBS:-$(nproc)}
# The runs play a copy of the program and its content, so that a build meanwhile changes nothing.
cp "$exe" "$out/tarrowby"
cp -r build/release/content "$out/content"
exe=$out/tarrowby

run() {  # name, then the program's arguments; every line of stdout is one mine's result
    local name=$1
    shift
    # Exit code 1 only says that some mine was lost: the lines tell which.
    "$exe" --autoplay --headless --no-render "$@" >"$out/$name" 2>"$out/$name.err" || true
}

for seed in "${seeds[@]}"; do
    if [ "$in_a_row" = 1 ]; then
        names=("row.$seed")
    else
        names=()
        for ((m = first; m <= last; m++)); do names+=("mine$m.$seed"); done
    fi
    for name in "${names[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
            wait -n || true
        done
        if [ "$in_a_row" = 1 ]; then
            run "$name" --seed "$seed" --autoplay-until "$last" &
        else
            m=${name#mine}
            m=${m%%.*}
            run "$name" --seed "$seed" --scene "01_mine$m" --autoplay-until "$m" &
        fi
    done
done
wait || true
python3 - "$out" "$in_a_row" "${#seeds[@]}" content/scenes <<'PY'
import json, pathlib, statistics, sys
out, in_a_row, runs, scenes = pathlib.Path(sys.argv[1]), sys.argv[2] == "1", int(sys.argv[3]), pathlib.Path(sys.argv[4])
by_mine = {}
for f in sorted(out.iterdir()):
    if f.suffix == ".err" or f.is_dir() or f.name == "tarrowby":
        continue
    for line in f.read_text().splitlines():
        r = json.loads(line)
        by_mine.setdefault(r["mine"], []).append(r)
    err = f.with_name(f.name + ".err").read_text().strip()
    if err and not f.read_text().strip():
        print(f"{f.name}: {err.splitlines()[-1]}", file=sys.stderr)

def clock(mine):
    doc = json.loads((scenes / f"01_mine{mine}.json").read_text(encoding="utf-8"))
    for o in doc["objects"]:
        for c in o.get("components", []):
            if c.get("type") == "GameplayManager":
                return c.get("czasPlanszaSek", 0)
    return 0

how = "mines in a row from the title screen" if in_a_row else "each mine from its own start"
print(f"{runs} seeds, {how}; times are game seconds in the mine over the won runs")
print(f"{'mine':>4}  {'played':>6}  {'wins':>6}  {'stars 0/1/2/3':>13}  {'median':>7}  {'slowest':>7}  {'clock':>6}")
for mine in sorted(by_mine):
    rs = by_mine[mine]
    won = [r for r in rs if r["won"]]
    stars = [sum(1 for r in won if r["stars"] == s) for s in range(4)]
    median = statistics.median([r["seconds"] for r in won]) if won else 0.0
    slowest = max([r["seconds"] for r in won], default=0.0)
    print(f"{mine:>4}  {len(rs):>6}  {len(won):>6}  {'/'.join(map(str, stars)):>13}  {median:>6.0f}s  "
          f"{slowest:>6.0f}s  {clock(mine):>5}s")
PY
