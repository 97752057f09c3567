# Shared by the end-to-end tests: a private X server with a window manager,
# a temporary home, and helpers that drive the program as a person would
# and read what plays through the desktop's media interface (MPRIS).
# Sourced with $program set (and $screen_size, WIDTHxHEIGHT, for another
# screen than 1280x1024); sets $tmp, $home, $state, $DISPLAY.
tmp=$(mktemp -d)
# A build with AddressSanitizer opens media far slower: it records a whole
# stack at each allocation, GStreamer's own too. Its engine allows a preroll
# 40 s rather than 5 s before calling it stalled, and a wait for a file to
# start playing allows as much.
sanitized=no
# grep reads all of ldd's output: with pipefail, "grep -q" quitting at the
# first match could fail ldd with a broken pipe, and so the test.
if [ -n "${program:-}" ] && ldd "$program" 2>/dev/null | grep libasan >/dev/null; then sanitized=yes; fi
starts_playing_within=5
[ "$sanitized" = yes ] && starts_playing_within=40
# Its exit also frees everything through the same slow path and then scans
# the whole heap for leaks, two seconds or more on a busy machine: a wait
# for the program to end on closing allows twice as long.
ends_within=5
[ "$sanitized" = yes ] && ends_within=10
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

passed=0
fail() {
    echo "FAIL: $*"
    [ -s "$tmp/program.log" ] && { echo "--- the program's output:"; grep -v '^ALSA\|^AL lib' "$tmp/program.log" | tail -n 40; }
    echo "$passed passed, 1 failed"
    exit 1
}
pass() { echo "ok: $*"; passed=$((passed + 1)); }

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$tmp/display")
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

home=$tmp/home
mkdir -p "$home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$tmp/runtime
# Services the bus starts (the accessibility bus) keep their sockets in this
# run's own folders, not in ones another run shares.
dbus-update-activation-environment HOME XDG_RUNTIME_DIR DISPLAY 2>/dev/null || true
state=$XDG_CONFIG_HOME/tracktide
# The tests read the English texts whatever the desktop's language; a test
# of another language sets its own.
export LANGUAGE=en
wait_window() {  # wait_window TITLE-REGEX: prints the window's id
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
height() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p'; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }
keys() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; shift; xdotool key "$@"; sleep 0.3; }
mpris() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player "$1" 2>/dev/null || true
}
eventually() {  # eventually SECONDS COMMAND...: true once the command succeeds
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do [ $SECONDS -ge $deadline ] && return 1; sleep 0.1; done
}
status_is() { [ "$(mpris PlaybackStatus)" = "(<'$1'>,)" ]; }
url_has() { mpris Metadata | grep -q "xesam:url': <'file://$home/$1'"; }
start_program() {  # start_program [ARGUMENT...]: started in the home folder, its output kept
    (cd "$home" && exec "$program" "$@") >>"$tmp/program.log" 2>&1 &
    pid=$!
    pids+=("$pid")
}
ended() { ! kill -0 "$pid" 2>/dev/null; }

# What a screen reader sees of the program (accessible_names.py's output);
# empty while the accessibility bus does not answer.
atspi() { /usr/bin/python3 "$(dirname "$0")/accessible_names.py" "$@" 2>/dev/null || true; }
tone_file() {  # tone_file PATH SECONDS FREQ: an mp3 of a steady tone
    gst-launch-1.0 -q audiotestsrc num-buffers=$(( $2 * 100 )) samplesperbuffer=441 freq="$3" volume=0.3 \
        ! audio/x-raw,rate=44100 ! audioconvert ! lamemp3enc ! xingmux ! filesink location="$1"
}
film_file() {  # film_file PATH SECONDS: a Matroska file of a steady red 320x240 picture, 10 frames a second
    gst-launch-1.0 -q videotestsrc num-buffers=$(( $2 * 10 )) pattern=red ! video/x-raw,width=320,height=240,framerate=10/1 \
        ! x264enc speed-preset=ultrafast ! h264parse ! matroskamux ! filesink location="$1"
}
