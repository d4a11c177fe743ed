#!/usr/bin/env bash
# The end-of-game dialogs under a desktop's window manager (openbox, mutter or KWin) on a virtual
# X server and session bus of the test's own, as a player meets them (the keys go to whatever
# window the manager has focused):
#  - the lose and win dialogs, opened by real clicks: a caption bar (_NET_FRAME_EXTENTS) showing
#    the whole caption (its text, as the manager draws it on a wide window of the same kind, found
#    in a screenshot of the dialog's frame; under mutter 44 and later, whose frames would cut the
#    win dialog's caption short, no frame and the game's own bar, pixel for pixel, above the
#    client area), no minimise, maximise or close offered
#    (_NET_WM_ALLOWED_ACTIONS; openbox keeps a close on every window), modal, the keyboard in
#    it, and its place over the board of a main window that was moved;
#  - a click on the board: the keyboard stays in the dialog, Alt+Y answers, the title view is back;
#  - the main window minimised: it stays so; then activated as a task bar does: both shown
#    (WM_STATE, _NET_WM_STATE), the dialog active; Alt+Y answers;
#  - the main window minimised, then the dialog answered: the main window shown and normal;
#  - the dialog minimised: both shown, the dialog active, Alt+Y answers;
#  - Alt+G while the main window has the X focus, then the manager's close (WM_DELETE_WINDOW): the
#    game goes on and Alt+G opens the Game menu; Alt+N ends the program with exit code 0.
# Usage: dialogs_wm.sh <openbox|mutter|kwin> <program> <plan program> <x_window program>
#                      <caption_bar_picture> [folder for the screenshots]
set -u

wm=${1:?window manager}
prog=${2:?program}
H_PLAN=${3:?plan program}
x_window=${4:?x_window program}
bar_pictures=${5:?caption_bar_picture}
shots=${6:-$PWD/dialogs_$wm}
here=$(cd "$(dirname "$0")" && pwd)

. "$(dirname "$0")/../support/harness.sh"
case $wm in
openbox) wm_program=openbox ;;
mutter) wm_program=mutter ;;
kwin) wm_program=kwin_x11 ;;
*) harness_fail "unknown window manager $wm" ;;
esac
harness_need Xvfb dbus-daemon xdotool xprop xwininfo import convert compare "$wm_program"
harness_begin
mkdir -p "$shots"
start_xvfb_desktop 1024x768
start_session_bus_bare
"start_$wm"
export QT_QPA_PLATFORM=xcb
py=$(harness_python)

# Where the game draws its own caption bar: mutter from 44 on, which names its version on its
# check window.
own_bar=
if [ "$wm" = mutter ]; then
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*# //p')
    version=$(xprop -id "$check" _MUTTER_VERSION | sed -n 's/.*= "\([0-9]*\).*/\1/p')
    [ "${version:-0}" -ge 44 ] && own_bar=1
    echo "mutter ${version:-of unknown version}: $([ -n "$own_bar" ] && echo "the game's own caption bar" || echo "mutter's frame")"
fi
mkdir -p "$H_TMP/pictures"
QT_QPA_PLATFORM=offscreen "$bar_pictures" "$H_TMP/pictures" || harness_fail "caption_bar_picture"
# How far the dialogs' client areas lie below their windows' tops.
client_top=0
[ -z "$own_bar" ] || client_top=$(identify -format %h "$H_TMP/pictures/lose-active.ppm")

fail() { harness_fail "$wm: $*"; }
ok() { echo "ok   $wm: $*"; }

