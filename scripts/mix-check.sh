#!/usr/bin/env bash
# Checks the sound mix: plays a scripted minute of the game (the title scene's music, then mine 1 with
# digs, gold, button presses, a pause, a sale at the bank and a purchase at the shop) in a window under
# Xvfb at the pace of the clock, with SDL's disk audio driver writing the mixer's output to a file, and
# reports its peak and RMS in dBFS, the loudest second, the music alone, and how many samples clipped.
# Needs Xvfb (Debian package xvfb) and a build (./scripts/build.sh release). Usage: mix-check.sh [RAW]
# (RAW: keep the rendered 44.1 kHz stereo 16-bit output there).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=mix-check
. scripts/xvfb-run-setup.sh

cat > "$work/game.txt" <<'SCRIPT'
# the title scene with its music, then mine 1 from the level select
frames 2
wait 2
press StartButton
wait 1
press Mine1Button
frames 2
press HelpPage1Next
press HelpPage2Next
press HelpPage3Next
press HelpPage4Next
press HelpPage5Close
press MineCard
wait 1
# dig down, sideways to the 3-unit gold, then down through the fog
tap-cell 2 15
wait 3
tap-cell 5 15
wait 9
tap-cell 5 11
wait 12
# pause in the middle of a dig, and go on
tap-cell 6 11
wait 1
press PauseButton
wait 1
press ContinueButton
wait 3
# back up the shaft to the surface first: from down there the bank stands under the top bar, where a
# press on it would land on the bar
tap-cell 5 15
wait 6
# sell the gold, buy ladders
press Bank
wait 7
press BankWindowBackButton
wait 1
press Shop
wait 5
press ShopItemLadder
wait 0.5
press ShopLadderBuyCoins
wait 1
press ShopBackButton
wait 0.5
press ShopExitButton
wait 1
# down the shaft again and dig on
tap-cell 6 12
wait 6
tap-cell 4 14
wait 6
SCRIPT

raw=${1:-$work/mix.raw}
DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" SDL_RENDER_DRIVER=software \
    "$bin" --seed 3 --data-dir "$work/data" --script "$work/game.txt" >/dev/null

# The mixer's output: 44100 Hz, 2 channels, signed 16-bit little-endian samples.
od -An -v -t d2 -w2 "$raw" | awk -v rate=44100 '
function db(v) { return v > 0 ? sprintf("%.1f", 20 * log(v / 32768) / log(10)) : "-inf" }
{
    s = $1 + 0; a = s < 0 ? -s : s
    if (!started && a > 64) { started = 1; first = n }  # the first sound: the title music starts
    n++
    if (!started) next
    if (a > peak) peak = a
    if (a >= 32767) clipped++
    sum += s * s; count++
    t = (n - first) / (2 * rate)
    sec = int(t); secsum[sec] += s * s; seccount[sec]++
    if (t >= 0.2 && t < 1.8) { music += s * s; musiccount++ }  # before the first press: music alone
}
END {
    if (!count) { print "mix-check: the output is silent"; exit 1 }
    loud = 0
    for (k in secsum) if (secsum[k] / seccount[k] > loud) { loud = secsum[k] / seccount[k]; loudsec = k }
    printf "length %.1f s after the first sound\n", count / (2 * rate)
    printf "peak %s dBFS (%d of 32768), clipped samples %d\n", db(peak), peak, clipped + 0
    printf "RMS %s dBFS over the whole run\n", db(sqrt(sum / count))
    printf "loudest second %d: RMS %s dBFS\n", loudsec, db(sqrt(loud))
    if (musiccount) printf "music alone (title scene): RMS %s dBFS\n", db(sqrt(music / musiccount))
}'
