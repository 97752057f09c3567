#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree as a packager
# would (dpkg-buildpackage -us -uc -b), then checks it: lintian finds no
# error, it holds every file the desktop needs, its dependencies name the
# GStreamer plugins, and the program unpacked from it starts, plays and is
# offered by the desktop for its media types. Nothing is installed on the
# machine and the source tree is left as it was. Skipped (status 77) where
# the Debian packaging tools are missing.
# usage (under dbus-run-session): package_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")
for tool in dpkg-buildpackage dh lintian fakeroot; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

source "$(dirname "$0")/session_lib.sh"
# The copy, the package and the unpacked tree live in a folder of their own
# whose name stays the same from run to run for each source tree, so that
# ccache (where present) finds the objects of the last run.
work=${TMPDIR:-/tmp}/tracktide-package-$(printf '%s' "$source_dir" | md5sum | cut -c1-12)
rm -rf "$work"
trap 'cleanup; rm -rf "$work"' EXIT
command -v ccache >/dev/null && export CMAKE_CXX_COMPILER_LAUNCHER=ccache
version=$(sed -n 's/^project(tracktide VERSION \([0-9.]*\).*/\1/Ip' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "the project's version could not be read"

# --- The build, in a copy of the tracked and new files -----------------------
# What an in-tree package build leaves behind; the test's build must add none.
leftovers() {
    ls -d "$source_dir"/obj-* "$source_dir"/debian/{tracktide,files,.debhelper,debhelper-build-stamp} \
        "$source_dir"/../tracktide_* 2>/dev/null || true
}
leftovers_before=$(leftovers)
tree=$work/tracktide-$version
mkdir -p "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar -cf - --null --no-recursion -T -) | tar -xf - -C "$tree"
else
    tar -C "$source_dir" --exclude='./build*' --exclude=./obj-* -cf - . | tar -xf - -C "$tree"
fi
[ "$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)" = "$version" ] ||
    fail "debian/changelog's version is not the project's $version"
pass "debian/changelog carries the project's version $version"

started=$SECONDS
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=2" dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "dpkg-buildpackage failed"; }
deb=$work/tracktide_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "dpkg-buildpackage made no $(basename "$deb"): $(ls "$work")"
built_in=$((SECONDS - started))
[ "$(leftovers)" = "$leftovers_before" ] || fail "the package build left files in the source tree: $(leftovers)"
pass "dpkg-buildpackage -us -uc -b builds $(basename "$deb") in $built_in s and leaves the source tree as it was"

# --- lintian -----------------------------------------------------------------
lintian_status=0
lintian --fail-on error --display-level '>=warning' "$work"/tracktide_*.changes >"$work/lintian.log" 2>&1 ||
    lintian_status=$?
grep -v 'root privileges' "$work/lintian.log" | sed 's/^/  lintian: /' || true
! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"
[ "$lintian_status" = 0 ] || fail "lintian ended with status $lintian_status"
pass "lintian reports no error"

# --- What the package holds --------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/files"
missing=()
for file in /usr/bin/tracktide /usr/share/applications/tracktide.desktop \
            /usr/share/metainfo/org.tracktide.Tracktide.metainfo.xml /usr/share/mime/packages/tracktide.xml \
            /usr/share/icons/hicolor/16x16/apps/tracktide.png /usr/share/icons/hicolor/32x32/apps/tracktide.png \
            /usr/share/icons/hicolor/48x48/apps/tracktide.png /usr/share/icons/hicolor/128x128/apps/tracktide.png \
            /usr/share/icons/hicolor/scalable/apps/tracktide.svg /usr/share/man/man1/tracktide.1.gz \
            /usr/share/tracktide/tracktide-help.html /usr/share/doc/tracktide/copyright; do
    grep -qx "$file" "$work/files" || missing+=("$file")
done
[ ${#missing[@]} -eq 0 ] || fail "the package lacks ${missing[*]}"
pass "the package holds the program, desktop entry, media types, AppStream file, icons, man page and help page"
# Each translation in the source tree (a Qt Linguist .ts file) ships as its .qm.
translations=0
while IFS= read -r -d '' ts; do
    name=$(basename "$ts" .ts)
    grep -q "/$name\.qm$" "$work/files" || fail "the package lacks the translation $name.qm"
    translations=$((translations + 1))
done < <(find "$tree" -name '*.ts' -not -path '*/obj-*' -print0)
pass "the package holds all $translations translations of the source tree"

fields() { dpkg-deb -f "$deb" "$1" | tr -d ' ' | tr ',' '\n' | sed 's/(.*//'; }
depends=$(fields Depends)
missing=()
for dependency in libqt6widgets6 libgstreamer1.0-0 libtag1v5 gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
                  gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-x qt6-qpa-plugins xdg-utils; do
    grep -qx "$dependency" <<<"$depends" || missing+=("$dependency")
done
[ ${#missing[@]} -eq 0 ] || fail "Depends lacks ${missing[*]}: $(dpkg-deb -f "$deb" Depends)"
grep -qx fluid-soundfont-gm <<<"$(fields Recommends)" || fail "Recommends lacks the MIDI sound font"
pass "Depends holds the libraries found by dh_shlibdeps and the GStreamer plugins; the MIDI sound font is recommended"

# --- The unpacked package ----------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
desktop-file-validate "$share/applications/tracktide.desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$share/metainfo/org.tracktide.Tracktide.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli rejects the AppStream file"; }
pass "desktop-file-validate and appstreamcli accept the packaged desktop entry and AppStream file"

program=$root/usr/bin/tracktide
[ "$(env -u DISPLAY "$program" --version)" = "tracktide $version" ] || fail "the packaged program's --version"
pass "the packaged program answers --version with \"tracktide $version\""

# The desktop offers it for its media types once the MIME and desktop
# databases are updated, as the package's triggers do on install (the
# desktop lists only entries whose program is on the PATH).
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database fails on the package's MIME type"
update-desktop-database "$share/applications" || fail "update-desktop-database fails on the desktop entry"
export XDG_DATA_DIRS=$share:/usr/local/share:/usr/share XDG_DATA_HOME=$home/.local/share PATH=$root/usr/bin:$PATH
printf 'x\r\n' >"$home/list.ttp"
[ "$(gio info -a standard::content-type "$home/list.ttp" | sed -n 's/^ *standard::content-type: //p')" = \
    application/x-tracktide-playlist ] || fail "a .ttp file is not a Tracktide playlist to the desktop"
for type in audio/mpeg audio/flac video/mp4 video/x-matroska audio/x-mpegurl application/x-tracktide-playlist; do
    offered=$(gio mime "$type" 2>&1 || true)  # read whole: grep -q would cut gio off mid-write
    grep -q '^	tracktide\.desktop$' <<<"$offered" || fail "the desktop does not offer Tracktide for $type: $offered"
done
pass "the desktop offers the packaged Tracktide for audio, video and playlist types"

mkdir -p "$state"
printf 'TT7Q2KX\r\n' >"$state/used1ce"
tone_file "$home/tone.mp3" 20 440
(cd "$home" && exec "$program" tone.mp3) >>"$tmp/program.log" 2>&1 &
pid=$!
pids+=("$pid")
wait_window "^Tracktide" >/dev/null || fail "the packaged program shows no main window"
eventually 10 url_has tone.mp3 || fail "the packaged program does not open tone.mp3: $(mpris Metadata)"
eventually 5 status_is Playing || fail "the packaged program does not play: $(mpris PlaybackStatus)"
gdbus call --session --dest org.mpris.MediaPlayer2.tracktide --object-path /org/mpris/MediaPlayer2 \
    --method org.mpris.MediaPlayer2.Quit >/dev/null 2>&1 || true
eventually 5 ended || fail "the packaged program did not end on Quit"
pass "the packaged program starts and plays an mp3"
echo "$passed passed, 0 failed"
