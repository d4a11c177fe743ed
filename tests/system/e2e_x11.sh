#!/usr/bin/env bash
# Whole games in the built program on a virtual X server, driven from outside as a player would:
# a board chosen by keys, spaces coloured by mouse clicks at their screen places, a win and a loss
# with their dialogs found by caption in the window list, Alt+Y back to the title view, and at
# last Alt+N, after which the process ends with exit code 0. A screenshot of each dialog is kept.
# Usage: e2e_x11.sh <program> <click-list helper> [folder for the screenshots]
set -u

prog=${1:?program}
clicks=${2:?click-list helper}
shots=${3:-}

for tool in Xvfb xdotool import convert compare; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (needs xvfb, xdotool and imagemagick)"
        exit 77
    fi
done

[ -n "$shots" ] || shots=$(mktemp -d)
mkdir -p "$shots"
rm -f "$shots"/*.png

fail() { echo "FAIL: $*"; exit 1; }

# A display of its own: the server picks a free number and writes it out once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$shots/display" 2>"$shots/xvfb.log" &
xvfb=$!
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$shots/display" ] && break
    sleep 0.1
done
[ -s "$shots/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$shots/display")"

export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR

# The main window's client area stands at 50,47 on the screen.
cx=50 cy=47

"$prog" &
pid=$!

win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pigmora$' | head -n 1)
[ -n "$win" ] || fail "no window with the caption Pigmora appeared"
sleep 0.5

shot() { import -window root "$shots/$1.png" || fail "no screenshot $1"; }
client() {  # shot -> its client area alone
    convert "$shots/$1.png" -crop "644x371+$cx+$cy" +repage "$shots/$1-client.png"
}
rgb_at() {  # shot x y -> R,G,B of that screen pixel
    local p="p{$2,$3}"
    convert "$shots/$1.png" -format "%[fx:round(255*$p.r)],%[fx:round(255*$p.g)],%[fx:round(255*$p.b)]" info:
}
differing() {  # number of pixels in which two client areas differ
    compare -metric AE "$shots/$1-client.png" "$shots/$2-client.png" null: 2>&1 | cut -d' ' -f1
}
keys() {  # keys for the window: focus it first, there is no window manager to do it
    xdotool windowfocus --sync "$1"
    xdotool key --delay 150 "${@:2}"
}
play() {  # clicks from the helper's list, at their screen places
    local list x y what name
    local -a chain=()
    list=$("$clicks" "$@") && [ -n "$list" ] || fail "no click list for $*"
    while read -r x y what name; do
        chain+=(mousemove $((cx + x)) $((cy + y)) click --delay 20 1 sleep 0.03)
    done <<<"$list"
    xdotool "${chain[@]}"
}
dialog() {  # caption -> the window id once it is in the window list
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
    [ -n "$id" ] || fail "no dialog with the caption \"$1\""
    [ "$(xdotool getwindowname "$id")" = "$1" ] || fail "caption is not \"$1\""
    echo "$id"
}
gone() {  # window id -> waits until it is no longer shown
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the dialog \"$2\" stayed open ($1)"
}
cyan=128,255,255

shot title
client title

# A win on board 2, chosen by keys, played by mouse.
keys "$win" alt+g b 2
sleep 0.5
shot board
client board
[ "$(differing title board)" -gt 1000 ] || fail "board 2 did not replace the title picture"
play win 2
wdlg=$(dialog "Congratulations - You're A Winner!")
sleep 0.5
shot win
# The win dialog at 176,101 over the board, cyan; behind it the score reads 55 (two digits).
[ "$(rgb_at win $((176 + 4)) $((101 + 4)))" = "$cyan" ] || fail "no cyan win dialog at 176,101"
client win
[ "$(differing board win)" -gt 20000 ] || fail "the board behind the win dialog is not coloured"
keys "$wdlg" alt+y
gone "$wdlg" "Congratulations - You're A Winner!"
sleep 0.5
shot after-win
client after-win
[ "$(differing title after-win)" = 0 ] || fail "the title view is not back after the win"

# A loss on board 1: region A is yellow, pct4 red, pct11 blue, pct20 green; pct12 is blocked.
keys "$win" alt+g b 1
sleep 0.5
play lose
ldlg=$(dialog "Sorry, You Lose!")
sleep 0.5
shot lose
[ "$(rgb_at lose $((489 + 4)) $((199 + 60)))" = "$cyan" ] || fail "no cyan lose dialog at 489,199"
keys "$ldlg" alt+y
gone "$ldlg" "Sorry, You Lose!"
sleep 0.5
shot after-lose
client after-lose
[ "$(differing title after-lose)" = 0 ] || fail "the title view is not back after the loss"

# Once more, and out of the program by Alt+N.
keys "$win" alt+g b 1
sleep 0.5
play lose
ldlg=$(dialog "Sorry, You Lose!")
sleep 0.3
shot lose-again
keys "$ldlg" alt+n
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Alt+N did not end the program"
wait "$pid"
code=$?
pid=
[ "$code" = 0 ] || fail "the program ended with exit code $code"

echo "screenshots in $shots"
exit 0
