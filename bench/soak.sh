#!/usr/bin/env bash
# A long session on the Release build: about 100,000 X input events (key presses and releases,
# button presses and releases, pointer motions) sent by xdotool on a virtual X server of our own,
# in rounds of Game menu openings, boards chosen, games lost and games won with their dialogs
# answered by Alt+Y. It prints the resident memory (VmRSS) after a warm-up and at the end, then
# the CPU the program uses once the input has stopped.
#
# Qt's pixmap cache may fill up to its bound (10 MB by default) in such a session: what the
# toolkit draws once and keeps. Anything beyond that is growth of the program's own.
#
# Usage: bench/soak.sh <build folder> [events, 100000 by default] [warm-up events, 10000]
set -euo pipefail

build=${1:?usage: soak.sh <build folder> [events] [warm-up events]}
events=${2:-100000}
warmup=${3:-10000}
game=$build/app/pigmora
H_PLAN=$build/tests/plan
for f in "$game" "$H_PLAN"; do
    [ -x "$f" ] || { echo "missing $f: build the program and the tests first" >&2; exit 2; }
done
. "$(dirname "$0")/../tests/support/harness.sh"
harness_need Xvfb xdotool xwininfo
harness_begin
tmp=$H_TMP
start_xvfb 1024x768
export QT_QPA_PLATFORM=xcb

start_game "$game"
pid=$H_GAME_PID win=$H_GAME_WIN

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }

sent=0 openings=0 lost=0 won=0
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; }
# Game menu opened and closed: Alt+G (4 events), Escape twice (4).
menu() {
    local -a chain=()
    for _ in $(seq "$1"); do chain+=(key --delay 2 alt+g Escape Escape); done
    focus "$win"
    xdotool "${chain[@]}"
    sent=$((sent + 8 * $1))
    openings=$((openings + $1))
}
board() {  # Alt+G, B, the number: 8 events
    focus "$win"
    xdotool key --delay 20 alt+g b "$1"
    sent=$((sent + 8))
    openings=$((openings + 1))
}
play() {  # the plan's clicks at their screen places: a motion and a click each, at full pace
    H_CLICK_DELAY=1 H_CLICK_PAUSE=0 play_clicks "$@"
    sent=$((sent + 3 * H_CLICKS))
}
answer() {  # caption: waits for the dialog and accepts it with Alt+Y
    local id
    id=$(wait_window "$1") || return 1
    focus "$id"
    xdotool key alt+y
    sent=$((sent + 4))
    wait_window_gone "$1" || true
}

round=0 warm_rss= warm_at=
while [ "$sent" -lt "$events" ]; do
    round=$((round + 1))
    menu 50
    board 1
    play lose
    answer "Sorry, You Lose!" && lost=$((lost + 1))
    n=$((round % 7 + 1))
    board "$n"
    play win "$n"
    answer "Congratulations - You're A Winner!" && won=$((won + 1))
    if [ -z "$warm_rss" ] && [ "$sent" -ge "$warmup" ]; then
        sleep 1  # the game idle a moment, nothing to wait for, before its memory is read
        warm_rss=$(rss) warm_at=$sent warm_openings=$openings warm_lost=$lost warm_won=$won
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the game ended during the soak" >&2; cat "$tmp/game.log" >&2; exit 1; }
done
# Idle: no input for 2 s (nothing to wait for), then the memory read and 10 s of CPU counted.
sleep 2
end_rss=$(rss)

hz=$(getconf CLK_TCK)
t0=$(cpu_ticks)
sleep 10
t1=$(cpu_ticks)

echo "Soak under Xvfb: $sent X input events in $round rounds; $openings Game menu openings,"
echo "$lost games lost and $won won, all through the real window."
printf '  RSS after the warm-up (%d events, %d openings, %d lost, %d won): %8d kB\n' \
    "$warm_at" "$warm_openings" "$warm_lost" "$warm_won" "$warm_rss"
printf '  RSS at the end:                                                   %8d kB\n' "$end_rss"
awk -v a="$warm_rss" -v b="$end_rss" -v o=$((openings - warm_openings)) \
    -v g=$((lost + won - warm_lost - warm_won)) 'BEGIN {
    printf "  growth after the warm-up: %+d kB over %d openings and %d games\n", b - a, o, g }'
awk -v t=$((t1 - t0)) -v hz="$hz" 'BEGIN {
    printf "  CPU once the input has stopped: %.2f%% of one core (%d ticks in 10 s)\n", 100 * t / hz / 10, t }'
if [ -s "$tmp/game.log" ]; then
    echo "  the game said:"
    sort "$tmp/game.log" | uniq -c | sort -rn | head -n 5
fi
