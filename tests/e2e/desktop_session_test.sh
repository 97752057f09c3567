#!/usr/bin/env bash
# Drives the built program in a real X server as a person would: first run,
# adding files, saving, loading and closing, then a second start that plays
# the remembered playlist, the keyboard shortcuts, Show Playlist and Exit.
# What plays is read through the desktop's media interface (MPRIS).
# usage (under dbus-run-session): desktop_session_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"

for tune in one:330 two:440 three:550; do
    tone_file "$home/${tune%%:*}.mp3" 10 "${tune#*:}"
done

# --- First run -------------------------------------------------------------
start_program
welcome=$(wait_window "^Welcome to Tracktide$") || fail "no welcome window on the first run"
[ "$(cat "$state/used1ce")" = $'TT7Q2KX\r' ] || fail "used1ce does not hold the token"
pass "first run shows the welcome window and writes used1ce"
click "$welcome" 290 274  # Continue
main=$(wait_window "^Tracktide$") || fail "no main window"
compact=$(height "$main")
menu=$((compact - 278))

click "$main" 140 $((menu + 259))  # Show Playlist
[ "$(height "$main")" -eq $((compact + 115)) ] || fail "Show Playlist did not grow the window by 115 px"
click "$main" 589 $((menu + 339))  # Add Files
add=$(wait_window "^Add Files$") || fail "no Add Files window"
click "$add" 150 42               # the first file...
keys "$add" shift+End             # ...to the last
click "$add" 145 18               # Add
click "$add" 199 18               # Done
click "$main" 539 $((menu + 339))  # Save
save=$(wait_window "^Save$") || fail "no Save window"
click "$save" 196 236             # Save, as default.ttp in the current folder
eventually 3 test -f "$home/default.ttp" || fail "Save wrote no playlist"
[ "$(cat "$home/default.ttp")" = "$(printf '%s\r\n' "$home/one.mp3" "$home/three.mp3" "$home/two.mp3")" ] ||
    fail "the saved playlist is not the three added files: $(cat -A "$home/default.ttp")"
pass "Add Files and Save write the playlist"
click "$main" 489 $((menu + 339))  # Load
load=$(wait_window "^Load$") || fail "no Load window"
click "$load" 150 10              # default.ttp
click "$load" 122 236             # Load Playlist
wait_window "^Tracktide - default.ttp$" >/dev/null || fail "the caption does not name the loaded playlist"
keys "$main" alt+F4
eventually "$ends_within" ended || fail "closing the main window did not end the program"
[ "$(cat "$state/lastdir.ini")" = "$home/"$'\r' ] || fail "lastdir.ini: $(cat -A "$state/lastdir.ini")"
[ "$(cat "$state/lastfile.ini")" = $'default.ttp\r' ] || fail "lastfile.ini: $(cat -A "$state/lastfile.ini")"
pass "closing remembers the loaded playlist"

# --- Second start ----------------------------------------------------------
start_program
main=$(wait_window "^Tracktide - default.ttp$") || fail "the second start did not reopen default.ttp"
xdotool search --onlyvisible --name "^Welcome to Tracktide$" >/dev/null 2>&1 && fail "welcome shown again"
eventually "$starts_playing_within" status_is Playing || fail "the second start is not playing: $(mpris PlaybackStatus)"
url_has one.mp3 || fail "the second start does not play entry 0: $(mpris Metadata)"
pass "the second start plays entry 0 of the remembered playlist"
keys "$main" F6
eventually 3 status_is Stopped || fail "F6 did not stop playback"
sleep 1.5
status_is Stopped || fail "playback did not stay stopped with AutoPlay on"
pass "F6 stops and playback stays stopped"
keys "$main" ctrl+n
eventually 3 url_has three.mp3 || fail "Ctrl+N did not move on: $(mpris Metadata)"
eventually 3 status_is Playing || fail "Ctrl+N did not play"
pass "Ctrl+N plays the next entry"
gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Player.Next >/dev/null
eventually 3 url_has two.mp3 || fail "MPRIS Next did not change xesam:url: $(mpris Metadata)"
pass "the media interface's Next changes the track"
compact=$(height "$main")
click "$main" 140 $((menu + 259))  # Show Playlist
[ "$(height "$main")" -eq $((compact + 115)) ] || fail "Show Playlist: $(height "$main") after $compact"
click "$main" 140 $((menu + 259))
[ "$(height "$main")" -eq "$compact" ] || fail "hiding the playlist did not shrink the window"
pass "Show Playlist changes the height by 115 px"
before=$(cat "$state/lastdir.ini" "$state/lastfile.ini" "$state/used1ce" | md5sum)
click "$main" 593 $((menu + 250))  # Exit
eventually 2 ended || fail "Exit did not leave at once"
[ "$(cat "$state/lastdir.ini" "$state/lastfile.ini" "$state/used1ce" | md5sum)" = "$before" ] ||
    fail "Exit changed the state files"
pass "Exit leaves at once and writes nothing"

# --- Pipes where files belong ----------------------------------------------
# A sanitizer build is several times slower at everything it does.
answer_within=0.5
[ "$sanitized" = yes ] && answer_within=2
answers_quickly() {  # the media interface answers a Get within half a second, again and again
    local i
    for i in $(seq 10); do
        timeout "$answer_within" gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
            --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player PlaybackStatus >/dev/null ||
            return 1
        sleep 0.2
    done
}
mkfifo "$home/pipe.ttp" "$home/pipe.mp3"
printf '%s\r\n' "$home/pipe.mp3" "$home/one.mp3" > "$home/entries.ttp"
printf '%s\r\n' "$home/" > "$state/lastdir.ini"
printf 'pipe.ttp\r\n' > "$state/lastfile.ini"
(cd "$home" && exec "$program" "$home/entries.ttp") >>"$tmp/program.log" 2>&1 &
pid=$!
pids+=("$pid")
main=$(wait_window "^Tracktide - entries.ttp$") || fail "a remembered pipe kept the window from appearing"
answers_quickly || fail "the media interface stopped answering with a pipe as an entry"
eventually 5 url_has one.mp3 || fail "the pipe entry was not skipped: $(mpris Metadata)"
eventually 3 status_is Playing || fail "the entry after the pipe does not play"
pass "a pipe as the remembered playlist and as an entry is skipped, and the window answers"
keys "$main" alt+F4
eventually "$ends_within" ended || fail "closing did not end the program"
(cd "$home" && exec "$program" "$home/pipe.ttp") >>"$tmp/program.log" 2>&1 &
pid=$!
pids+=("$pid")
wait_window "^Tracktide" >/dev/null || fail "a pipe as the argument kept the window from appearing"
answers_quickly || fail "the media interface does not answer with a pipe as the argument"
pass "a pipe as the argument is refused and the window answers"
kill "$pid"

echo "$passed passed, 0 failed"
