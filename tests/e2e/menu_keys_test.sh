#!/usr/bin/env bash
# Every menu, submenu and item of the real program has an underlined letter
# of its own within its menu, as a screen reader reads the key bindings
# through AT-SPI (items with a shortcut tell that instead), and Alt with
# those letters reaches Mute and Volume Down without arrows.
# usage (under dbus-run-session): menu_keys_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
program=$build/tracktide
source "$(dirname "$0")/session_lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

mkdir -p "$state"
printf 'TT7Q2KX\r\n' > "$state/used1ce"
start_program
main=$(wait_window "^Tracktide") || fail "no main window"

menu_keys() { /usr/bin/python3 "$(dirname "$0")/menu_keys.py" >"$tmp/menus" 2>&1; }
seen() { menu_keys; [ $? -ne 2 ]; }
eventually 15 seen || fail "the menus cannot be read over AT-SPI: $(cat "$tmp/menus")"
menu_keys || fail "menu items without a letter of their own:
$(grep '^FAULT' "$tmp/menus")"
grep -q "^Options > Volume	Mute	Alt+.	0$" "$tmp/menus" || fail "Mute is not among the items read: $(cat "$tmp/menus")"
letters=$(grep -c '	Alt+.	.$' "$tmp/menus" || true)
[ "$letters" -ge 15 ] || fail "only $letters items tell their letter: $(cat "$tmp/menus")"
pass "every menu item tells a key binding, $letters their own letters, none shared in a menu"

# Alt+O opens Options; its letters then lead to Volume and Mute.
keys "$main" alt+o
letter() { sed -n "s/^$1	$2	Alt+\(.\)	.$/\1/p" "$tmp/menus" | tr 'A-Z' 'a-z'; }
for key in "$(letter Options Volume)" "$(letter 'Options > Volume' Mute)"; do
    [ -n "$key" ] || fail "no letter to press"
    xdotool key "$key"
    sleep 0.3
done
muted() {
    /usr/bin/python3 "$(dirname "$0")/menu_keys.py" >"$tmp/now" 2>/dev/null || true
    grep -q "^Options > Volume	Mute	Alt+.	1$" "$tmp/now"
}
eventually 5 muted || fail "Alt+O and the letters of Volume and Mute did not check Mute"
pass "Alt+O, then the letters of Volume and Mute, mute the sound"

# Down tells its shortcut over AT-SPI; its letter is pressed instead.
volume() {
    gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
        --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player Volume 2>/dev/null || true
}
before=$(volume)
keys "$main" alt+o
xdotool key v; sleep 0.3
xdotool key d
lowered() { [ "$(volume)" != "$before" ]; }
eventually 5 lowered || fail "Alt+O, V, D did not turn the volume down: $before, then $(volume)"
pass "Alt+O, V, D turns the volume down ($before to $(volume))"
echo "$passed passed, 0 failed"
