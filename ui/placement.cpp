#include "placement.h"

#include <algorithm>

namespace tracktide {

QPoint placeBesideFrame(const QRect& outer, int top, const QSize& size, const QRect& room) {
    constexpr int kGap = 8;
    int x = outer.right() + 1 + kGap;
    if (x + size.width() - 1 > room.right()) x = outer.left() - kGap - size.width();
    x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(top, room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {x, y};
}

}  // namespace tracktide
