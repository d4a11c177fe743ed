#!/usr/bin/env bash
# Whole games in the built program on a virtual X server, driven from outside as a player would:
# a board chosen by keys, spaces coloured by mouse clicks at their screen places, a win and a loss
# with their dialogs found by caption in the window list, Alt+Y back to the title view, and at
# last Alt+N, after which the process ends with exit code 0. A screenshot of each dialog is kept.
# Usage: e2e_x11.sh <program> <plan program> [folder for the screenshots]
set -u

prog=${1:?program}
H_PLAN=${2:?plan program}
shots=${3:-}

. "$(dirname "$0")/../support/harness.sh"
harness_need Xvfb xdotool xwininfo import convert compare
harness_begin
[ -n "$shots" ] || shots=$H_TMP/shots
mkdir -p "$shots"
rm -f "$shots"/*.png
start_xvfb 1024x768
export QT_QPA_PLATFORM=xcb

start_game "$prog"
expect_own_place
read -r cx cy cw ch < <(layout_of client)
wait_painted

shot() { screenshot "$shots/$1.png"; }
client() {  # shot -> its client area alone
    convert "$shots/$1.png" -crop "${cw}x${ch}+$cx+$cy" +repage "$shots/$1-client.png"
}
differing() {  # number of pixels in which two client areas differ
    compare -metric AE "$shots/$1-client.png" "$shots/$2-client.png" null: 2>&1 | cut -d' ' -f1
}
# inside <shot> <dialog> <x> <y>: the colour of a point of a dialog's client area on the screen.
inside() {
    local x y
    read -r x y _ < <(layout_of "$2")
    rgb_at "$shots/$1.png" $((cx + x + $3)) $((cy + y + $4))
}
cyan=128,255,255

shot title
client title

choose_board() {  # by keys
    send_keys "$H_GAME_WIN" alt+g b "$1"
    wait_board "$1"
}
# open_dialog <caption> <arguments of "plan clicks">: the clicks played; dlg is the dialog that opens.
open_dialog() {
    local caption=$1
    shift
    play_clicks "$@"
    dlg=$(wait_dialog "$caption") || exit 1
    harness_wait 50 dialog_drawn || harness_fail "the dialog \"$caption\" is not drawn"
}
dialog_drawn() {  # the open dialog's client area is drawn, cyan at its corner
    local place=lose_dialog dx=4 dy=60
    [ "$(xdotool getwindowname "$dlg")" = "Sorry, You Lose!" ] || place=win_dialog dy=4
    shot drawn
    [ "$(inside drawn "$place" "$dx" "$dy")" = "$cyan" ]
}
# back_to_title <caption> <shot>: Alt+Y closes the dialog and the title view is back as it was.
back_to_title() {
    send_keys "$dlg" alt+y
    expect_gone "$1"
    harness_wait 30 title_back "$2" || harness_fail "the title view is not back ($2)"
}
title_back() {  # <shot>
    shot "$1"
    client "$1"
    [ "$(differing title "$1")" = 0 ]
}

# A win on board 2, chosen by keys, played by mouse.
choose_board 2
shot board
client board
[ "$(differing title board)" -gt 1000 ] || harness_fail "board 2 did not replace the title picture"
open_dialog "Congratulations - You're A Winner!" win 2
shot win
# The win dialog at its place over the board, cyan; behind it the score reads 55 (two digits).
[ "$(inside win win_dialog 4 4)" = "$cyan" ] || harness_fail "no cyan win dialog at its place"
client win
[ "$(differing board win)" -gt 20000 ] || harness_fail "the board behind the win dialog is not coloured"
back_to_title "Congratulations - You're A Winner!" after-win

# A loss on board 1: region A is yellow, pct4 red, pct11 blue, pct20 green; pct12 is blocked.
choose_board 1
open_dialog "Sorry, You Lose!" lose
shot lose
[ "$(inside lose lose_dialog 4 60)" = "$cyan" ] || harness_fail "no cyan lose dialog at its place"
back_to_title "Sorry, You Lose!" after-lose

# Once more, and out of the program by Alt+N.
choose_board 1
open_dialog "Sorry, You Lose!" lose
shot lose-again
send_keys "$dlg" alt+n
expect_game_exit 0 "Alt+N"

echo "screenshots in $shots"
exit 0
