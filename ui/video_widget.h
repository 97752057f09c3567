#pragma once

#include <QImage>
#include <QWidget>

namespace tracktide {

// Shows the player's picture in its area, keeping the picture's proportions;
// black where there is no picture. Frames come from the player fitted to
// the area, painted as they are; a frame of another size (during a resize)
// is scaled. The area tells the player its size and whether it can be seen,
// so that no frame is made larger than shown, or at all unseen.
class VideoWidget : public QWidget {
    Q_OBJECT

public:
    explicit VideoWidget(QWidget* parent = nullptr);

    void setFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }
    // Whether the window holding it is on the screen (not minimised).
    void setWindowShown(bool shown);

signals:
    // The size in device pixels, and whether it can be seen.
    void outputChanged(QSize size, bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tellOutput();

    QImage frame_;
    bool windowShown_ = true;
};

}  // namespace tracktide
