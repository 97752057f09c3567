#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands where.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
passed=0 failed=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1; shift
    if "$@"; then echo "ok: $what"; passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}
for file in share/tracktide/tracktide-help.html share/applications/tracktide.desktop \
            share/mime/packages/tracktide.xml share/icons/hicolor/48x48/apps/tracktide.png \
            share/icons/hicolor/128x128/apps/tracktide.png share/icons/hicolor/scalable/apps/tracktide.svg \
            share/metainfo/org.tracktide.Tracktide.metainfo.xml share/man/man1/tracktide.1; do
    check "$file installed" test -f "$prefix/$file"
done
check "bin/tracktide installed" test -x "$prefix/bin/tracktide"
check "desktop-file-validate accepts the desktop entry" \
    desktop-file-validate "$prefix/share/applications/tracktide.desktop"
check "the desktop entry hands over files and folders as URIs" \
    grep -qx 'Exec=tracktide %U' "$prefix/share/applications/tracktide.desktop"
check "the desktop entry declares audio, video and playlist types" \
    grep -qE '^MimeType=.*audio/mpeg;.*video/mp4;.*audio/x-scpls;.*application/x-tracktide-playlist;' \
    "$prefix/share/applications/tracktide.desktop"
check "appstreamcli accepts the metainfo" \
    appstreamcli validate --no-net "$prefix/share/metainfo/org.tracktide.Tracktide.metainfo.xml"
check "the man page renders" sh -c "man -l '$prefix/share/man/man1/tracktide.1' >/dev/null 2>&1 || groff -man -Tutf8 '$prefix/share/man/man1/tracktide.1' >/dev/null"
check "the scalable icon is an SVG" grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/tracktide.svg"
check "the MIME type claims .ttp files" grep -q 'glob pattern="\*.ttp"' "$prefix/share/mime/packages/tracktide.xml"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
