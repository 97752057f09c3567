#include "video_widget.h"

#include "playback/picture_width.h"

#include <QPainter>

namespace tracktide {

VideoWidget::VideoWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void VideoWidget::setFrame(const QImage& frame) {
    frame_ = frame;
    update();
}

void VideoWidget::setWindowShown(bool shown) {
    if (shown == windowShown_) return;
    windowShown_ = shown;
    tellOutput();
    if (shown) update();  // the last frame again until new ones come
}

void VideoWidget::tellOutput() {
    emit outputChanged(size() * devicePixelRatio(), windowShown_ && isVisible());
}

void VideoWidget::resizeEvent(QResizeEvent*) { tellOutput(); }
void VideoWidget::showEvent(QShowEvent*) { tellOutput(); }
void VideoWidget::hideEvent(QHideEvent*) { tellOutput(); }

void VideoWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (frame_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Frames come fitted to this area and are painted 1:1; one made for
    // another size (during a resize, or while paused) is scaled to fit.
    const qreal ratio = devicePixelRatio();
    const QSize area = size() * ratio;
    const QSize fit = frame_.size().scaled(area, Qt::KeepAspectRatio);
    const int narrower = fit.width() - frame_.width();
    const QSize picture = narrower >= 0 && narrower < kPictureWidthStep ? frame_.size() : fit;
    const QRect pixels(QPoint((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2), picture);
    const QRectF target(pixels.topLeft() / ratio, pixels.size() / ratio);
    // Only the bars around the picture need clearing.
    const QRegion bars = QRegion(rect()) - target.toAlignedRect();
    for (const QRect& r : bars) painter.fillRect(r, Qt::black);
    painter.drawImage(target, frame_);
}

}  // namespace tracktide
