#!/usr/bin/env bash
# The end-of-game dialogs and the bell on a real Wayland compositor of the test's own: mutter
# (GNOME), KWin (KDE) or Weston, with a private session bus, accessibility bus and PulseAudio
# whose only sink is recorded. The game is played through its accessibility tree; what a player
# sees is read from the compositor: KWin's scripting interface (each window's caption, buttons,
# minimised state, place), screenshots (Weston's; KWin's where it composites with OpenGL), mutter's
# log (where it places a window, which window takes the keyboard). mutter's remote desktop drives
# a real pointer and keyboard.
#   1. Bells: three refused clicks ring three bells and the accepted ones none: the compositor's
#      own bell requests where it offers a bell, the sound theme's bell at the sound server
#      otherwise.
#   2. The lose dialog: its caption bar shows the caption whole and nothing else, no frame with
#      buttons from the compositor, over the main window. Minimised with its main window, or
#      alone, the game comes back; a click on the main window leaves the keyboard in the dialog,
#      whose Alt+Y answers it; answering leaves the main window shown.
#   3. The win dialog after a whole game: its caption whole, over the main window.
#   4. A stopped sound server (SIGSTOP): an accepted click still colours within a second, and the
#      bells of the refusals meanwhile are not all played once it continues.
# Usage: wayland_desktops.sh <mutter|kwin|weston> <program> <plan> <caption_bar_picture>
set -u

compositor=${1:?mutter, kwin or weston}
prog=${2:?program}
planner=${3:?plan}
pictures=${4:?caption_bar_picture}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/harness.sh
. "$here/../support/harness.sh"

harness_need dbus-daemon dbus-send gdbus pulseaudio pactl convert
case $compositor in
    mutter) harness_need mutter ;;
    kwin) harness_need kwin_wayland ;;
    weston) harness_need weston weston-screenshooter ;;
    *) harness_fail "unknown compositor $compositor" ;;
esac
harness_need_qt_wayland
py=$(harness_python)
harness_begin
# Mesa's EGL, which Qt's Wayland platform opens, unloads its driver before the leak report, so the
# suppressions of the asan preset find its frames only with the full unwinder.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"

start_session_bus
start_pulse  # before the compositor, whose own bell sounds there too
start_atspi
H_COMPOSITOR_LOG=
case $compositor in
    mutter) start_mutter_wayland 1024x768 ;;
    kwin) start_kwin_wayland 1024x768 ;;
    weston) start_weston 1024x768 ;;
esac

"$planner" moves lose >"$H_TMP/lose.plan" || harness_fail "plan moves lose"
"$planner" moves win 1 >"$H_TMP/win.plan" || harness_fail "plan moves win 1"
mkdir "$H_TMP/pictures"
QT_QPA_PLATFORM=offscreen "$pictures" "$H_TMP/pictures" || harness_fail "caption_bar_picture"

QT_QPA_PLATFORM=wayland "$prog" >"$H_TMP/game.log" 2>&1 &
game=$!
harness_started "$game"
play() { "$py" "$here/wayland_play.py" "$@" >>"$H_TMP/play.log" 2>&1 || { tail -n 5 "$H_TMP/play.log"; harness_fail "play: $*"; }; }

LOSE="Sorry, You Lose!"
WIN="Congratulations - You're A Winner!"
failures=0
check() {  # <what> <command...>: a failed check is reported, and the test goes on
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
note() { echo "note: $*"; }

# ---- what the compositor shows ----

# The bell requests that reached the compositor so far (its WAYLAND_DEBUG log).
bell_requests() {
    [ -n "$H_COMPOSITOR_LOG" ] || { echo 0; return; }
    grep -cE '(xdg_system_bell_v1|gtk_shell1)[@#][0-9]+\.(ring|system_bell)\(' "$H_COMPOSITOR_LOG"
}
bells_since() { [ $(($(bell_requests) - $1)) -ge "$2" ]; }  # <count before> <how many>
# The bell the compositor offers its clients, if any.
desktop_bell=none
if [ -n "$H_COMPOSITOR_LOG" ] && harness_wait 50 grep -q 'wl_registry[@#][0-9]*\.global(' "$H_COMPOSITOR_LOG"; then
    for bell in xdg_system_bell_v1 gtk_shell1; do
        grep -qE "global\([0-9]+, \"$bell\"" "$H_COMPOSITOR_LOG" && desktop_bell=$bell && break
    done
fi
echo "$compositor: the desktop's bell: $desktop_bell"

# screenshot <file.ppm>: the whole screen; false where the compositor gives none.
screenshot() {
    case $compositor in
        weston)
            rm -f "$H_TMP"/wayland-screenshot-*.png
            (cd "$H_TMP" && weston-screenshooter) >/dev/null 2>&1 || return 1
            convert "$H_TMP"/wayland-screenshot-*.png "$1" ;;
        kwin) "$py" "$here/kwin_screenshot.py" "$1" >/dev/null 2>"$H_TMP/kwin-shot.log" ;;
        *) return 1 ;;
    esac
}

