#!/usr/bin/env bash
# Opens media the way Linux players do, in the real program: files, folders
# and other players' playlists named on the command line, a text file
# refused, a second start handing its arguments to the first, and the
# media interface's OpenUri. What the playlist holds is read over AT-SPI.
# usage (under dbus-run-session): open_media_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
entries() { atspi | sed -n 's/^list item\t//p' | tr '\n' '|'; }
entries_are() { [ "$(entries)" = "$1" ]; }
# One start with ARGS..., from $home, as a new program in a desktop's locale
# (where names sort ignoring case, numbers by value); waits for its window.
start_with() {
    (cd "$home" && LANG=en_US.UTF-8 exec "$program" "$@") >>"$tmp/program.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    main=$(wait_window "^Tracktide") || fail "no main window for: $*"
}
# Closes the main window as its close button does (the media interface's
# Quit), whatever has the keyboard's focus.
close_program() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method org.mpris.MediaPlayer2.Quit >/dev/null 2>&1 || true
    eventually "$ends_within" ended || fail "closing did not end the program"
    # Each start below begins from an empty list: the list kept on closing goes.
    rm -f "$state/kept.ttp"
}

music=$home/Music
mkdir -p "$music/album/cd 2" "$home/lists"
tone_file "$home/a.mp3" 20 330
gst-launch-1.0 -q audiotestsrc num-buffers=2000 samplesperbuffer=441 volume=0.3 ! audio/x-raw,rate=44100 \
    ! audioconvert ! vorbisenc ! oggmux ! filesink location="$home/b.ogg"
for name in "album/10 ten.mp3" "album/9 nine.mp3" "album/cd 2/1 first.mp3"; do cp "$home/a.mp3" "$music/$name"; done
echo "not music" > "$music/album/notes.txt"
printf '#EXTM3U\n#EXTINF:20,B\n../b.ogg\n%s\nhttp://radio.example/stream\n' "$home/a.mp3" > "$home/lists/mix.m3u"
printf '[playlist]\nFile2=%s\nFile1=../b.ogg\nNumberOfEntries=2\n' "file://$home/a.mp3" > "$home/lists/mix.pls"
echo "just some words" > "$home/words.txt"
mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"

# --- Files -------------------------------------------------------------------
start_with a.mp3 b.ogg
eventually 5 url_has a.mp3 || fail "a.mp3 does not play: $(mpris Metadata)"
eventually "$starts_playing_within" status_is Playing || fail "nothing plays"
eventually 10 entries_are "a.mp3|b.ogg|" || fail "the playlist holds: $(entries)"
close_program
[ ! -e "$state/lastfile.ini" ] || [ "$(cat "$state/lastfile.ini")" = $'\r' ] ||
    fail "media arguments were remembered: $(cat -A "$state/lastfile.ini")"
pass "tracktide a.mp3 b.ogg lists both, plays a.mp3 and remembers nothing"

# --- A folder ----------------------------------------------------------------
start_with "$music"
eventually 10 entries_are "9 nine.mp3|10 ten.mp3|1 first.mp3|" || fail "the folder gave: $(entries)"
eventually 3 url_has "Music/album/9%20nine.mp3" || fail "the first file of the folder does not play: $(mpris Metadata)"
close_program
pass "a folder adds its media with its subfolders', sorted, and not the text file"

# --- Other players' playlists ------------------------------------------------
start_with lists/mix.m3u "$home/lists/mix.pls"
eventually 10 entries_are "b.ogg|a.mp3|b.ogg|a.mp3|" || fail "the playlists gave: $(entries)"
eventually 3 url_has "lists/../b.ogg" || fail "the first entry does not play: $(mpris Metadata)"
said() { local seen; seen=$(atspi); grep -q "not local files" <<<"$seen"; }
eventually 10 said || fail "the skipped URL was not told"
xdotool key Escape
close_program
pass "an M3U and a PLS add their relative and absolute entries and skip other URLs"

# --- Something else ----------------------------------------------------------
start_with words.txt
refused() { local seen; seen=$(atspi); grep -q "words.txt: it is not a media file" <<<"$seen"; }
eventually 10 refused || fail "the text file was not refused by name"
[ "$(entries)" = "" ] || fail "a text file added: $(entries)"
xdotool key Escape
close_program
[ ! -e "$state/lastfile.ini" ] || [ "$(cat "$state/lastfile.ini")" = $'\r' ] || fail "the text file was remembered"
pass "a text file is refused by name, and nothing is added or remembered"

# --- One instance ------------------------------------------------------------
start_with a.mp3
first=$pid
eventually "$starts_playing_within" status_is Playing || fail "the first start does not play"
(cd "$home" && exec "$program" b.ogg) >>"$tmp/program.log" 2>&1 &
second=$!
second_ended() { ! kill -0 "$second" 2>/dev/null; }
eventually 5 second_ended || fail "the second start did not end"
wait "$second" || fail "the second start ended with status $?"
eventually 5 url_has b.ogg || fail "the first start does not play what the second named: $(mpris Metadata)"
[ "$(entries)" = "a.mp3|b.ogg|" ] || fail "the first start holds: $(entries)"
[ "$(pgrep -P $$ -c -f "^$program")" = 1 ] || fail "more than one Tracktide runs: $(pgrep -P $$ -a -f "^$program")"
[ "$(xdotool search --onlyvisible --name '^Tracktide' | wc -l)" = 1 ] || fail "more than one window"
pass "a second start hands its arguments to the first and ends"

# --- OpenUri -----------------------------------------------------------------
gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Player.OpenUri "file://$music/album/10%20ten.mp3" >/dev/null ||
    fail "OpenUri refused a file URI"
eventually 5 url_has "Music/album/10%20ten.mp3" || fail "OpenUri did not play the file: $(mpris Metadata)"
gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Player.OpenUri "https://example.org/a.mp3" >/dev/null 2>&1 &&
    fail "OpenUri accepted an https URI"
pass "OpenUri plays a file URI and refuses other schemes"

# --- Tags and cover over the media interface --------------------------------
mkdir -p "$home/tagged"
gst-launch-1.0 -q audiotestsrc num-buffers=2000 samplesperbuffer=441 volume=0.3 ! audio/x-raw,rate=44100 \
    ! audioconvert ! lamemp3enc ! taginject tags=title=Tidal,artist=Harbourmaster,album=Breakwater,track-number=7 \
    ! id3v2mux ! filesink location="$home/tagged/song.mp3"
gst-launch-1.0 -q videotestsrc num-buffers=1 ! video/x-raw,width=64,height=64 ! jpegenc ! filesink location="$home/tagged/cover.jpg"
gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Player.OpenUri "file://$home/tagged/song.mp3" >/dev/null
tagged() {
    local data
    data=$(mpris Metadata)
    grep -q "'xesam:title': <'Tidal'>" <<<"$data" && grep -q "'xesam:artist': <\['Harbourmaster'\]>" <<<"$data" &&
        grep -q "'xesam:album': <'Breakwater'>" <<<"$data" &&
        grep -q "'mpris:artUrl': <'file://$home/tagged/cover.jpg'>" <<<"$data"
}
eventually 10 tagged || fail "the tags and cover are not told: $(mpris Metadata)"
pass "the media interface tells the title, artist, album and cover of what plays"
pid=$first
close_program

echo "$passed passed, 0 failed"
