/*
 * Pure geometry for placing windows: both functions take rectangles and a size and return a
 * top-left point, clamped to keep the window inside the chosen area where it fits.
 */
#include "placement.h"

#include <algorithm>

namespace tracktide {

QPoint placeBesideFrame(const QRect& outer, int top, const QSize& size, const QRect& room) {
    constexpr int kGap = 8;
    // QRect::right is left plus width minus one, hence the +1: a frame spanning x 0 to 799 gives x
    // 808.
    int x = outer.right() + 1 + kGap;
    if (x + size.width() - 1 > room.right()) x = outer.left() - kGap - size.width();
    // std::max keeps the upper bound at least the lower one when the window is wider than the
    // room, so it lands at room.left().
    x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(top, room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {x, y};
}

QPoint keepOnScreens(const QPoint& wanted, const QSize& size, const QList<QRect>& screens) {
    if (screens.isEmpty()) return wanted;
    const QRect window(wanted, size);
    const auto overlap = [&window](const QRect& screen) {
        const QRect shared = window.intersected(screen);
        return qint64(shared.width()) * shared.height();
    };
    // Starting from the first screen, the primary, a window overlapping no screen goes there.
    QRect best = screens.front();
    for (const QRect& screen : screens) {
        if (screen.contains(window)) return wanted;
        if (overlap(screen) > overlap(best)) best = screen;
    }
    const int x = std::clamp(wanted.x(), best.left(), std::max(best.left(), best.right() + 1 - size.width()));
    const int y = std::clamp(wanted.y(), best.top(), std::max(best.top(), best.bottom() + 1 - size.height()));
    return {x, y};
}

}  // namespace tracktide