# dialog_rect <caption> / main_rect: "x y w h" of the window as the compositor placed it.
kwin_rect() {  # <caption> <frame|client>
    kwin_windows | awk -F'|' -v c="$1" -v k="$2" '$1 == c { for (i = 2; i <= NF; i++)
        if (index($i, k "=") == 1) { split(substr($i, length(k) + 2), r, ","); print r[1], r[2], r[3], r[4] } }' | head -n 1
}
mutter_rect() {  # <caption>: the last placement of a window of that caption, or of the main window
    "$py" - "$H_COMPOSITOR_LOG" "$1" <<'EOF'
import re, sys
log, caption = open(sys.argv[1], errors="replace").read().splitlines(), sys.argv[2]
# Windows by their number: mutter 48 names the caption in its lines, mutter 43 does not, so a
# window of 43 is known by the size it asks for (the dialogs' fixed size).
placed = {}
for i, line in enumerate(log):
    m = re.search(r"PLACEMENT: Placing window (W\d+)", line)
    if m:
        for later in log[i + 1:i + 40]:
            # "X,Y +W,H" in mutter 43, "X,Y WxH" in mutter 48
            g = re.search(r"info->current is (-?\d+),(-?\d+) \+?(\d+)[,x](\d+) after constrain_partially_onscreen", later)
            if g:
                placed[m.group(1)] = (line, log[i + 1], g.groups())
                break
want_dialog = caption != "Pigmora"
last = None
for w, (line, next_line, rect) in placed.items():
    centred = "over transient parent" in next_line
    if caption in line or (want_dialog and centred) or (not want_dialog and not centred and "(" not in line):
        last = (w, rect, centred)
if last:
    print(*last[1], "centred" if last[2] else "placed")
EOF
}
window_rect() {  # <caption>
    case $compositor in
        kwin) kwin_rect "$1" frame ;;
        mutter) mutter_rect "$1" | cut -d' ' -f1-4 ;;
    esac
}

# kwin_has <pattern>: a line of kwin_windows matches the (basic) regular expression.
kwin_has() { kwin_windows | grep -q "$1"; }
log_mark() { if [ -n "$H_COMPOSITOR_LOG" ]; then wc -l <"$H_COMPOSITOR_LOG"; else echo 0; fi; }

# dialog_up <win|lose> <caption> <log mark>: waits up to 5 s until the compositor shows the dialog
# that the accessibility tree has: KWin lists it with the keyboard, mutter has given a window the
# keyboard since the mark, Weston's screen shows its caption bar.
dialog_up() {
    case $compositor in
        kwin) harness_wait 50 kwin_has "^$2|.*|active=true|" ;;
        mutter) harness_wait 50 harness_log_since "$H_COMPOSITOR_LOG" "$3" 'FOCUS: \* Focus --> W' ;;
        weston) harness_wait 25 caption_shown "$1" ;;
    esac || note "the compositor did not show \"$2\" within 5 s"
}

