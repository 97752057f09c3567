/*
 * Paints the latest frame, or else the cached fitted cover, centred with black bars around it. It
 * emits outputChanged with its device-pixel size and visibility on every resize, show and hide,
 * and when the window-shown flag changes. A frame whose fitted width exceeds its own by less than
 * kPictureWidthStep is drawn unscaled; otherwise it is scaled to fit.
 */
#include "video_widget.h"

#include "playback/picture_width.h"

#include <QPainter>

namespace tracktide {

VideoWidget::VideoWidget(QWidget* parent) : QWidget(parent) {
    // paintEvent covers every pixel, either with bars plus the picture or all black, so Qt need
    // not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void VideoWidget::setFrame(const QImage& frame) {
    frame_ = frame;
    update();
}

void VideoWidget::setCover(const QImage& cover) {
    cover_ = cover;
    // Dropping the cached fit makes the next paint rescale the new cover.
    fittedCover_ = QImage();
    update();
}

const QImage& VideoWidget::fittedCover() {
    if (cover_.isNull()) return cover_;
    // For example, a 400×300 cover in a 200×200 area at ratio 2 fits to 400×300; a new scaled copy
    // is made only when that size changes.
    const QSize fit = cover_.size().scaled(size() * devicePixelRatio(), Qt::KeepAspectRatio);
    if (fittedCover_.size() != fit) fittedCover_ = cover_.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return fittedCover_;
}

void VideoWidget::setWindowShown(bool shown) {
    // Repeating the same state neither re-signals nor repaints.
    if (shown == windowShown_) return;
    windowShown_ = shown;
    tellOutput();
    if (shown) update();  // the last frame again until new ones come
}

void VideoWidget::tellOutput() {
    // Visible only if the window is on screen and the widget itself is shown.
    emit outputChanged(size() * devicePixelRatio(), windowShown_ && isVisible());
}

void VideoWidget::resizeEvent(QResizeEvent*) { tellOutput(); }
void VideoWidget::showEvent(QShowEvent*) { tellOutput(); }
void VideoWidget::hideEvent(QHideEvent*) { tellOutput(); }

void VideoWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& picture = frame_.isNull() ? fittedCover() : frame_;
    if (picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Frames come fitted to this area and are painted 1:1; one made for
    // another size (during a resize, or while paused) is scaled to fit.
    const qreal ratio = devicePixelRatio();
    const QSize area = size() * ratio;
    const QSize fit = picture.size().scaled(area, Qt::KeepAspectRatio);
    const int narrower = fit.width() - picture.width();
    // For example, a 1270×720 frame in a 1280×720 area fits at 1270×720: narrower is 0, so it is
    // drawn 1:1. A 640×360 frame fits at 1280×720, narrower is 640, and it is scaled up.
    const QSize shown = narrower >= 0 && narrower < kPictureWidthStep ? picture.size() : fit;
    const QRect pixels(QPoint((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2), shown);
    // Device pixels are divided by the ratio back into the painter's logical coordinates.
    const QRectF target(pixels.topLeft() / ratio, pixels.size() / ratio);
    // Only the bars around the picture need clearing.
    const QRegion bars = QRegion(rect()) - target.toAlignedRect();
    for (const QRect& r : bars) painter.fillRect(r, Qt::black);
    painter.drawImage(target, picture);
}

}  // namespace tracktide
