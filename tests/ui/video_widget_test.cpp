/*
 * Checks how VideoWidget places a frame. A frame already the size of the fitted picture is drawn
 * one to one and centred between black bars. A frame of another size is scaled to fill the fitted
 * width. A null frame leaves the area black. The green first column of markedFrame shows exactly
 * where the picture begins.
 */
#include "ui/video_widget.h"

#include <gtest/gtest.h>

#include <QImage>

namespace tracktide {
namespace {

// Red with a green first column, so where the picture starts shows.
QImage markedFrame(QSize size) {
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::red);
    for (int y = 0; y < size.height(); ++y) frame.setPixel(0, y, qRgb(0, 255, 0));
    return frame;
}

// grab() renders the widget into a pixmap, so pixels are read without showing a window.
QColor shownAt(VideoWidget& area, int x, int y) { return area.grab().toImage().pixelColor(x, y); }

TEST(VideoWidget, PaintsAFrameMadeForItOneToOneBetweenBlackBars) {
    VideoWidget area;
    area.resize(389, 245);
    // 16:9 fitted into 389x245 is 389x218, made 384x216.
    area.setFrame(markedFrame(QSize(384, 216)));
    // left = 5 / 2 = 2 and top = 29 / 2 = 14, so column 1 is bar, 2 is green, 3 to 385 are red and
    // 386 is bar again.
    const int left = (389 - 384) / 2;
    const int top = (245 - 216) / 2;
    EXPECT_EQ(shownAt(area, left - 1, 120), QColor(Qt::black)) << "bar at the side";
    EXPECT_EQ(shownAt(area, left, 120), QColor(0, 255, 0)) << "first column where it belongs, not stretched";
    EXPECT_EQ(shownAt(area, left + 1, 120), QColor(Qt::red));
    EXPECT_EQ(shownAt(area, left + 383, 120), QColor(Qt::red));
    EXPECT_EQ(shownAt(area, left + 384, 120), QColor(Qt::black));
    EXPECT_EQ(shownAt(area, 200, top - 1), QColor(Qt::black)) << "bar above";
    EXPECT_EQ(shownAt(area, 200, top), QColor(Qt::red));
}

TEST(VideoWidget, ScalesAFrameMadeForAnotherSizeToFit) {
    VideoWidget area;
    area.resize(389, 245);
    // Made for a smaller area before a resize: grown to 389x219.
    area.setFrame(markedFrame(QSize(192, 108)));
    // Column 0 is only checked as not black, because scaling can blend the green column into its
    // red neighbour.
    EXPECT_NE(shownAt(area, 0, 122), QColor(Qt::black)) << "the picture reaches the left edge";
    EXPECT_EQ(shownAt(area, 388, 122).red(), 255) << "and the right";
    // A 219-row picture in 245 rows leaves about 13 rows of bar above it, so row 5 is inside the
    // bar.
    EXPECT_EQ(shownAt(area, 200, 5), QColor(Qt::black)) << "bars above and below";

    area.setFrame(QImage());
    EXPECT_EQ(shownAt(area, 200, 122), QColor(Qt::black)) << "no picture: black";
}

}  // namespace
}  // namespace tracktide
