/*
 * Shows the last frame given to setFrame. On each resize, show, hide and window-shown change, it
 * reports through outputChanged its size in device pixels and whether video can be seen. With no
 * frame it paints black. A frame of exactly that size is drawn 1:1, and any other is scaled to
 * fit, centred, with black bars.
 */
#include "video_widget.h"

#include <QPainter>

namespace tracktide {

VideoWidget::VideoWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void VideoWidget::setFrame(const QImage& frame) {
    frame_ = frame;
    update();
}

void VideoWidget::setWindowShown(bool shown) {
    // An unchanged value emits nothing.
    if (shown == windowShown_) return;
    windowShown_ = shown;
    tellOutput();
    if (shown) update();  // the last frame again until new ones come
}

void VideoWidget::tellOutput() {
    // For example, 800x600 at ratio 2 reports 1600x1200.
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
    // A frame made for this area (its borders included) is painted 1:1.
    if (frame_.size() == size() * devicePixelRatio()) {
        painter.drawImage(rect(), frame_);
        return;
    }
    // For example, a 1920x1080 frame in 800x600 scales to 800x450, drawn at y 75.
    const QSize scaled = frame_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    // Only the bars around the picture need clearing.
    const QRegion bars = QRegion(rect()) - target;
    for (const QRect& r : bars) painter.fillRect(r, Qt::black);
    // Without smoothing the scaling is nearest-pixel, which costs less per frame.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, frame_);
}

}  // namespace tracktide