# inside "x y w h" "X Y W H": the first rectangle lies within the second.
inside() {
    local a=($1) b=($2)
    [ ${#a[@]} -eq 4 ] && [ ${#b[@]} -eq 4 ] &&
        [ "${a[0]}" -ge "${b[0]}" ] && [ "${a[1]}" -ge "${b[1]}" ] &&
        [ $((a[0] + a[2])) -le $((b[0] + b[2])) ] && [ $((a[1] + a[3])) -le $((b[1] + b[3])) ]
}

# The caption bar in a screenshot: the game's own drawing of it, active or inactive, pixel for pixel.
caption_at() {  # <win|lose> <screenshot.ppm>: prints "x y"
    "$py" "$here/../support/find_picture.py" "$2" "$H_TMP/pictures/$1-active.ppm" \
        "$H_TMP/pictures/$1-inactive.ppm" | cut -d' ' -f2-
}

caption_shown() {  # <win|lose>: a screenshot shows the dialog's caption bar
    screenshot "$H_TMP/$1.ppm" && [ -n "$(caption_at "$1" "$H_TMP/$1.ppm")" ]
}

# The dialog as a player sees it: its caption whole, no buttons, over the main window.
dialog_seen() {  # <win|lose> <caption> <client width> <client height>
    local kind=$1 caption=$2 width=$3 height=$4 shot=$H_TMP/$1.ppm at rect main bar
    bar=$(identify -format %h "$H_TMP/pictures/$kind-active.ppm")
    if screenshot "$shot"; then
        at=$(caption_at "$kind" "$shot")
        check "$kind dialog: the caption bar shows \"$caption\" whole, alone" test -n "$at"
    else
        case $compositor in
            kwin) note "KWin offers no screenshot here ($(tail -n 1 "$H_TMP/kwin-shot.log")): it has them only when it composites with OpenGL; caption bar not seen" ;;
            *) note "$compositor offers a test no screenshot; caption bar not seen" ;;
        esac
    fi
    case $compositor in
        kwin)
            rect=$(kwin_rect "$caption" frame)
            check "$kind dialog: KWin frames it with nothing of its own (no border, no buttons)" \
                test "$rect" = "$(kwin_rect "$caption" client)"
            check "$kind dialog: its window is the client area and our caption bar, ${width}x$((height + bar))" \
                test "$(echo "$rect" | cut -d' ' -f3-)" = "$width $((height + bar))"
            check "$kind dialog: KWin offers no maximise" \
                grep -q "^$caption|.*|max=false|" <(kwin_windows)
            echo "$compositor: $(kwin_windows | grep "^$caption|")"
            main=$(kwin_rect Pigmora frame)
            check "$kind dialog: over the main window ($rect in $main)" inside "$rect" "$main" ;;
        mutter)
            rect=$(mutter_rect "$caption")
            check "$kind dialog: mutter centred it over the main window ($rect)" \
                test "${rect##* }" = centred
            main=$(mutter_rect Pigmora)
            check "$kind dialog: within the main window (${rect% *} in ${main% *})" \
                inside "${rect% *}" "${main% *}"
            check "$kind dialog: its window is the client area and our caption bar, ${width}x$((height + bar))" \
                test "$(echo "$rect" | cut -d' ' -f3-4)" = "$width $((height + bar))" ;;
        weston)
            # Weston places its windows on its own; over the main window means that the desktop's
            # background shows nowhere around the dialog.
            if [ -n "$at" ]; then
                "$py" - "$shot" ${at} "$width" $((height + bar)) <<'EOF'
