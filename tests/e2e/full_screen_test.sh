#!/usr/bin/env bash
# Full screen in the real program on a 1600x1000 screen under openbox: F11
# makes the window cover the screen with only the picture showing (its
# proportions kept, black bars beside it), the shortcuts keep working, the
# pointer hides after two seconds still and comes back on motion, Escape
# gives back the exact place, size and layout (with and without the
# playlist), and the media interface's Fullscreen follows and sets it.
# usage (under dbus-run-session): full_screen_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
screen_size=1600x1000
source "$(dirname "$0")/session_lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# A steady red 4:3 picture, long enough to play throughout.
film_file "$home/film.mkv" 60
mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"
start_program "$home/film.mkv"
main=$(wait_window "^Tracktide") || fail "no main window"
eventually 15 status_is Playing || fail "the film does not play: $(mpris PlaybackStatus)"

root_get() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2 "$1" 2>/dev/null || true
}
root_set_fullscreen() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method org.freedesktop.DBus.Properties.Set org.mpris.MediaPlayer2 Fullscreen "<$1>" >/dev/null
}
geometry() { xdotool getwindowgeometry --shell "$main" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
full_screen_is() { [ "$(root_get Fullscreen)" = "(<$1>,)" ]; }
covers_screen() { [ "$(geometry)" = "X=0 Y=0 WIDTH=1600 HEIGHT=1000 " ]; }
# What a screen reader sees that is showing, as role and name.
showing() { /usr/bin/python3 "$(dirname "$0")/accessible_names.py" --showing 2>/dev/null || true; }
pointer() { /usr/bin/python3 "$(dirname "$0")/pointer_shown.py"; }
pointer_hidden() { [ "$(pointer)" = hidden ]; }

[ "$(root_get CanSetFullscreen)" = "(<true>,)" ] || fail "CanSetFullscreen: $(root_get CanSetFullscreen)"
full_screen_is false || fail "Fullscreen before F11: $(root_get Fullscreen)"
gdbus monitor --session --dest org.mpris.MediaPlayer2.tracktide >"$tmp/monitor" 2>&1 &
pids+=($!)
sleep 0.5  # the monitor's match rule is in place before anything changes

# Checks one round: F11 in, what shows, keys, pointer, Escape out.
round() {  # round LAYOUT-NAME
    local before layout
    before=$(geometry)
    read_layout() { layout=$(showing); [ -n "$layout" ]; }
    eventually 15 read_layout || fail "$1: nothing read over AT-SPI"
    keys "$main" F11
    eventually 10 covers_screen || fail "$1: F11 left the window at $(geometry)"
    eventually 5 full_screen_is true || fail "$1: Fullscreen after F11: $(root_get Fullscreen)"
    # (Qt tells a hidden list's rows as showing; the list itself is not.)
    only_picture() {
        [ "$(showing | grep -v '^application	\|^frame	\|^list item	' | cut -f2 | grep . | sort -u | tr '\n' ' ')" = "Video " ]
    }
    eventually 5 only_picture || fail "$1: more than the picture shows: $(showing | tr '\n' ';')"
    # The screen holds the red picture fitted with its proportions (pictures
    # are made a few pixels narrower, to a width step) and black bars; nothing else.
    eventually 5 picture_fills || fail "$1: the screen shows $(cat "$tmp/measure")"
    pass "$1: F11 covers the 1600x1000 screen with the picture alone, proportions kept ($(cat "$tmp/measure"))"

    keys "$main" space
    eventually 5 status_is Paused || fail "$1: Space in full screen did not pause"
    keys "$main" space
    eventually 5 status_is Playing || fail "$1: Space in full screen did not resume"
    local volume
    volume=$(mpris Volume)
    keys "$main" ctrl+d
    lowered() { [ "$(mpris Volume)" != "$volume" ]; }
    eventually 5 lowered || fail "$1: Ctrl+D in full screen left the volume at $volume"
    keys "$main" ctrl+u
    pass "$1: Space and Ctrl+D work in full screen with the menu bar hidden"

    xdotool mousemove 800 500; sleep 0.1; xdotool mousemove 805 505
    [ "$(pointer)" = shown ] || fail "$1: the pointer is hidden right after a motion"
    eventually 4 pointer_hidden || fail "$1: the pointer still shows after 3 s without motion"
    xdotool mousemove 700 400
    eventually 1 eval '[ "$(pointer)" = shown ]' || fail "$1: a motion did not show the pointer"
    pass "$1: the pointer hides after 2 s still and shows on motion"

    keys "$main" Escape
    restored() { [ "$(geometry)" = "$before" ]; }
    eventually 10 restored || fail "$1: Escape gave $(geometry), not $before"
    eventually 5 full_screen_is false || fail "$1: Fullscreen after Escape: $(root_get Fullscreen)"
    same_layout() { [ "$(showing)" = "$layout" ]; }
    eventually 5 same_layout || fail "$1: the layout differs after Escape: $(diff <(echo "$layout") <(showing) | tr '\n' ';')"
    pass "$1: Escape gives back $before and the same controls"
}

picture_fills() {
    import -window root "$tmp/shot.png" 2>/dev/null || return 1
    # The bounding box of the red, and the brightest pixel of everything else.
    local box rest
    box=$(convert "$tmp/shot.png" -fuzz 20% -fill white -opaque red -fill black +opaque white -trim \
        -format '%w %h %X %Y' info: 2>/dev/null)
    rest=$(convert "$tmp/shot.png" -fuzz 20% -fill black -opaque red -format '%[fx:maxima]' info: 2>/dev/null)
    echo "red ${box:-none}, brightest of the rest $rest" >"$tmp/measure"
    read -r w h x y <<<"$box"
    [ "$h" -ge 992 ] && [ "$h" -le 1000 ] && [ "$w" -ge 1322 ] && [ "$w" -le 1334 ] &&
        [ "$(( ${y#+} * 2 + h ))" -ge 998 ] && [ "$(( ${y#+} * 2 + h ))" -le 1002 ] &&
        [ "$(( ${x#+} * 2 + w ))" -ge 1598 ] && [ "$(( ${x#+} * 2 + w ))" -le 1602 ] &&
        awk -v m="$rest" 'BEGIN { exit !(m < 0.1) }'
}

round "without the playlist"
click "$main" 140 $(( $(height "$main") - 278 + 259 ))  # Show Playlist
round "with the playlist"

# Double-click on the picture enters and leaves; F does too.
before=$(geometry)
xdotool mousemove --window "$main" 100 100 click --repeat 2 --delay 80 1
eventually 10 covers_screen || fail "a double-click on the picture left the window at $(geometry)"
xdotool mousemove 800 500 click --repeat 2 --delay 80 1
eventually 10 eval '[ "$(geometry)" = "$before" ]' || fail "a second double-click gave $(geometry), not $before"
keys "$main" f
eventually 10 covers_screen || fail "F left the window at $(geometry)"
keys "$main" f
eventually 10 eval '[ "$(geometry)" = "$before" ]' || fail "F again gave $(geometry), not $before"
pass "a double-click on the picture and F enter and leave full screen"

# The media interface sets it, and tells every change.
root_set_fullscreen true
eventually 10 covers_screen || fail "setting Fullscreen left the window at $(geometry)"
root_set_fullscreen false
eventually 10 eval '[ "$(geometry)" = "$before" ]' || fail "clearing Fullscreen gave $(geometry), not $before"
told=$(grep -c "'org.mpris.MediaPlayer2', {'Fullscreen': <true>}" "$tmp/monitor" || true)
[ "$told" -ge 5 ] || fail "PropertiesChanged told Fullscreen true $told times: $(grep -i fullscreen "$tmp/monitor")"
pass "MPRIS Fullscreen is set over the bus, and PropertiesChanged told each of the $told entries"
echo "$passed passed, 0 failed"
