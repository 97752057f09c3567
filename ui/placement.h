#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tracktide {

// Where a secondary window of `size` goes beside a window whose frame is
// `outer` and whose client area starts at `top`: to its right with the top
// edges level, or to its left where the screen (`room`) has no space on the
// right, and always kept on the screen.
QPoint placeBesideFrame(const QRect& outer, int top, const QSize& size, const QRect& room);

}  // namespace tracktide
