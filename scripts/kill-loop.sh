#!/usr/bin/env bash
# Kills the built-in player (SIGKILL) at random moments of its play and checks what the store kept:
#   ./scripts/kill-loop.sh [KILLS]        default 1000 kills, spread over KILL_LOOP_LANES lanes (default 4)
# After each kill: SQLite's integrity check of prefs.db passes; a saved mine in progress reads (header,
# checksum) and, continued from the title screen, loads paused with the pause window open, with the
# counters, time left and miner's place it was saved with, and without a warning; and the unlocked
# mines never go back. Prints one line of figures per lane and a total; exit 1 on a failure.
# Not part of ctest: it runs for minutes. Uses build/release (built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(pwd)/build/release/tarrowby
if [ ! -x "$exe" ]; then
    ./scripts/build.sh release >/dev/null
fi
kills=${1:-1000}
lanes=${KILL_LOOP_LANES:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of its own: a rebuild meanwhile does not pull the program from under the loop.
cp "$exe" "$work/tarrowby"
exe="$work/tarrowby"
printf 'frames 3\npress ContinueMineButton\nframes 3\ndump\nquit\n' >"$work/continue.txt"

# Reads the store after a kill and, when a mine is saved, the continued run's dump; prints a verdict.
check() {
    python3 - "$@" <<'EOF'
import json, sqlite3, struct, sys
db, dump_file, err_file, before_file = sys.argv[1:5]
con = sqlite3.connect(db)
check = con.execute("PRAGMA integrity_check").fetchone()[0]
if check != "ok":
    print("FAIL integrity: " + check); sys.exit(1)
prefs = {k: v for k, v in con.execute("SELECT key, coalesce(int_value, real_value) FROM prefs")}
row = con.execute("SELECT checksum, data FROM records WHERE name = 'mine'").fetchone()
con.close()
# Unlocked mines only ever grow (stars are those of the latest win, which may be fewer).
progress = {k: v for k, v in prefs.items() if k.startswith("level_unclocked_")}
try:
    before = json.load(open(before_file))
except (OSError, ValueError):
    before = {}
for k, v in before.items():
    if progress.get(k, 0) < v:
        print("FAIL progress went back: %s %s -> %s" % (k, v, progress.get(k))); sys.exit(1)
json.dump(progress, open(before_file, "w"))
if row is None:
    print("none"); sys.exit(0)
checksum, data = row
h = 1469598103934665603
for b in data:
    h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
if h >= 1 << 63:
    h -= 1 << 64
if h != checksum:
    print("FAIL checksum of the saved mine"); sys.exit(1)
if data[:4] != b"TBMS":
    print("FAIL header of the saved mine"); sys.exit(1)
pos = 8
mine, = struct.unpack_from("<i", data, pos); pos += 4
n, = struct.unpack_from("<I", data, pos); pos += 4
scene = data[pos:pos + n].decode(); pos += n
pos += 4 + 4 + 8 + 4 + 4 + 4  # grid size, layout, block and fog counts, serial
for _ in range(2):  # the two random states
    n, = struct.unpack_from("<I", data, pos); pos += 4 + n
counters = struct.unpack_from("<13i", data, pos); pos += 13 * 4
time_left, = struct.unpack_from("<f", data, pos); pos += 4
pos += 1 + 8 + 8 + 3  # ticket, countdown and step phases, building flags
miner = struct.unpack_from("<3f", data, pos)
lines = open(dump_file).read().splitlines()
err = open(err_file).read()
if not lines:
    print("FAIL the continued run printed no dump: " + err.strip()[:300]); sys.exit(1)
dump = json.loads(lines[-1])
if err.strip():
    print("FAIL warning on continue: " + err.strip()[:200]); sys.exit(1)
if dump["scene"] != scene or dump["timeScale"] != 0.0:
    print("FAIL continued into %s at time scale %s, saved %s" % (dump["scene"], dump["timeScale"], scene)); sys.exit(1)
m = dump["manager"]
names = ["PlayerGold", "Ladders", "PlayerEnergy", "BackpackCapacity", "Bank"]
if [m[k] for k in names] != list(counters[:5]):
    print("FAIL counters %s, saved %s" % ([m[k] for k in names], counters[:5])); sys.exit(1)
objs = {o["name"]: o for o in dump["objects"]}
level = objs["GameplayManager"]["components"]["GameplayManager"]
if level["czasPlanszaSek"] != struct.unpack("<f", struct.pack("<f", time_left))[0]:
    print("FAIL time left %s, saved %s" % (level["czasPlanszaSek"], time_left)); sys.exit(1)
if [round(v, 4) for v in objs["Miner"]["position"]] != [round(v, 4) for v in miner]:
    print("FAIL miner at %s, saved %s" % (objs["Miner"]["position"], miner)); sys.exit(1)
if not objs["PauseWindow"]["active"]:
    print("FAIL the continued mine is not paused"); sys.exit(1)
print("resumed %d" % mine)
EOF
}

lane() {
    local id=$1 count=$2 data="$work/lane$1" seed=$((1000 * $1)) failures=0 resumed=0 none=0
    mkdir -p "$data"
    for ((k = 0; k < count; k++)); do
        seed=$((seed + 1))
        "$exe" --autoplay --headless --no-render --seed "$seed" --data-dir "$data" >/dev/null 2>&1 &
        local pid=$!
        # A random moment: 0.05 to 2.5 s of the bot's play.
        sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", 0.05 + 2.45 * r / 32767 }')"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        local verdict dump="$work/dump$id" err="$work/err$id"
        if sqlite3 "$data/prefs.db" "SELECT count(*) FROM records WHERE name = 'mine'" 2>/dev/null | grep -q '^1$'; then
            "$exe" --headless --no-render --data-dir "$data" --script "$work/continue.txt" >"$dump" 2>"$err" ||
                echo "exit $?" >>"$err"
        fi
        verdict=$(check "$data/prefs.db" "$dump" "$err" "$work/progress$id" || true)
        case "$verdict" in
            resumed*) resumed=$((resumed + 1)) ;;
            none) none=$((none + 1)) ;;
            *)
                failures=$((failures + 1))
                echo "lane $id kill $k: $verdict" >&2
                ;;
        esac
        rm -f "$dump" "$err"
    done
    echo "lane $id: $count kills, $resumed continued a saved mine, $none had no mine saved, $failures failures"
}

per=$(((kills + lanes - 1) / lanes))
for ((l = 1; l <= lanes; l++)); do
    lane "$l" "$per" >"$work/result$l" &
done
wait
cat "$work"/result*
awk '{ k += $3; r += $5; n += $10; f += $15 } END { printf "total: %d kills, %d continued, %d without a saved mine, %d failures\n", k, r, n, f; exit f > 0 }' "$work"/result*