import sys
data = open(sys.argv[1], "rb").read().split(b"\n", 3)
w, h = (int(v) for v in data[1].split())
px = data[3]
x, y, dw, dh = (int(v) for v in sys.argv[2:6])
at = lambda a, b: px[(b * w + a) * 3:(b * w + a) * 3 + 3]
background = at(w - 1, h - 1)
around = [at(x - 4, y + dh // 2), at(x + dw + 3, y + dh // 2), at(x + dw // 2, y + dh + 3)]
sys.exit(0 if all(p != background for p in around) else 1)
EOF
                check "$kind dialog: over the main window (no desktop around it)" test $? = 0
            fi ;;
    esac
}

# ---- 1. bells ----

record_play() {  # <recording> <steps...>
    local file=$1
    shift
    harness_record "$file" play "$@"
}
play board:1
before=$(bell_requests)
# One recording throughout: between recordings no one reads the sound server's pipe, and the
# server stands still. A last wait leaves time for a bell that a loaded machine plays late.
record_play "$H_TMP/bells.raw" palette:Red press:"Region A" wait:1 colour:Red:"Space 4" \
    press:"Region A" wait:1 colour:Blue:"Space 12" press:"Region B" wait:2
heard=$("$py" "$here/count_sounds.py" "$H_TMP/bells.raw")
sounds=${heard%% *}
requests=$(($(bell_requests) - before))
echo "$compositor: 3 refusals, 2 accepted clicks: $requests bell requests, sounds heard: $heard"
if [ "$desktop_bell" = none ]; then
    check "bells: none asked of a compositor without a bell" test "$requests" = 0
    check "bells: the sound theme's bell once per refusal" test "$sounds" = 3
else
    check "bells: one $desktop_bell request per refusal" test "$requests" = 3
    # The compositor plays its own bell, if its settings say so (GNOME's do, through the same
    # sound server); never ours besides.
    check "bells: no second bell from the sound server" test "$sounds" -le 3
    [ "$compositor" != mutter ] ||
        check "bells: the desktop sounds its bell" test "$sounds" -ge 1
fi

# The desktop's bell follows the desktop's settings: with GNOME's audible bell off, a refusal
# still rings the bell and the desktop plays no sound for it.
if [ "$compositor" = mutter ] && [ "$desktop_bell" != none ] && command -v gsettings >/dev/null &&
    gsettings writable org.gnome.desktop.wm.preferences audible-bell >/dev/null 2>&1; then
    gsettings set org.gnome.desktop.wm.preferences audible-bell false
    sleep 1  # mutter takes the change from dconf and tells no one: time for it to arrive
    before=$(bell_requests)
    record_play "$H_TMP/quiet.raw" press:"Region A" wait:1
    quiet=$("$py" "$here/count_sounds.py" "$H_TMP/quiet.raw")
    echo "$compositor: the audible bell off: $(($(bell_requests) - before)) bell requests, sounds heard: $quiet"
    check "bells: with the desktop's audible bell off, the refusal rings it and nothing sounds" \
        test "$(($(bell_requests) - before)) ${quiet%% *}" = "1 0"
    gsettings set org.gnome.desktop.wm.preferences audible-bell true
else
    note "the desktop's own bell settings not tried on $compositor"
fi

# ---- 2. the lose dialog ----

mark=$(log_mark)
play board:1 plan:"$H_TMP/lose.plan" dialog:"$LOSE"
dialog_up lose "$LOSE" "$mark"
dialog_seen lose "$LOSE" 174 140

case $compositor in
    kwin)
        # As from the task bar: the main window minimised, then brought back.
        kwin_script 'var l = workspace.windowList ? workspace.windowList() : workspace.clientList();
            for (var i = 0; i < l.length; ++i) if (l[i].caption == "Pigmora") l[i].minimized = true;' >/dev/null
        harness_wait 50 kwin_has "^Pigmora|.*|minimised=true|"
        echo "kwin: main window minimised: $(kwin_windows | grep "^$LOSE|")"
        kwin_script 'var l = workspace.windowList ? workspace.windowList() : workspace.clientList();
            for (var i = 0; i < l.length; ++i) if (l[i].caption == "Pigmora") { l[i].minimized = false;
            if (workspace.activeWindow !== undefined) workspace.activeWindow = l[i]; else workspace.activeClient = l[i]; }' >/dev/null
        harness_wait 50 kwin_has "^$LOSE|.*|minimised=false|active=true|"
        check "main window brought back: the dialog is shown and has the keyboard" \
            grep -q "^$LOSE|.*|minimised=false|active=true|" <(kwin_windows)
        # The dialog alone minimised: the game is not lost behind it.
        kwin_script 'var l = workspace.windowList ? workspace.windowList() : workspace.clientList();
            for (var i = 0; i < l.length; ++i) if (l[i].caption == "Sorry, You Lose!") l[i].minimized = true;' >/dev/null
        # The game brings a dialog minimised alone straight back.
        harness_wait 50 kwin_has "^$LOSE|.*|minimised=false|active=true|"
        kwin_script 'var l = workspace.windowList ? workspace.windowList() : workspace.clientList();
            for (var i = 0; i < l.length; ++i) if (l[i].caption == "Pigmora") {
            if (workspace.activeWindow !== undefined) workspace.activeWindow = l[i]; else workspace.activeClient = l[i]; }' >/dev/null
        harness_wait 50 kwin_has "^$LOSE|.*|minimised=false|active=true|"
        check "dialog minimised alone, then the main window activated: the dialog is back with the keyboard" \
            grep -q "^$LOSE|.*|minimised=false|active=true|" <(kwin_windows)
        note "KWin takes no pointer or keys from a test here: the click is the activation that a click makes"
        # The main window minimised and the dialog alone brought back, then answered once the game
        # has asked for the keyboard in the dialog (KWin hands it to the main window first).
        mark=$(log_mark)
        kwin_script 'var l = workspace.windowList ? workspace.windowList() : workspace.clientList();
            for (var i = 0; i < l.length; ++i) if (l[i].caption == "Pigmora") l[i].minimized = true;
            for (var i = 0; i < l.length; ++i) if (l[i].caption == "Sorry, You Lose!") { l[i].minimized = false;
            if (workspace.activeWindow !== undefined) workspace.activeWindow = l[i]; else workspace.activeClient = l[i]; }' >/dev/null
        harness_wait 50 harness_log_since "$H_COMPOSITOR_LOG" "$mark" 'xdg_activation_v1@[0-9]+\.activate\('
        harness_wait 50 kwin_has "^$LOSE|.*|minimised=false|active=true|"
        play yes
        harness_wait 50 kwin_has "^Pigmora|.*|minimised=false|"
        check "answered from the dialog alone: the main window is shown again" \
            grep -q "^Pigmora|.*|minimised=false|" <(kwin_windows) ;;
    mutter)
        # A click on the board beside the dialog, then Alt+Y.
        main=$(mutter_rect Pigmora)
        read -r mx my _ <<<"$main"
        focus_before=$(wc -l <"$H_COMPOSITOR_LOG")
        mutter_input at:$((mx + 60)),$((my + 200)) click until:"as a modal transient, so focusing it instead" alt:y
        check "a click on the board, then Alt+Y: the dialog answered" play gone
        check "the click on the main window sent the keyboard to the dialog" \
            grep -q "as a modal transient, so focusing it instead" <(tail -n +"$focus_before" "$H_COMPOSITOR_LOG")
        # The dialog minimised (Super+H), then a click on the main window: the dialog is back.
        mark=$(log_mark)
        play board:1 plan:"$H_TMP/lose.plan" dialog:"$LOSE"
        dialog_up lose "$LOSE" "$mark"
        # mutter writes nothing of a minimise into its log: a pause for it to take.
        mutter_input super:h sleep:0.5 at:$((mx + 60)),$((my + 200)) click \
            until:"as a modal transient, so focusing it instead" alt:y
        check "the dialog minimised, a click on the main window, Alt+Y: the dialog answered" play gone ;;
    weston)
        note "headless Weston has no seat: no pointer, no keyboard, nothing to minimise"
        play yes ;;
