#!/usr/bin/env bash
# Drives the built program without a mouse, as a person would: Space pauses
# and resumes, Left and Right seek, Alt+F opens the File menu, Enter and
# Delete act on the playlist; the desktop's media interface pauses, resumes
# and sets the loop status; a screen reader finds every control by name.
# usage (under dbus-run-session): keyboard_access_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

for tune in one:330 two:440 three:550; do
    tone_file "$home/${tune%%:*}.mp3" 30 "${tune#*:}"
done
printf '%s\r\n' "$home/one.mp3" "$home/two.mp3" "$home/three.mp3" > "$home/list.ttp"
mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"
printf '%s/\r\n' "$home" > "$state/lastdir.ini"
printf 'list.ttp\r\n' > "$state/lastfile.ini"

position() { mpris Position | sed -n 's/^(<int64 \(-\?[0-9]*\)>,)$/\1/p'; }
between() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }  # between VALUE LOW HIGH
player_call() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method "org.mpris.MediaPlayer2.Player.$1" >/dev/null
    sleep 0.4
}
set_loop_status() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method org.freedesktop.DBus.Properties.Set org.mpris.MediaPlayer2.Player LoopStatus "<'$1'>" >/dev/null
    sleep 0.3
}

dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'" \
    >"$tmp/signals" 2>/dev/null &
pids+=($!)
start_program
main=$(wait_window "^Tracktide - list.ttp$") || fail "no main window"
eventually "$starts_playing_within" status_is Playing || fail "the restored playlist does not play"
sleep 1

# --- Space, Left, Right ------------------------------------------------------
keys "$main" space
eventually 3 status_is Paused || fail "Space did not pause: $(mpris PlaybackStatus)"
held=$(position)
sleep 0.8
between "$(position)" $((held - 100000)) $((held + 100000)) || fail "the position moved while paused: $held, $(position)"
keys "$main" space
eventually 3 status_is Playing || fail "Space did not resume"
sleep 0.5
between "$(position)" "$held" $((held + 1500000)) || fail "not resumed from $held: $(position)"
pass "Space pauses and resumes where it was"
before=$(position)
keys "$main" Right
between "$(position)" $((before + 4500000)) $((before + 6500000)) || fail "Right: $before to $(position)"
before=$(position)
keys "$main" Left
between "$(position)" $((before - 5500000)) $((before - 3500000)) || fail "Left: $before to $(position)"
pass "Right and Left seek 5 s"

# --- Alt+F opens the File menu; N is New, which asks first --------------------
asks_to_clear() {
    local seen
    seen=$(atspi 2>/dev/null || true)
    grep -q "Are you sure? This will remove every song" <<<"$seen"
}
keys "$main" alt+f
keys "$main" n
eventually 10 asks_to_clear || fail "Alt+F then N did not ask whether to clear the playlist: $(atspi | tr '\n' ';')"
xdotool key Escape
sleep 0.3
asks_to_clear && fail "Escape did not answer the question"
entries_are() { [ "$(atspi --count-children Playlist)" = "$1" ]; }
eventually 10 entries_are 3 || fail "the playlist changed: $(atspi --count-children Playlist)"
pass "Alt+F opens the File menu by keyboard"

# --- The media interface -----------------------------------------------------
table=(
    "Pause Paused" "Pause Paused" "Play Playing" "Play Playing" "PlayPause Paused" "PlayPause Playing"
    "Pause Paused" "Stop Stopped" "Pause Stopped" "PlayPause Playing" "Stop Stopped" "Play Playing"
)
for row in "${table[@]}"; do
    player_call "${row% *}"
    status_is "${row#* }" || fail "${row% *} left $(mpris PlaybackStatus), not ${row#* }"
done
player_call Pause
held=$(position)
player_call Play
between "$(position)" "$held" $((held + 1500000)) || fail "Play after Pause started over: $held, $(position)"
pass "Pause, Play, PlayPause and Stop pause, resume, play and stop from each state"
boxes_are() { [ "$(atspi --checked Loop)$(atspi --checked AutoPlay)" = "$1" ]; }
for row in "Track 1 1" "None 0 0" "Playlist 0 1" "Track 1 1"; do
    read -r status loop autoplay <<<"$row"
    set_loop_status "$status"
    [ "$(mpris LoopStatus)" = "(<'$status'>,)" ] || fail "LoopStatus reads $(mpris LoopStatus) after $status"
    eventually 10 boxes_are "$loop$autoplay" ||
        fail "LoopStatus $status left Loop and AutoPlay at $(atspi --checked Loop)$(atspi --checked AutoPlay)"
done
grep -q "Paused" "$tmp/signals" || fail "no PropertiesChanged told Paused"
grep -q "LoopStatus" "$tmp/signals" || fail "no PropertiesChanged told LoopStatus"
pass "LoopStatus mirrors Loop and AutoPlay, and changes are signalled"

# --- Enter plays the highlighted entry, Delete removes it -------------------
height=$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^HEIGHT=//p')
menu=$((height - 278))
click "$main" 140 $((menu + 259))  # Show Playlist
click "$main" 240 $((menu + 259))  # Click to play off
click_to_play_off() { [ "$(atspi --checked 'Click to play')" = 0 ]; }
eventually 10 click_to_play_off || fail "Click to play is still on"
click "$main" 60 $((menu + 308))   # the first entry, highlighted only
keys "$main" Down Down
url_has one.mp3 || fail "moving the highlight played: $(mpris Metadata)"
keys "$main" Return
eventually 3 url_has three.mp3 || fail "Enter did not play the highlighted entry: $(mpris Metadata)"
keys "$main" Delete
eventually 10 entries_are 2 || fail "Delete did not remove the entry"
status_is Playing || fail "Delete stopped playback"
pass "Enter plays the highlighted entry and Delete removes it"

# --- What a screen reader finds ----------------------------------------------
atspi >"$tmp/accessible"
[ -s "$tmp/accessible" ] || fail "the program is not on the accessibility bus"
for expected in "push button	Play" "push button	Stop" "push button	Next Track" "push button	Previous Track" \
    "scroll bar	Progress" "scroll bar	Select Start" "scroll bar	Select End" "scroll bar	Speed" \
    "text	Progress" "text	Select Start" "text	Select End" "text	Speed" "check box	Loop"; do
    grep -qxF "$expected" "$tmp/accessible" || fail "no \"$expected\" for a screen reader; it sees: $(sort -u "$tmp/accessible" | tr '\n' ';')"
done
grep -q "	Playlist$" "$tmp/accessible" || fail "the playlist has no name"
grep -q "	Video$" "$tmp/accessible" || fail "the video area has no name"
grep -qx "push button	Controls" "$tmp/accessible" && fail "a button is still called Controls"
pass "every control has a name a screen reader can say"

echo "$passed passed, 0 failed"
