#pragma once

#include <QIcon>
#include <QPalette>
#include <QStyle>

namespace tracktide {

// An icon from the desktop's theme, else Qt's standard one.
QIcon themedIcon(const char* name, QStyle::StandardPixmap fallback);
// The transport buttons' glyphs, drawn in the palette's button text colour
// so that they read on any palette, light or dark.
enum class Glyph { Play, Stop, Previous, Next, Exit };
QIcon glyphIcon(Glyph glyph, const QPalette& palette);
// The program's own icon, also the welcome window's.
QIcon programIcon();
// The icon the three file windows share.
QIcon toolWindowIcon();

}  // namespace tracktide
