#!/usr/bin/env bash
# The command line of the real program: --help and --version answer without
# a display, an unknown option is named and refused, "--" ends the options so
# a file whose name starts with a dash opens, Qt's own options still work, and
# a start without a display says so in one line.
# usage (under dbus-run-session): command_line_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"

# run_bare ARGS...: runs the program with no display at all; sets $status,
# and $out and $err to what it printed.
run_bare() {
    status=0
    (cd "$home" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" "$@") \
        >"$tmp/out" 2>"$tmp/err" || status=$?
    out=$(cat "$tmp/out")
    err=$(cat "$tmp/err")
}
lines() { [ -z "$1" ] && echo 0 || wc -l <<<"$1"; }

# --- Help and version, with no display ---------------------------------------
for option in --help -h; do
    run_bare "$option"
    [ "$status" = 0 ] || fail "$option ended with status $status: $err"
    grep -q "^Usage: tracktide \[OPTION...\] \[--\] \[PATH...\]" <<<"$out" || fail "$option printed: $out"
    for told in -- --version --help -platform; do
        grep -q -- "$told" <<<"$out" || fail "$option does not tell of $told: $out"
    done
    [ -z "$err" ] || fail "$option complained: $err"
done
pass "--help and -h print the usage and end with status 0, without a display"

version=$(sed -n 's/^project(tracktide VERSION \([0-9.]*\).*/\1/Ip' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "the project's version could not be read"
for option in --version -v; do
    run_bare "$option"
    [ "$status" = 0 ] || fail "$option ended with status $status: $err"
    [ "$out" = "tracktide $version" ] || fail "$option printed: $out"
done
pass "--version and -v print \"tracktide $version\" and end with status 0"

# --- Unknown options ---------------------------------------------------------
for option in --frobnicate -x.mp3 -q --platformx -platform=offscreen; do
    run_bare "$option" a.mp3
    [ "$status" = 2 ] || fail "$option ended with status $status (expected 2): $err"
    grep -q -- "unknown option '$option'" <<<"$err" || fail "$option is not named: $err"
    [ -z "$out" ] || fail "$option printed: $out"
done
run_bare -platform
[ "$status" = 2 ] && grep -q -- "-platform' needs a value" <<<"$err" || fail "-platform without a value: $status $err"
pass "an unknown option, or one without its value, is named and ends with status 2"

# --- No display --------------------------------------------------------------
run_bare a.mp3
[ "$status" = 1 ] || fail "a start without a display ended with status $status (expected 1): $err"
[ "$(lines "$err")" = 1 ] || fail "a start without a display said more than one line: $err"
grep -qi "display" <<<"$err" || fail "a start without a display does not say so: $err"
run_bare
[ "$status" = 1 ] || fail "a bare start without a display ended with status $status"
pass "a start without a display says so in one line and ends with status 1"

# --- "--" ends the options ---------------------------------------------------
tone_file "$home/-x.mp3" 20 330
(cd "$home" && exec "$program" -- -x.mp3) >>"$tmp/program.log" 2>&1 &
pid=$!
pids+=("$pid")
wait_window "^Tracktide" >/dev/null || fail "no main window for: -- -x.mp3"
eventually 5 url_has -x.mp3 || fail "-x.mp3 does not play: $(mpris Metadata)"
eventually "$starts_playing_within" status_is Playing || fail "nothing plays"
nothing_said() { ! atspi | grep -q "No such file\|it is not"; }
nothing_said || fail "something was refused: $(atspi | grep 'No such file\|it is not')"
gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Quit >/dev/null 2>&1 || true
eventually "$ends_within" ended || fail "closing did not end the program"
pass "after --, a file named -x.mp3 opens and plays"

# --- Qt's own options --------------------------------------------------------
(cd "$home" && exec env -u DISPLAY "$program" -platform offscreen -- -x.mp3) >>"$tmp/program.log" 2>&1 &
pid=$!
pids+=("$pid")
eventually 10 url_has -x.mp3 || fail "with -platform offscreen, -x.mp3 does not play: $(mpris Metadata)"
gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Quit >/dev/null 2>&1 || true
eventually "$ends_within" ended || fail "closing did not end the program"
pass "-platform offscreen still works, without a display"
echo "$passed passed, 0 failed"
