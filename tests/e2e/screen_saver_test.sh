#!/usr/bin/env bash
# The real program keeps the screen awake while a film plays, told to a
# stand-in screen saver on the test's own session bus: Inhibit while the
# picture plays, UnInhibit on pause, and UnInhibit of the inhibition held
# when the window is closed, before the program is gone.
# usage (under dbus-run-session): screen_saver_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
here=$(dirname "$(realpath "$0")")
source "$here/session_lib.sh"

calls=$tmp/calls
touch "$calls"
/usr/bin/python3 "$here/screen_saver_service.py" "$calls" >"$tmp/service.log" 2>&1 &
pids+=($!)
eventually 10 grep -q '^ready$' "$tmp/service.log" || fail "the stand-in service did not start: $(cat "$tmp/service.log")"

film_file "$home/film.mkv" 60
mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"
start_program "$home/film.mkv"
main=$(wait_window "^Tracktide") || fail "no main window"
eventually "$starts_playing_within" status_is Playing || fail "the film does not play: $(mpris PlaybackStatus)"

count() { grep -c "^$1 " "$calls" || true; }
has() { [ "$(count "$1")" -ge "$2" ]; }
last_cookie() { grep '^Inhibit ' "$calls" | tail -n 1 | awk '{ print $NF }'; }
eventually 5 has Inhibit 1 || fail "no Inhibit while the film plays: $(cat "$calls")"
grep -q '^Inhibit Tracktide|Playing a video [0-9]*$' "$calls" || fail "the Inhibit call: $(cat "$calls")"
pass "Inhibit(\"Tracktide\", \"Playing a video\") while the film plays"

player() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method "org.mpris.MediaPlayer2.Player.$1" >/dev/null
}
player Pause
eventually 5 has UnInhibit 1 || fail "no UnInhibit on pause: $(cat "$calls")"
[ "$(grep '^UnInhibit ' "$calls" | tail -n 1)" = "UnInhibit $(last_cookie)" ] || fail "the wrong cookie: $(cat "$calls")"
player Play
eventually 5 has Inhibit 2 || fail "no Inhibit when playing again: $(cat "$calls")"
pass "UnInhibit on pause, Inhibit again on play"

held=$(last_cookie)
keys "$main" alt+F4
eventually "$ends_within" ended || fail "the program still runs after its window closed"
# The program is gone: what it sent has reached the service by now, or never will.
eventually 2 has UnInhibit 2 || fail "no UnInhibit when the window closed: $(cat "$calls")"
[ "$(tail -n 1 "$calls")" = "UnInhibit $held" ] || fail "the inhibition held at the close was not released: $(cat "$calls")"
pass "closing the window while the film plays releases the inhibition"
echo "$passed passed, 0 failed"
