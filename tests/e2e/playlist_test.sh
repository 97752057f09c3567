#!/usr/bin/env bash
# The playlist tools in the real program: a list built with Add Files and
# never saved is back after closing and starting again; Ctrl+J finds an entry
# by typed words and Enter plays it; Ctrl+Z after New brings every entry
# back; Exit keeps nothing new. What plays is read over MPRIS, what the list
# holds from the list kept on closing.
# usage (under dbus-run-session): playlist_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"
for tune in alpha:330 beta:440 gamma:550; do
    tone_file "$home/${tune%%:*}.mp3" 20 "${tune#*:}"
done
cp "$home/beta.mp3" "$home/delta.ogg"  # listed by its name: Add Files opens on every media type
kept=$state/kept.ttp
listed="$(printf '%s\r\n' "$home/alpha.mp3" "$home/beta.mp3" "$home/delta.ogg" "$home/gamma.mp3")"

# New, answered Yes: the "Are you sure?" question is a window of its own,
# titled as the main window; it is answered once shown, and has closed after.
question() { xdotool search --onlyvisible --name "^Tracktide$" 2>/dev/null | grep -vx "$main" | head -n 1 || true; }
asking() { [ -n "$(question)" ]; }
answered() { ! asking; }
clear_list() {
    keys "$main" alt+f n
    eventually 10 asking || fail "New asked no question"
    keys "$(question)" alt+y
    eventually 10 answered || fail "the question stayed open after Yes"
}

# --- A list built with Add Files, never saved, closed ------------------------
start_program
main=$(wait_window "^Tracktide$") || fail "no main window"
menu=$(($(height "$main") - 278))
click "$main" 140 $((menu + 259))  # Show Playlist
click "$main" 589 $((menu + 339))  # Add Files
add=$(wait_window "^Add Files$") || fail "no Add Files window"
click "$add" 150 42               # the first file...
keys "$add" shift+End             # ...to the last
click "$add" 145 18               # Add
click "$add" 199 18               # Done
keys "$main" alt+F4
eventually "$ends_within" ended || fail "closing the main window did not end the program"
[ "$(cat "$kept")" = "$listed" ] || fail "the kept list is not the four files added: $(cat -A "$kept")"
pass "Add Files lists the ogg file as it opens, and closing keeps the list never saved"

# --- The next start shows it; Ctrl+J plays what the words find --------------
start_program
main=$(wait_window "^Tracktide$") || fail "no main window on the second start"
eventually "$starts_playing_within" status_is Playing || fail "the second start is not playing: $(mpris PlaybackStatus)"
url_has alpha.mp3 || fail "the second start does not play entry 0 of the kept list: $(mpris Metadata)"
pass "the next start shows the kept list and plays its entry 0"
keys "$main" ctrl+j
jump=$(wait_window "^Jump to Entry$") || fail "Ctrl+J opened no Jump to Entry window"
xdotool type --delay 50 "GAM mp3"
sleep 0.3
keys "$jump" Return
eventually 5 url_has gamma.mp3 || fail "Enter did not play the entry found: $(mpris Metadata)"
status_is Playing || fail "the entry found is not playing: $(mpris PlaybackStatus)"
pass "Ctrl+J, typed words and Enter play the matching entry"

# --- New, then Ctrl+Z brings every entry back ---------------------------------
clear_list
keys "$main" ctrl+z
eventually 5 status_is Playing || fail "the undo stopped playback: $(mpris PlaybackStatus)"
keys "$main" alt+F4
eventually "$ends_within" ended || fail "closing did not end the program"
[ "$(cat "$kept")" = "$listed" ] || fail "Ctrl+Z after New did not bring every entry back: $(cat -A "$kept")"
pass "Ctrl+Z after New brings every entry back, playback untouched"

# --- Each item of the Playlist menu has its name; Exit keeps nothing new ---
start_program
main=$(wait_window "^Tracktide$") || fail "no main window on the third start"
menu_keys() { /usr/bin/python3 "$(dirname "$0")/menu_keys.py" >"$tmp/menus" 2>&1; }
seen() { menu_keys; [ $? -ne 2 ]; }
eventually 15 seen || fail "the menus cannot be read over AT-SPI: $(cat "$tmp/menus")"
for item in "Playlist	Jump to Entry..." "Playlist	Sort" "Playlist > Sort	By File Name" "Playlist > Sort	By Full Path" \
    "Playlist > Sort	By Title" "Playlist > Sort	By Artist, Album and Track" "Playlist > Sort	Reverse Order" \
    "Playlist	Remove Duplicates" "Playlist	Remove Missing Files" "Playlist	Undo" "Playlist	Redo"; do
    grep -qF "$item	" "$tmp/menus" || fail "a screen reader does not read \"$item\": $(grep '^Playlist' "$tmp/menus")"
done
grep -q '^FAULT.*Playlist' "$tmp/menus" && fail "Playlist items without a key of their own: $(grep '^FAULT' "$tmp/menus")"
pass "a screen reader reads each item of the Playlist menu by its name, each with its key"
clear_list
keys "$main" alt+f x              # Exit
eventually "$ends_within" ended || fail "Exit did not end the program"
[ "$(cat "$kept")" = "$listed" ] || fail "Exit changed the kept list: $(cat -A "$kept")"
pass "Exit keeps nothing new"

# --- The same keys, then closing: New had emptied the list ------------------
start_program
main=$(wait_window "^Tracktide$") || fail "no main window on the fourth start"
clear_list
keys "$main" alt+F4
eventually "$ends_within" ended || fail "closing did not end the program"
[ "$(cat "$kept")" = "" ] || fail "New did not empty the list the undo brought back: $(cat -A "$kept")"
pass "the keys used above do empty the list, so the undo above restored it"
echo "$passed passed"
