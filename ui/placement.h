#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tracktide {

// Where a secondary window of `size` goes beside a window whose frame is
// `outer` and whose client area starts at `top`: to its right with the top
// edges level, or to its left where the screen (`room`) has no space on the
// right, and always kept on the screen.
QPoint placeBesideFrame(const QRect& outer, int top, const QSize& size, const QRect& room);

// Where a window of `size` kept at `wanted` goes on the screens there are
// now (their free areas, the first the primary): where it was when it lies
// wholly on one of them, else moved the least way onto the screen it
// overlaps most (the primary when it overlaps none). A window larger than
// that screen goes to its top left corner, so the title bar can be reached.
QPoint keepOnScreens(const QPoint& wanted, const QSize& size, const QList<QRect>& screens);

}  // namespace tracktide
