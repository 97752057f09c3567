#pragma once

#include <QImage>
#include <QWidget>

namespace tracktide {

// Shows the player's picture in its area, keeping the picture's proportions;
// without one the cover set for it, else black. Frames come from the player fitted to
// the area, painted as they are; a frame of another size (during a resize)
// is scaled. The area tells the player its size and whether it can be seen,
// so that no frame is made larger than shown, or at all unseen.
class VideoWidget : public QWidget {
    Q_OBJECT

public:
    explicit VideoWidget(QWidget* parent = nullptr);

    void setFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }
    // What shows, fitted with its proportions, while there is no frame (the
    // cover of media without video); a null image for none (black).
    void setCover(const QImage& cover);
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
    // The cover scaled once to this area's size, kept until either changes.
    const QImage& fittedCover();

    QImage frame_;
    QImage cover_;
    QImage fittedCover_;
    bool windowShown_ = true;
};

}  // namespace tracktide
