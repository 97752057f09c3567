#pragma once

#include <QRect>

namespace tracktide {

// Window layouts are given in twips: 15 of them to a device-independent pixel.
constexpr int fromTwips(int twips) { return twips / 15; }

inline QRect twips(int left, int top, int width, int height) {
    return QRect(fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height));
}

}  // namespace tracktide