esac

# ---- 3. the win dialog after a whole game ----

mark=$(log_mark)
play board:1 plan:"$H_TMP/win.plan" dialog:"$WIN"
dialog_up win "$WIN" "$mark"
dialog_seen win "$WIN" 272 153
play yes

# ---- 4. a stopped sound server ----

play board:1 palette:Red
before=$(bell_requests)
kill -STOP "$H_PULSE_PID"
play press:"Region A" press:"Region B"
took=$("$py" "$here/wayland_play.py" colour-within:Red:"Space 4":1.0 2>&1)
check "sound server stopped: an accepted click still colours within a second ($took)" \
    grep -q "turned Red" <<<"$took"
play press:"Region A"
if [ "$desktop_bell" = none ]; then
    sleep 2  # the sound server stands still a while, the bells pending: nothing to see meanwhile
else
    harness_wait 50 bells_since "$before" 3
fi
kill -CONT "$H_PULSE_PID"
harness_record "$H_TMP/thawed.raw" sleep 3  # whatever plays once the server goes on
thawed=$("$py" "$here/count_sounds.py" "$H_TMP/thawed.raw")
echo "$compositor: 3 refusals while the sound server stood: $(($(bell_requests) - before)) bell requests, sounds once it went on: $thawed"
if [ "$desktop_bell" = none ]; then
    check "the bells rung while the sound server stood are not all played at once" \
        test "${thawed%% *}" -le 1
else
    check "the bells were rung at the compositor all the same" test $(($(bell_requests) - before)) = 3
fi

play exit
H_GAME_PID=$game
game_ended || harness_fail "Game > Exit did not end the program"
check "the program ended with exit code 0" test "$H_GAME_CODE" = 0
[ "$failures" = 0 ] || { tail -n 20 "$H_TMP/game.log"; harness_fail "$failures checks failed on $compositor"; }
echo "ok"
