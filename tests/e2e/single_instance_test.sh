#!/usr/bin/env bash
# The one-instance link of the real program against troublesome company on
# the session bus: a hung earlier start that holds the name and never
# answers, a hand-off of tens of megabytes of empty paths, and a close while
# a huge folder is still being read, which must end the program at once and
# free its names for the next start.
# usage (under dbus-run-session): single_instance_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"
# A build with AddressSanitizer ($sanitized, from session_lib.sh) starts
# slower and keeps far more memory resident (red zones, quarantine): it is
# allowed twice the time and memory.
client=$(dirname "$0")/bus_client.py
mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"
tone_file "$home/a.mp3" 20 330
now_ms() { echo $(($(date +%s%N) / 1000000)); }
quit_program() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method org.mpris.MediaPlayer2.Quit >/dev/null 2>&1 || true
}
owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}
answers() {  # the media interface answers within a second
    timeout 1 gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player PlaybackStatus >/dev/null 2>&1
}
peak_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status"; }

# --- A hung earlier start holds the name -------------------------------------
/usr/bin/python3 "$client" squat >"$tmp/squatter" 2>&1 &
squatter=$!
# A stopped process ignores the usual end until it runs again: it is killed.
trap 'kill -KILL "$squatter" 2>/dev/null || true; cleanup' EXIT
squatting() { grep -q '^owned$' "$tmp/squatter"; }
eventually 10 squatting || fail "the squatter could not own the name: $(cat "$tmp/squatter")"
began=$(now_ms)
(cd "$home" && exec "$program" a.mp3) >>"$tmp/program.log" 2>&1 &
pid=$!
pids+=("$pid")
main=$(wait_window "^Tracktide") || fail "no main window beside the hung start"
took=$(($(now_ms) - began))
show_limit=2500
[ "$sanitized" = yes ] && show_limit=5000
[ "$took" -le "$show_limit" ] || fail "the window showed after $took ms beside a hung start (limit $show_limit)"
eventually "$starts_playing_within" status_is Playing || fail "the start beside the hung one does not play"
quit_program
eventually "$ends_within" ended || fail "closing did not end the program"
kill -KILL "$squatter" 2>/dev/null || true
wait "$squatter" 2>/dev/null || true
squatter_gone() { ! owned org.tracktide.Tracktide; }
eventually 5 squatter_gone || fail "the squatter's name stays"
pass "beside a hung start that holds the name, the window shows within $took ms and plays alone"

# --- Hand-offs of empty paths ------------------------------------------------
(cd "$home" && exec "$program") >>"$tmp/program.log" 2>&1 &
pid=$!
pids+=("$pid")
main=$(wait_window "^Tracktide") || fail "no main window"
eventually 5 owned org.tracktide.Tracktide || fail "the program does not own its name"
before=$(peak_kb)
/usr/bin/python3 "$client" open-nuls 40000000 >"$tmp/answer" 2>&1 || fail "the call failed: $(cat "$tmp/answer")"
answers || fail "the media interface does not answer after a 40 MB hand-off"
grep -q '^refused .*: .*' "$tmp/answer" || fail "a 40 MB hand-off of empty paths was not refused: $(cat "$tmp/answer")"
/usr/bin/python3 "$client" open-nuls 8000000 "$home/a.mp3" >"$tmp/answer2" 2>&1 ||
    fail "the call failed: $(cat "$tmp/answer2")"
grep -q '^answered' "$tmp/answer2" || fail "an 8 MB hand-off with one path was not taken: $(cat "$tmp/answer2")"
answers || fail "the media interface does not answer after an 8 MB hand-off"
eventually 10 url_has a.mp3 || fail "the one path among 8 million empty ones does not play: $(mpris Metadata)"
# A person closes a program that plays: the close comes right as playing starts.
eventually "$starts_playing_within" status_is Playing || fail "the one path among 8 million empty ones is opened but does not play"
grown=$(( ($(peak_kb) - before) / 1024 ))
limit=200
[ "$sanitized" = yes ] && limit=400
[ "$grown" -le "$limit" ] || fail "the hand-offs raised the peak memory by $grown MB (limit $limit)"
kill -0 "$pid" || fail "the program ended"
pass "a 40 MB hand-off is refused ($(cut -d' ' -f1,2 "$tmp/answer") s), the path among 8 MB of empty ones plays, peak memory +$grown MB"
quit_program
eventually "$ends_within" ended || fail "closing did not end the program"

# --- A close while a huge folder is read -------------------------------------
# In memory where it can be: removing 90,000 folders from a disk takes minutes.
tree=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d -p "$tmp")
trap 'kill -KILL "$squatter" 2>/dev/null || true; rm -rf "$tree"; cleanup' EXIT
for i in $(seq 60); do mkdir -p "$tree/$i/"{1..60}/{1..25}; done
(cd "$home" && exec "$program" "$tree") >>"$tmp/program.log" 2>&1 &
pid=$!
pids+=("$pid")
main=$(wait_window "^Tracktide") || fail "no main window"
eventually 5 owned org.tracktide.Tracktide || fail "the program does not own its name"
quit_program
began=$(now_ms)
eventually 10 ended || fail "the program still runs 10 s after its window closed"
took=$(($(now_ms) - began))
end_limit=2000
[ "$sanitized" = yes ] && end_limit=4000
[ "$took" -le "$end_limit" ] || fail "the program ended $took ms after its window closed (limit $end_limit)"
owned org.tracktide.Tracktide && fail "the name is still held after the end"
pass "closing while a folder of 90,000 subfolders is read ends the program within $took ms"
echo "$passed passed, 0 failed"
