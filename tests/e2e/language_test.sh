#!/usr/bin/env bash
# On a German desktop (LANGUAGE=de) the real program speaks German, as a
# screen reader reads it: the menu bar, the Play button, and Qt's own buttons
# of the Clear question; Options > Language > English changes the open
# window at once, and the choice outlives the desktop's language at the next
# start.
# usage (under dbus-run-session): language_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LANGUAGE=de

mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"
sees() { atspi >"$tmp/accessible"; grep -qxF "$1" "$tmp/accessible"; }
seen() { sort -u "$tmp/accessible" | tr '\n' ';'; }

start_program
main=$(wait_window "^Tracktide") || fail "no main window"
eventually 15 sees "menu item	Datei" || fail "the menu bar does not read Datei; a screen reader sees: $(seen)"
sees "push button	Wiedergeben" || fail "the Play button has no German name: $(seen)"
sees "push button	Play" && fail "a button is still called Play"
pass "the menu bar reads Datei and the Play button is Wiedergeben"

keys "$main" alt+d
keys "$main" n
eventually 10 sees "push button	Ja" || fail "the Clear question has no Ja button: $(seen)"
sees "push button	Nein" || fail "the Clear question has no Nein button: $(seen)"
grep -q "Sind Sie sicher?" "$tmp/accessible" || fail "the Clear question is not German: $(seen)"
xdotool key Escape
sleep 0.3
pass "the Clear question asks in German with Qt's own Ja and Nein"

keys "$main" alt+o   # Optionen
keys "$main" s       # Sprache
keys "$main" e       # English
eventually 10 sees "menu item	File" || fail "Options > Language > English did not change the menu bar: $(seen)"
sees "push button	Play" || fail "the Play button did not follow: $(seen)"
sees "menu item	Datei" && fail "Datei is still shown"
grep -q '^language=en' "$state/settings.ini" || fail "the choice is not kept: $(cat -A "$state/settings.ini")"
pass "choosing English changes the open window at once"

keys "$main" alt+F4
eventually "$ends_within" ended || fail "closing did not end the program"
start_program
main=$(wait_window "^Tracktide") || fail "no main window at the second start"
eventually 15 sees "menu item	File" || fail "the next start does not speak the language chosen: $(seen)"
sees "push button	Play" || fail "the Play button is not English at the next start: $(seen)"
pass "the choice is kept at the next start, over the desktop's language"

echo "$passed passed, 0 failed"
