#!/usr/bin/env bash
# The main window restored from maximised under real window managers (Xvfb; openbox every way
# a user can ask for it, fluxbox by its title bar's button), each with its stock configuration:
# the frame, title bar and borders, must lie on the available area from the first moment it
# leaves the maximised place, and a window the user placed keeps its own place.
# Usage: restore_under_window_manager.sh PROGRAM. Exit 77 (skipped, the reason on stdout)
# where the tools or an X server are missing.
set -uo pipefail
shopt -s extglob
program=$1
skip() { echo "SKIP: the main window under window managers: $*"; exit 77; }
for tool in Xvfb openbox fluxbox wmctrl xdotool xprop xwininfo; do
    command -v $tool >/dev/null || skip "$tool is not installed (scripts/deps.sh installs it)"
done
work=$(mktemp -d) && trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
# Waits up to 5 s for the command "$@" to succeed and, with -h, to hold 0.4 s longer.
await() { local h=; [ "$1" = -h ] && h=1 && shift
    for _ in $(seq 50); do "$@" && { [ -z "$h" ] || { sleep 0.4 && "$@"; }; } && return; sleep 0.1; done; false; }
await test -s "$work/display" || skip "no X server could be started"
export DISPLAY=:$(cat "$work/display") HOME=$work QT_QPA_PLATFORM=xcb

# "x y w h" of the frame: the client widened by _NET_FRAME_EXTENTS (left, right, top, bottom).
frame() {
    read -r l r t b < <(xprop -id $win _NET_FRAME_EXTENTS | sed 's/.*= //' | tr -d ',')
    read -r x y w h < <(xwininfo -id $win | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) "client $x,$y ${w}x$h"
}
in_reach() { read -r x y w h _ < <(frame); ((x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah)); }
kept() { [[ $(frame) == $place ]]; }
# Maximised: said so, and the frame covers the available area.
maximised() { xprop -id $win _NET_WM_STATE | grep -q MAXIMIZED_HORZ && [[ $(frame) == "$ax $ay $aw $ah "* ]]; }
restored() { ! xprop -id $win _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
left_max() { [[ $(frame) != "$max" ]]; }
window() { win=$(wmctrl -lp | awk -v pid=$pid '$3 == pid && /RQ730 Datalogger/ {print $1}') && [ -n "$win" ]; }

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# A window manager, then the ways the restore is asked for under it.
for run in "openbox command title-bar button keyboard" "fluxbox button"; do
    set -- $run && wm=$1 && shift
    $wm >/dev/null 2>&1 & wm_pid=$!
    await wmctrl -m >/dev/null 2>&1 || skip "$wm did not start on the X server"
    read -r _ _ ax ay aw ah _ < <(xprop -root _NET_WORKAREA | tr -d ',')
    for way in "$@"; do
        "$program" >/dev/null 2>&1 & pid=$!
        await window || { fail "$wm: the program showed no window"; break; }
        # as it starts; made 1800 x 1000 at (50, 40); one that fits; one moved at once after.
        # fluxbox tells the program of no restore, so a frame the user made larger than the
        # area comes back as it was: that row is openbox's.
        for size in start 50,40,1800,1000 301,171,901,597 moved; do
            [ $wm = fluxbox ] && [ $size = 50,40,1800,1000 ] && continue
            [[ $size == *,* ]] && wmctrl -i -r $win -e 0,$size && sleep 0.3 && place=$(frame)
            [ $size != start ] && wmctrl -i -r $win -b add,maximized_vert,maximized_horz
            await maximised || { fail "$wm $way $size: never maximised: $(frame)"; continue; }
            max=$(frame) && read -r mx my mw _ <<<"$max"
            case $way in
            command) wmctrl -i -r $win -b remove,maximized_vert,maximized_horz ;;
            title-bar) xdotool mousemove $((mx + mw / 2)) $((my + 8)) click --repeat 2 --delay 80 1 ;;
            button) xdotool mousemove $((mx + mw - 26)) $((my + 10)) click 1 ;;
            keyboard) xdotool windowactivate --sync $win key alt+space sleep 0.3 key Down Down Down Return ;;
            esac
            # Off the maximised place, the frame is in reach at once: nothing corrects it later
            # (but a frame the user made larger than the area).
            await left_max && { in_reach || [ $size = 50,40,1800,1000 ]; } \
                || fail "$wm $way $size: first back at $(frame)"
            check=in_reach
            [ $size = 301,171,901,597 ] && check=kept
            # openbox puts the client where asked, fluxbox the frame.
            [ $size = moved ] && await restored && wmctrl -i -r $win -e 0,1200,500,901,597 \
                && check=kept place="@(1200 500 * client *|* client 1200,500 )901x597"
            if await -h restored && await -h $check; then echo "ok   $wm $way $size: $(frame)"
            else fail "$wm $way $size: $(frame) on the area $ax,$ay ${aw}x$ah"; fi
        done
        kill $pid; wait $pid 2>/dev/null
    done
    kill -KILL $wm_pid; wait $wm_pid 2>/dev/null # fluxbox outlives a SIGTERM
done
exit $((failures > 0))
