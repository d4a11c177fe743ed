#!/usr/bin/env bash
# Start-up time and peak memory of the game next to a bare Qt main window (bench/baseline_window),
# on a virtual X server of our own. The two programs run alternately, the order swapped every
# round, after one uncounted warm-up run each (font caches, page cache).
#
# Each run goes through x_wait_map, which times from just before the fork to the MapNotify of the
# window (and to its first paint: the moment the drawing into it, reported by the X DAMAGE
# extension, has covered the whole window), lets it stand for a moment, closes it with
# WM_DELETE_WINDOW as a window manager's close button does, and waits for the exit. The program
# runs under /usr/bin/time -v, whose "Maximum resident set size" is the peak RSS. Then
# startup_parts shows where the game's own time goes.
#
# Usage: bench/startup.sh <build folder> [runs per program, 11 by default]
set -euo pipefail

build=${1:?usage: startup.sh <build folder> [runs]}
runs=${2:-11}
[ "$runs" -ge 1 ] || { echo "runs must be at least 1" >&2; exit 2; }

game=$build/app/pigmora
baseline=$build/bench/baseline_window
waiter=$build/bench/x_wait_map
parts=$build/bench/startup_parts
for f in "$game" "$baseline" "$waiter" "$parts"; do
    [ -x "$f" ] || { echo "missing $f: build the benchmarks first (needs libx11-dev, libxdamage-dev)" >&2; exit 2; }
done
. "$(dirname "$0")/../tests/support/harness.sh"
harness_need Xvfb /usr/bin/time
harness_begin
tmp=$H_TMP
start_xvfb 1024x768
export QT_QPA_PLATFORM=xcb
unset QT_AUTO_SCREEN_SCALE_FACTOR

# run <file> <title> <program>: appends "mapped_ms painted_ms peak_rss_kB" to $tmp/<file>.
run() {
    local out=$1 title=$2 prog=$3 line mapped painted rss
    line=$("$waiter" --settle 300 "$title" -- /usr/bin/time -v -o "$tmp/time.txt" "$prog") ||
        { echo "run of $prog failed on $DISPLAY: $line; the X server said:" >&2; cat "$H_TMP/xvfb.log" >&2; exit 1; }
    read -r _ mapped _ painted _ <<<"${line//=/ }"
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$tmp/time.txt")
    echo "$mapped $painted $rss" >>"$tmp/$out"
}

load_before=$(cut -d ' ' -f 1 /proc/loadavg)
run warm "Pigmora" "$game"
run warm "Baseline window" "$baseline"
: >"$tmp/game"
: >"$tmp/base"
for ((i = 1; i <= runs; ++i)); do
    if ((i % 2)); then
        run game "Pigmora" "$game"
        run base "Baseline window" "$baseline"
    else
        run base "Baseline window" "$baseline"
        run game "Pigmora" "$game"
    fi
done
for ((i = 1; i <= runs; ++i)); do "$parts" >>"$tmp/parts"; done

# Column statistics: median and worst (largest) of column $2 in file $1.
stat() { awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR]=$1} END {
    m = NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%s %s\n", m, v[NR]}'; }

echo "Start-up under Xvfb, $runs runs each, alternating; medians (worst in brackets);"
echo "load average $load_before before, $(cut -d ' ' -f 1 /proc/loadavg) after: other work on the machine shows here."
echo "ratio: of the medians; paired: the median of the ratios of the runs side by side."
printf '%-22s %18s %18s %7s %7s %7s  %s\n' "" "game" "baseline" "ratio" "paired" "target" ""
row() {  # label column unit target
    local g b gm gw bm bw ratio paired verdict
    read -r gm gw < <(stat "$tmp/game" "$2")
    read -r bm bw < <(stat "$tmp/base" "$2")
    ratio=$(awk -v g="$gm" -v b="$bm" 'BEGIN {printf "%.3f", g / b}')
    paste -d ' ' "$tmp/game" "$tmp/base" | awk -v c="$2" -v n=3 '{print $c / $(c + n)}' >"$tmp/pairs"
    read -r paired _ < <(stat "$tmp/pairs" 1)
    paired=$(printf '%.3f' "$paired")
    verdict=$(awk -v r="$ratio" -v t="$4" 'BEGIN {print (r <= t ? "met" : sprintf("MISSED by %.1f%%", (r / t - 1) * 100))}')
    g=$(printf '%.1f (%.1f) %s' "$gm" "$gw" "$3")
    b=$(printf '%.1f (%.1f) %s' "$bm" "$bw" "$3")
    printf '%-22s %18s %18s %7s %7s %7s  %s\n' "$1" "$g" "$b" "$ratio" "$paired" "$4" "$verdict"
}
row "to the window mapped" 1 ms 1.10
row "to the first paint" 2 ms 1.10
awk '{ $3 = $3 / 1024; print }' "$tmp/game" >"$tmp/game.mb"
awk '{ $3 = $3 / 1024; print }' "$tmp/base" >"$tmp/base.mb"
mv "$tmp/game.mb" "$tmp/game"
mv "$tmp/base.mb" "$tmp/base"
row "peak RSS" 3 MB 1.15

echo
echo "The game's own start-up work (startup_parts, $runs fresh processes; medians, ms):"
keys=$(head -n 1 "$tmp/parts" | tr ' ' '\n' | cut -d= -f1)
k=0
for key in $keys; do
    k=$((k + 1))
    awk -v k="$k" '{split($k, kv, "="); print kv[2]}' "$tmp/parts" >"$tmp/col.$key"
    read -r m w < <(stat "$tmp/col.$key" 1)
    printf '  %-16s %8.3f  (worst %.3f)\n' "$key" "$m" "$w"
    eval "part_$key=$m"
done
read -r paint _ < <(stat "$tmp/game" 2)
read -r basepaint _ < <(stat "$tmp/base" 2)
# shellcheck disable=SC2154  # set by the eval above
awk -v p="$paint" -v b="$basepaint" -v title="$part_title_first" -v icon="$part_icon_first" \
    -v cursors="$part_cursors_first" -v own="$part_own" 'BEGIN {
    pictures = title + icon + cursors
    printf "  the pictures at start-up: %.1f ms, %.1f%% of the %.1f ms to the first paint\n", pictures, 100 * pictures / p, p
    printf "    (title %.2f, loaded where the build stored it, icon %.2f, cursors %.2f)\n", title, icon, cursors
    printf "  the game window over a bare one, the toolkit warm: %.1f ms, %.1f%%\n", own, 100 * own / p
    printf "  side by side, the game reaches its first paint %.1f ms after the bare window\n", p - b }'