pid= win=
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: *//p'; }
net_state() { xprop -id "$1" _NET_WM_STATE; }
viewable() { xwininfo -id "$1" | grep -q IsViewable; }
managed() { [ "$(wm_state "$1")" = Normal ] && viewable "$1"; }
# Windows are found by caption among the program's own (_NET_WM_PID): mutter 48 frames each
# window in one of its own, of the same caption.
launch() {
    "$prog" >>"$H_TMP/game.log" 2>&1 &
    pid=$!
    harness_started "$pid"
    win=$(wait_window Pigmora 30 "$pid") || fail "no window with the caption Pigmora appeared"
    H_GAME_WIN=$win  # the main window of the harness's client_origin and play_clicks
    harness_wait 50 managed "$win" || fail "the manager did not take the main window"
    wait_painted
}
abs() {  # window -> "x y" of its client area's top-left corner on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}
active() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }
is_active() { [ "$(active)" = "$(printf '%d' "$1")" ]; }
focus_on_active() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(active)" ]; }
keys() {  # to whatever window the manager has focused, once the window it made active has it
    harness_wait 30 focus_on_active
    xdotool key --delay 150 "$@"
}
activate() {  # <window> [the window that ends up active]: as a task bar or window list does
    xdotool windowactivate "$1" 2>/dev/null  # (_NET_ACTIVE_WINDOW, source 2)
    harness_wait 50 is_active "${2:-$1}"
}
start_board() {
    activate "$win"
    keys alt+g b "$1"
    wait_board "$1"
}
dlg=
dialog() {  # <caption>: sets dlg to the dialog's window, once the manager gave it the keyboard
    dlg=$(wait_window "$1" 10 "$pid") || fail "no dialog with the caption \"$1\""
    harness_wait 50 is_active "$dlg"
}
open_now() { xdotool search --onlyvisible --all --pid "$pid" --name "^$1\$" >/dev/null 2>&1; }
closed() { ! open_now "$1"; }
gone() { harness_wait 50 closed "$1" || fail "the dialog \"$1\" stayed open"; }
lose_dialog() { start_board 1; play_clicks lose; dialog "Sorry, You Lose!"; lose=$dlg; }
shown_now() { managed "$1" && ! net_state "$1" | grep -q _NET_WM_STATE_HIDDEN; }
shown() {  # <window> <what>: mapped, WM_STATE Normal, not hidden
    [ "$(wm_state "$1")" = Normal ] || fail "$2 is $(wm_state "$1")"
    ! net_state "$1" | grep -q _NET_WM_STATE_HIDDEN || fail "$2 is hidden: $(net_state "$1")"
    viewable "$1" || fail "$2 is not viewable"
}
has_keyboard() {  # <dialog> <when>
    is_active "$1" || fail "$2: the active window is $(active), not the dialog $1"
}

# The client area as the player sees it, for comparing views.
client_shot() {
    local cx cy cw ch
    read -r cx cy <<<"$(client_origin)"
    read -r _ _ cw ch < <(layout_of client)
    import -window root -crop "${cw}x$ch+$cx+$cy" +repage "$shots/$1.png"
}
# steady_shot <name>: the client area's shot as it was 0.1 s before; a compositing manager draws
# the screen a little after the windows moved.
steady_shot() {
    cp "$shots/$1.png" "$H_TMP/previous.png" 2>/dev/null || true
    client_shot "$1"
    [ "$(compare -metric AE "$shots/$1.png" "$H_TMP/previous.png" null: 2>&1)" = 0 ]
}
same_as_title() {  # <when>
    client_shot "after-$1"
    [ "$(compare -metric AE "$shots/title.png" "$shots/after-$1.png" null: 2>&1)" = 0 ]
}
title_view() {  # <when>
    harness_wait 30 same_as_title "$1" || fail "$1: the title view is not back"
}

