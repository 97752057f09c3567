#!/usr/bin/env bash
# AutoPlay's advance without a gap, heard at the private sound server: the
# media interface names the next entry when its sound starts, not when the
# player took it up seconds before. The first entry is silence and the second
# a tone, so the first sound the server plays is the second entry's start.
# usage (under dbus-run-session, PULSE_SERVER naming the private server):
#   gapless_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"

gst-launch-1.0 -q audiotestsrc wave=silence num-buffers=300 samplesperbuffer=441 ! audio/x-raw,rate=44100 \
    ! audioconvert ! wavenc ! filesink location="$home/first.wav"
gst-launch-1.0 -q audiotestsrc num-buffers=300 samplesperbuffer=441 volume=0.3 ! audio/x-raw,rate=44100 \
    ! audioconvert ! wavenc ! filesink location="$home/second.wav"
mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"

# A null sink of this run's own, the program's output: other tests play to
# the server's own sink at the same time.
sink=gapless-$$
module=$(pactl load-module module-null-sink sink_name=$sink) || fail "no sink of its own at the sound server"
trap 'pactl unload-module "$module" 2>/dev/null || true; cleanup' EXIT
export PULSE_SINK=$sink

# When the server first plays a sound, and when the media interface first
# tells of the second entry: seconds since the epoch, one line each.
stdbuf -oL gdbus monitor --session --dest org.mpris.MediaPlayer2.tracktide \
    --object-path /org/mpris/MediaPlayer2 2>/dev/null | python3 -u -c '
import sys, time
for line in sys.stdin:
    if "second.wav" in line:
        print(f"{time.time():.4f}")
        break
' >"$tmp/told" &
pids+=($!)
parec --device=$sink.monitor --raw --format=s16le --rate=44100 --channels=1 --latency-msec=5 | python3 -u -c '
import sys, time
while True:
    chunk = sys.stdin.buffer.read(88)
    if not chunk:
        break
    if any(chunk):
        print(f"{time.time():.4f}")
        break
' >"$tmp/heard" &
pids+=($!)
eventually 5 pgrep -f "device=$sink.monitor" >/dev/null || fail "parec did not start"

start_program first.wav second.wav
eventually "$starts_playing_within" url_has first.wav || fail "first.wav does not play: $(mpris Metadata)"
url_has second.wav && fail "second.wav named while the first plays"
eventually 10 test -s "$tmp/heard" || fail "the server played no sound"
eventually 5 test -s "$tmp/told" || fail "the media interface never named second.wav: $(mpris Metadata)"
status_is Playing || fail "playback did not go on: $(mpris PlaybackStatus)"
heard=$(cat "$tmp/heard")
told=$(cat "$tmp/told")
python3 -c "import sys; sys.exit(0 if abs($told - $heard) <= 0.1 else 1)" ||
    fail "the media interface named second.wav $(python3 -c "print(round($told - $heard, 3))") s after its sound started"
pass "the media interface names the next entry within 0.1 s of its sound ($(python3 -c "print(round($told - $heard, 3))") s)"
echo "$passed passed"
