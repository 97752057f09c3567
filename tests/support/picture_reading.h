#pragma once
// Reading what the engine drew: bright pixels (text on a black picture).

#include <QImage>
#include <QRect>

namespace tracktide::test {

// The box around the bright pixels below `fromRow` (a fraction of the
// height); empty when there are none.
inline QRect brightBox(const QImage& picture, double fromRow = 0.6) {
    QRect box;
    for (int y = static_cast<int>(picture.height() * fromRow); y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) > 200) box |= QRect(x, y, 1, 1);
    return box;
}

// The lower part of the picture, where subtitles are drawn.
inline QImage lowerPart(const QImage& picture, double fromRow = 0.6) {
    const int top = static_cast<int>(picture.height() * fromRow);
    return picture.copy(0, top, picture.width(), picture.height() - top);
}

}  // namespace tracktide::test
