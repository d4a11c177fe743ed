#!/usr/bin/env bash
# The real window on a virtual X server: the program starts, its window appears with its caption
# and its client area where it asks for it, board 1 is chosen by keys and the screen shows board
# 1 as it starts (every piece in its region's colour or white, the palette boxes in theirs);
# Game > Exit ends it.
# Usage: smoke_x11.sh <program> <plan program> [folder for the screenshots, ./smoke_x11_shots by default]
set -u

prog=${1:?program}
H_PLAN=${2:?plan program}
shots=${3:-}

. "$(dirname "$0")/../support/harness.sh"
harness_need Xvfb xdotool xwininfo import convert
# Screenshots stay where the test was run; resolved before the harness changes HOME.
[ -n "$shots" ] || shots=$PWD/smoke_x11_shots
harness_begin
start_xvfb 1600x1000
mkdir -p "$shots"
export QT_QPA_PLATFORM=xcb

start_game "$prog"
[ "$(xdotool getwindowname "$H_GAME_WIN")" = "Pigmora" ] || harness_fail "caption is not Pigmora"
expect_own_place
wait_painted
screenshot "$shots/title.png"

send_keys "$H_GAME_WIN" alt+g b 1
wait_board 1
screenshot "$shots/board.png"

read -r cx cy _ < <(layout_of client)
read -r ix iy _ < <(layout_of inner)
status=0
# check <shot> <what> <expected R,G,B> <client x> <client y>...: each pixel shows the colour.
check() {
    local shot=$1 what=$2 want=$3 got k=0
    shift 3
    local -a points=("$@") screen=()
    while [ $# -ge 2 ]; do screen+=($((cx + $1)) $((cy + $2))); shift 2; done
    while read -r got; do
        [ "$got" = "$want" ] ||
            { echo "FAIL: $what at ${points[k]},${points[k + 1]} shows $got, expected $want"; status=1; }
        k=$((k + 2))
    done < <(rgb_at "$shot" "${screen[@]}")
}

# Every piece of board 1 at its click point, in its starting colour.
while read -r x y want colour name _; do
    check "$shots/board.png" "$name ($colour)" "$want" "$x" "$y"
done < <("$H_PLAN" pieces 1)
# The board's inner area starts at its corner: region A's yellow there, not outside it.
yellow=$(rgb_at "$shots/board.png" $((cx + ix)) $((cy + iy)))
[ "$("$H_PLAN" pieces 1 | awk '$5 == "pctA" {print $3}')" = "$yellow" ] ||
    { echo "FAIL: region A is not at the inner corner of the board ($yellow)"; status=1; }
[ "$(rgb_at "$shots/board.png" $((cx + ix - 1)) $((cy + iy - 1)))" != "$yellow" ] ||
    { echo "FAIL: the board's inner area does not start at $ix,$iy in the client area"; status=1; }
for colour in Red Blue Yellow Green; do
    read -r x y want < <(layout_of "palette_$colour")
    check "$shots/board.png" "the $colour palette box" "$want" "$x" "$y"
done
# The title picture covers the strip (it is blue where the blue box would be).
read -r x y want < <(layout_of palette_Red)
[ "$(rgb_at "$shots/title.png" $((cx + x)) $((cy + y)))" != "$want" ] ||
    { echo "FAIL: the palette shows through the title picture"; status=1; }

# Game > Exit ends the program.
send_keys "$H_GAME_WIN" alt+g x
expect_game_exit 0 "Game > Exit"

[ "$status" = 0 ] && echo "screenshots in $shots"
exit "$status"
