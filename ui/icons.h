#pragma once

#include <QIcon>
#include <QStyle>

namespace tracktide {

// An icon from the desktop's theme, else Qt's standard one.
QIcon themedIcon(const char* name, QStyle::StandardPixmap fallback);
// The program's own icon, also the welcome window's.
QIcon programIcon();
// The icon the three file windows share.
QIcon toolWindowIcon();

}  // namespace tracktide