# frame <window> -> "left right top bottom" of the frame the manager drew around it
frame() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,/ /gp'; }
caption_strip() {  # <window> <file>: the frame above the client area, as on the screen
    local left right top bottom x y width
    read -r left right top bottom <<<"$(frame "$1")"
    read -r x y <<<"$(abs "$1")"
    width=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
    import -window root -crop "$((width + left + right))x$top+$((x - left))+$((y - top))" +repage "$2"
}
# The caption's text as the manager draws it on a wide window of the dialog's kind, active: what
# differs between that window with the caption and with a blank one. Made while no dialog is open:
# KWin numbers a second window of the same caption.
framed() { managed "$1" && [ -n "$(frame "$1" | tr -d ' 0')" ]; }
# strip_drawn <window> <file> [a file it differs from]: the caption strip, made into file, is drawn
# (more than one colour) and as it was 0.1 s before, when the manager has finished drawing it.
strip_drawn() {
    caption_strip "$1" "$H_TMP/strip-now.png"
    [ "$(identify -format %k "$H_TMP/strip-now.png")" -gt 1 ] || return 1
    [ -z "${3:-}" ] || [ "$(compare -metric AE "$H_TMP/strip-now.png" "$3" null: 2>&1 | cut -d' ' -f1)" != 0 ] ||
        return 1
    [ -e "$2" ] && [ "$(compare -metric AE "$H_TMP/strip-now.png" "$2" null: 2>&1 | cut -d' ' -f1)" = 0 ] && return 0
    mv "$H_TMP/strip-now.png" "$2"
    return 1
}
caption_text() {  # <caption> <file>
    local ref box id
    : >"$H_TMP/caption.id"
    "$x_window" caption "$1" 700 100 560 >"$H_TMP/caption.id" &
    ref=$!
    harness_wait 50 test -s "$H_TMP/caption.id" || fail "no window of the dialog's kind"
    id=$(head -n 1 "$H_TMP/caption.id")
    harness_wait 50 framed "$id" || fail "the manager did not frame the window of the dialog's kind"
    activate "$id"
    # The caption, then a blank one, then the caption again: the last two are drawn as the
    # window stands active, after whatever the manager drew while it activated the window.
    rm -f "$H_TMP/first.png" "$H_TMP/titled.png" "$H_TMP/blank.png"
    harness_wait 50 strip_drawn "$id" "$H_TMP/first.png" || fail "the manager did not draw the caption"
    xdotool set_window --name " " "$id"
    harness_wait 50 strip_drawn "$id" "$H_TMP/blank.png" "$H_TMP/first.png" ||
        fail "the manager did not draw the blank caption"
    xdotool set_window --name "$1" "$id"
    harness_wait 50 strip_drawn "$id" "$H_TMP/titled.png" "$H_TMP/blank.png" ||
        fail "the manager did not draw the caption again"
    kill "$ref"
    wait "$ref" 2>/dev/null
    box=$(compare -fuzz 20% "$H_TMP/titled.png" "$H_TMP/blank.png" -compose src -highlight-color white \
          -lowlight-color black png:- 2>/dev/null | convert - -format '%@' info:)
    convert "$H_TMP/titled.png" -crop "$box" +repage "$2"
}

# placed <id> <layout place> [height of the game's own caption bar]: the dialog's client area
# stands at its place over the main window's client area.
placed() {
    local dx dy x y cx cy
    read -r dx dy _ < <(layout_of "$2")
    read -r x y <<<"$(abs "$1")"
    read -r cx cy <<<"$(client_origin)"
    [ "$((x - cx)) $((y + ${3:-0} - cy))" = "$dx $dy" ]
}
# shows_caption <id> <name>: the manager's caption strip holds the caption's text (found: how many
# of its pixels differ).
shows_caption() {
    local size
    caption_strip "$1" "$shots/$2-caption.png"
    size=$(convert "$shots/$2-caption-expected.png" -format '%[fx:w*h]' info:)
    found=$(compare -metric AE -fuzz 25% -dissimilarity-threshold 1 -subimage-search \
            "$shots/$2-caption.png" "$shots/$2-caption-expected.png" null: 2>&1 | awk '{print $1}')
    found="$found of $size"
    [[ $found =~ ^[0-9]+ ]] && [ "${found%%[. ]*}" -le "$((size / 50))" ]
}

