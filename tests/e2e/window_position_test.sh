#!/usr/bin/env bash
# The main window comes back where it was closed: placed by the window
# manager at a chosen position, closed, started again, it is there again;
# a position kept off every screen is brought back onto the screen.
# usage (under dbus-run-session): window_position_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"

mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"
# Where the window's client area lies on the screen: "X Y".
where() { xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left \([XY]\): *\(-\?[0-9]*\)$/\2/p' | paste -sd' '; }
close_program() {
    keys "$main" alt+F4
    eventually "$ends_within" ended || fail "closing the main window did not end the program"
}

size_of() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd'x'; }
start_program
main=$(wait_window "^Tracktide") || fail "no main window"
size=$(size_of "$main")
xdotool windowmove --sync "$main" 345 234 >/dev/null 2>&1 || true
at() { [ "$(where "$main")" = "$1" ]; }
moved() { local now; now=$(where "$main"); [ "$now" != "" ] && [ "${now%% *}" -ge 340 ] && [ "${now%% *}" -le 360 ]; }
eventually 5 moved || fail "the window manager did not move the window: $(where "$main")"
chosen=$(where "$main")
close_program
grep -q '^window-position=-\?[0-9]*,-\?[0-9]*'$'\r''$' "$state/settings.ini" ||
    fail "no position kept in settings.ini: $(cat -A "$state/settings.ini")"
start_program
main=$(wait_window "^Tracktide") || fail "no main window at the second start"
eventually 5 at "$chosen" || fail "the window came back at $(where "$main"), not at $chosen"
[ "$(size_of "$main")" = "$size" ] || fail "the window came back at $(size_of "$main"), not at its size $size"
pass "the window comes back where it was closed ($chosen), at its size ($size)"
close_program

for far in -9000,-9000 20000,300 400,20000; do
    sed -i "s/^window-position=.*\r\$/window-position=$far\r/" "$state/settings.ini"
    grep -q "^window-position=$far" "$state/settings.ini" || fail "the test could not set the position"
    start_program
    main=$(wait_window "^Tracktide") || fail "no main window with the position $far"
    read -r w h < <(xdotool getwindowgeometry --shell "$main" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd' ')
    on_screen() {
        local x y; read -r x y < <(where "$main")
        [ -n "$x" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ]
    }
    eventually 5 on_screen || fail "kept at $far, the window shows at $(where "$main") (${w}x$h) on a 1280x1024 screen"
    pass "a position off the screen ($far) is brought back onto it: $(where "$main")"
    close_program
done
echo "$passed passed, 0 failed"
