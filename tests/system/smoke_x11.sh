#!/usr/bin/env bash
# The real window on a virtual X server: the program starts, its window appears with its caption,
# board 1 is chosen by keys and the screen shows board 1's fixed regions; Game > Exit ends it.
# Usage: smoke_x11.sh <program> [folder for the screenshots, ./smoke_x11_shots by default]
set -u

prog=${1:?program}
shots=${2:-}

. "$(dirname "$0")/../support/harness.sh"
harness_need Xvfb xdotool import convert
# Screenshots stay where the test was run; resolved before the harness changes HOME.
[ -n "$shots" ] || shots=$PWD/smoke_x11_shots
harness_begin
start_xvfb 1600x1000

[ -n "$shots" ] || shots=$PWD/smoke_x11_shots
mkdir -p "$shots"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR

fail() { echo "FAIL: $*"; exit 1; }

"$prog" &
pid=$!
harness_started "$pid"

win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pigmora$' | head -n 1)
[ -n "$win" ] || fail "no window with the caption Pigmora appeared"
[ "$(xdotool getwindowname "$win")" = "Pigmora" ] || fail "caption is not Pigmora"
sleep 1
import -window root "$shots/title.png" || fail "no screenshot"

# Without a window manager the window gets the keyboard only when focused.
xdotool windowfocus --sync "$win"
xdotool key --delay 150 alt+g b 1
sleep 1
import -window root "$shots/board.png" || fail "no screenshot"

# R,G,B of one screen pixel.
rgb_at() {
    convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:
}

# The client area starts at 50,47; the board's inner area at 68,113 on the screen.
status=0
check() {  # shot x y expected what
    local got
    got=$(rgb_at "$1" "$2" "$3")
    if [ "$got" != "$4" ]; then
        echo "FAIL: $5 at $2,$3 shows $got, expected $4"
        status=1
    fi
}
yellow=255,255,0 red=255,0,0 green=0,255,0 blue=0,0,255 white=255,255,255
check "$shots/board.png" $((68 + 8)) $((113 + 60)) $yellow "region A"
check "$shots/board.png" 68 113 $yellow "region A at the inner corner of the board"
[ "$(rgb_at "$shots/board.png" 67 112)" != "$yellow" ] ||
    { echo "FAIL: the board is not at 16,64 in a client area at 50,47"; status=1; }
check "$shots/board.png" $((68 + 260)) $((113 + 24)) $red "region B"
check "$shots/board.png" $((68 + 344)) $((113 + 76)) $green "region C"
check "$shots/board.png" $((68 + 540)) $((113 + 30)) $blue "region D"
check "$shots/board.png" $((68 + 8)) $((113 + 230)) $yellow "region E"
check "$shots/board.png" $((68 + 148)) $((113 + 160)) $red "region F"
check "$shots/board.png" $((68 + 300)) $((113 + 210)) $green "region G"
check "$shots/board.png" $((68 + 530)) $((113 + 280)) $blue "region H"
check "$shots/board.png" $((68 + 116)) $((113 + 100)) $white "space pct13"
check "$shots/board.png" $((50 + 192)) $((47 + 32)) $red "the red palette box"
check "$shots/board.png" $((50 + 408)) $((47 + 32)) $green "the green palette box"
[ "$(rgb_at "$shots/title.png" $((50 + 192)) $((47 + 32)))" != "$red" ] ||
    { echo "FAIL: the palette shows through the title picture"; status=1; }

# Game > Exit ends the program.
xdotool windowfocus --sync "$win"
xdotool key --delay 150 alt+g x
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: Game > Exit did not end the program"
    status=1
else
    wait "$pid" || { echo "FAIL: the program exited with an error"; status=1; }
fi

[ "$status" = 0 ] && echo "screenshots in $shots"
exit "$status"