# check_dialog <id> <caption> <layout place> <name>: what the manager offers, the caption and the place
check_dialog() {
    local id=$1 caption=$2 place=$3 name=$4 actions left right top bottom found
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    echo "$wm $name: $actions"
    grep -q _NET_WM_ACTION_MOVE <<<"$actions" || fail "$name: not managed: $actions"
    for no in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT FULLSCREEN RESIZE; do
        ! grep -q "_NET_WM_ACTION_$no" <<<"$actions" || fail "$name: the manager offers $no"
    done
    if [ "$wm" != openbox ]; then
        ! grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "$name: the manager offers a close"
    fi
    net_state "$id" | grep -q _NET_WM_STATE_MODAL || fail "$name: not modal: $(net_state "$id")"
    has_keyboard "$id" "$name opened"

    if [ -n "$own_bar" ]; then
        own_caption_bar "$id" "$name" "$place"
        return
    fi
    read -r left right top bottom <<<"$(frame "$id")"
    [ "${top:-0}" -gt "$((left + 8))" ] || fail "$name: no caption bar (frame $(frame "$id"))"
    harness_wait 30 shows_caption "$id" "$name" ||
        fail "$name: the caption bar does not show the whole caption \"$caption\" ($found pixels differ; see $shots)"
    harness_wait 30 placed "$id" "$place" ||
        fail "$name: at $(abs "$id") with the main window's client area at $(client_origin)"
    ok "$name: caption bar with the whole caption, no minimise, maximise or close, modal, placed"
}

# own_caption_bar <id> <win|lose> <layout place>: no frame of the manager's; the window is the
# game's caption bar, active, pixel for pixel, above the client area, which stands at its place.
own_bar_drawn() {  # <id> <name> <bar height>
    local x y width
    read -r x y <<<"$(abs "$1")"
    width=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
    import -window root -crop "${width}x$3+$x+$y" +repage -depth 8 "$shots/$2-caption.ppm"
    [ "$("$py" "$here/../support/find_picture.py" "$shots/$2-caption.ppm" \
          "$H_TMP/pictures/$2-active.ppm")" = "$H_TMP/pictures/$2-active.ppm 0 0" ]
}
own_caption_bar() {
    local id=$1 name=$2 place=$3 bar x y width height
    [ -z "$(frame "$id" | tr -d ' 0')" ] || fail "$name: the manager framed it ($(frame "$id"))"
    bar=$(identify -format %h "$H_TMP/pictures/$name-active.ppm")
    harness_wait 30 own_bar_drawn "$id" "$name" "$bar" ||
        fail "$name: the window's top is not the game's active caption bar (see $shots/$name-caption.ppm)"
    harness_wait 30 placed "$id" "$place" "$bar" ||
        fail "$name: its window at $(abs "$id") with the main window's client area at $(client_origin)"
    read -r x y <<<"$(abs "$id")"
    width=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    height=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    # Dragged by its bar, it moves as far as the pointer did (the pauses pace the drag).
    xdotool mousemove $((x + 40)) $((y + bar / 2)) mousedown 1 sleep 0.2 \
        mousemove $((x + 60)) $((y + bar / 2 + 10)) sleep 0.2 mousemove $((x + 80)) $((y + bar / 2 + 30)) \
        sleep 0.2 mouseup 1
    at() { [ "$(abs "$1")" = "$2" ]; }
    harness_wait 20 at "$id" "$((x + 40)) $((y + 30))" ||
        fail "$name: dragged by 40,30 from $x,$y, it is at $(abs "$id")"
    ok "$name: the game's caption bar with the whole caption (${width}x$bar over ${width}x$((height - bar))), no frame, no minimise, maximise or close, modal, placed, moved by a drag"
}

launch
# Somewhere else than its own place: the dialogs keep their place over the board.
first=$(abs "$win")
moved() { [ "$(abs "$win")" != "$first" ]; }
xdotool windowmove "$win" 130 90  # no --sync: a manager may put it a little elsewhere
harness_wait 50 moved || fail "the main window was not moved"
activate "$win"
wait_painted
harness_wait 50 steady_shot title || fail "the title view does not settle"
if [ -z "$own_bar" ]; then
    caption_text "Sorry, You Lose!" "$shots/lose-caption-expected.png"
    caption_text "Congratulations - You're A Winner!" "$shots/win-caption-expected.png"
