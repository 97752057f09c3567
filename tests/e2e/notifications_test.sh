#!/usr/bin/env bash
# Desktop notifications from the real program, told to a stand-in
# notification service on the test's own session bus: each new entry that
# starts while another window is active gives one Notify call, replacing the
# last, with escaped markup and the cover; none for the entry the start-up
# plays, none while the main window is active, none with Options >
# Notifications off.
# usage (under dbus-run-session): notifications_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
here=$(dirname "$(realpath "$0")")
source "$here/session_lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

notified=$tmp/notified
touch "$notified"
/usr/bin/python3 "$here/notification_service.py" "$notified" >"$tmp/service.log" 2>&1 &
pids+=($!)
eventually 10 grep -q '^ready$' "$tmp/service.log" || fail "the stand-in service did not start: $(cat "$tmp/service.log")"

# Six tagged tones in one folder with a cover beside them, in a kept playlist.
music=$home/music
mkdir -p "$music" "$state"
gst-launch-1.0 -q videotestsrc num-buffers=1 ! video/x-raw,width=64,height=64 ! jpegenc ! filesink location="$music/cover.jpg"
titles=(One Two Three Four Five Six)
: >"$home/list.ttp"
for i in "${!titles[@]}"; do
    title=${titles[$i]}
    gst-launch-1.0 -q audiotestsrc num-buffers=2000 samplesperbuffer=441 freq=$((300 + 40 * i)) volume=0.3 \
        ! audio/x-raw,rate=44100,channels=1 ! wavenc ! filesink location="$tmp/tone.wav"
    artist="Plain Artist" album="Plain Album"
    [ "$title" = Two ] && artist="<b>Rock & Roll</b>" album="Tom & Jerry's"
    lame --quiet --tt "$title" --ta "$artist" --tl "$album" "$tmp/tone.wav" "$music/$i.mp3"
    printf '%s\r\n' "$music/$i.mp3" >>"$home/list.ttp"
done
printf 'TT7Q2KX\r\n' >"$state/used1ce"
printf '%s/\r\n' "$home" >"$state/lastdir.ini"
printf 'list.ttp\r\n' >"$state/lastfile.ini"

calls() { wc -l <"$notified"; }
has_calls() { [ "$(calls)" -ge "$1" ]; }
field() { /usr/bin/python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readlines()[int(sys.argv[2])])[sys.argv[3]])' "$notified" "$@"; }
hint() { /usr/bin/python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readlines()[int(sys.argv[2])])["hints"].get(sys.argv[3], ""))' "$notified" "$@"; }
player() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method "org.mpris.MediaPlayer2.Player.$1" >/dev/null
}
playing() { status_is Playing && url_has "music/$1.mp3"; }
# 1 while the program itself takes its main window for the active one, else
# 0, as it tells a screen reader: Qt learns that another program's window
# became active a moment after the window manager made it so.
main_active() {
    /usr/bin/python3 - <<'PY' 2>/dev/null || true
import pyatspi
desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.name.lower() == "tracktide":
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name.startswith("Tracktide"):
                print(1 if window.getState().contains(pyatspi.STATE_ACTIVE) else 0)
PY
}
activate() {  # activate WINDOW 0|1: makes WINDOW active, and waits until the program sees its main one so or not
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    main_seen() { [ "$(main_active)" = "$2" ]; }
    eventually 10 main_seen "$1" "$2" || fail "the program does not see its window as active=$2: $(main_active)"
}

start_program
main=$(wait_window "^Tracktide") || fail "no main window"
eventually 10 playing 0 || fail "the kept playlist's first entry does not play: $(mpris Metadata)"
xmessage -title other "another program" >/dev/null 2>&1 &
pids+=($!)
other=$(wait_window "^other$") || fail "no other window"
activate "$other" 0

player Next
eventually 10 playing 1 || fail "Next did not play the second entry"
eventually 5 has_calls 1 || fail "no notification for the second entry"
[ "$(field 0 summary)" = Two ] || fail "the first notification is for $(field 0 summary): the start-up's entry was told"
player Next
eventually 10 playing 2 || fail "Next did not play the third entry"
eventually 5 has_calls 2 || fail "no notification for the third entry"
player Previous
eventually 10 playing 1 || fail "Previous did not play the second entry"
eventually 5 has_calls 3 || fail "no notification for Previous"
[ "$(calls)" = 3 ] || fail "$(calls) notifications for three starts: $(cat "$notified")"
[ "$(field 0 replaces_id) $(field 1 replaces_id) $(field 2 replaces_id)" = "0 41 41" ] ||
    fail "the ids to replace: $(field 0 replaces_id) $(field 1 replaces_id) $(field 2 replaces_id)"
[ "$(field 0 body)" = $'&lt;b&gt;Rock &amp; Roll&lt;/b&gt;\nTom &amp; Jerry\'s' ] || fail "the body: $(field 0 body)"
[ "$(field 1 summary)" = Three ] && [ "$(field 2 summary)" = Two ] || fail "the titles: $(cat "$notified")"
[ "$(hint 1 image-path)" = "file://$music/cover.jpg" ] || fail "the cover: $(hint 1 image-path)"
pass "three entries started behind another window give three notifications, each replacing the last"

activate "$main" 1
player Next
eventually 10 playing 2 || fail "Next did not play the third entry again"
activate "$other" 0
player Next
eventually 10 playing 3 || fail "Next did not play the fourth entry"
eventually 5 has_calls 4 || fail "no notification for the fourth entry"
[ "$(calls)" = 4 ] && [ "$(field 3 summary)" = Four ] ||
    fail "an entry started while the main window was active was told: $(cat "$notified")"
pass "no notification while the main window is active"

keys "$main" alt+o n
eventually 5 grep -q '^notifications=0' "$state/settings.ini" || fail "Options > Notifications did not turn them off"
activate "$other" 0
player Next
eventually 10 playing 4 || fail "Next did not play the fifth entry"
keys "$main" alt+o n
eventually 5 grep -q '^notifications=1' "$state/settings.ini" || fail "Options > Notifications did not turn them on"
activate "$other" 0
player Next
eventually 10 playing 5 || fail "Next did not play the sixth entry"
eventually 5 has_calls 5 || fail "no notification once they are on again"
[ "$(calls)" = 5 ] && [ "$(field 4 summary)" = Six ] || fail "an entry was told with the option off: $(cat "$notified")"
pass "Options > Notifications turns them off and on, kept in settings.ini"
echo "$passed passed, 0 failed"