fi
activate "$win"

lose_dialog
check_dialog "$lose" "Sorry, You Lose!" lose_dialog lose

read -r cx cy <<<"$(client_origin)"
xdotool mousemove $((cx + 300)) $((cy + 200)) click 1
sleep 1  # nothing happens: the keyboard stays in the dialog, or comes straight back to it
has_keyboard "$lose" "after a click on the board"
keys alt+y
gone "Sorry, You Lose!"
title_view "a click on the board and Alt+Y"
ok "a click on the board, then Alt+Y: back to the title view"

lose_dialog
xdotool windowminimize "$win"
sleep 1  # what the manager and the game make of the minimise has settled; it is told, not checked
echo "$wm: main window minimised: WM_STATE $(wm_state "$win"), the dialog $(wm_state "$lose")"
# The game minimised as a whole stays so, the dialog with it where the manager took it along.
[ "$(wm_state "$win")" = Iconic ] || fail "the main window came back by itself after a minimise"
activate "$win" "$lose"  # the dialog ends up active
shown "$win" "the main window activated after a minimise"
shown "$lose" "the dialog after the main window was activated again"
has_keyboard "$lose" "the main window activated after a minimise"
keys alt+y
gone "Sorry, You Lose!"
shown "$win" "the main window after Alt+Y"
title_view "the main window minimised and activated"
ok "the main window minimised and activated again: the dialog in front with the keyboard"

lose_dialog
xdotool windowminimize "$win"
sleep 1  # as above: what stays after the minimise decides how the dialog is answered
# mutter keeps a minimised window mapped: its WM_STATE tells.
if [ "$(wm_state "$lose")" != Iconic ] && xwininfo -id "$lose" | grep -q IsViewable; then
    read -r x y <<<"$(abs "$lose")"
    xdotool mousemove $((x + 44)) $((y + client_top + 112)) click 1  # on "&Yes, OK"
else
    # The manager took the dialog along (mutter): the game comes back by its main window, as a
    # task bar brings it, and the dialog is answered there.
    activate "$win" "$lose"
    keys alt+y
fi
gone "Sorry, You Lose!"
harness_wait 30 shown_now "$win"
shown "$win" "the main window after Yes while it was minimised"
title_view "Yes with the main window minimised"
ok "Yes with the main window minimised: the main window shown and normal"

lose_dialog
xdotool windowminimize "$lose"
sleep 1  # nothing happens, as far as the player sees: the dialog comes straight back
shown "$win" "the main window after a minimise request to the dialog"
shown "$lose" "the dialog after a minimise request"
has_keyboard "$lose" "the dialog minimised"
keys alt+y
gone "Sorry, You Lose!"
ok "the dialog minimised: both windows shown, Alt+Y answers"

start_board 3
play_clicks win 3
dialog "Congratulations - You're A Winner!"
won=$dlg
check_dialog "$won" "Congratulations - You're A Winner!" win_dialog win
# The keys go to the main window, as when a tool gives it the focus; then the manager's close.
xdotool windowfocus --sync "$win"
xdotool key alt+g
"$x_window" close "$won"
gone "Congratulations - You're A Winner!"
sleep 0.5  # nothing happens: the program goes on
kill -0 "$pid" 2>/dev/null || fail "the program ended when the win dialog was closed"
alt_g_to_main_window() { activate "$win"; keys alt+g; }
opens_menu alt_g_to_main_window ||
    fail "Alt+G does not open the Game menu after the win dialog was closed by the manager"
keys Escape Escape
ok "Alt+G, the manager's close of the win dialog, then Alt+G opens the Game menu"

lose_dialog
keys alt+n
harness_wait 100 sh -c "! kill -0 $pid 2>/dev/null" || fail "Alt+N did not end the program"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the program ended with exit code $code"
ok "Alt+N ended the program"
exit 0
