#pragma once

#include <QImage>
#include <QWidget>

namespace tracktide {

// Shows the player's picture scaled into its area, keeping the picture's
// proportions; black where there is no picture.
class VideoWidget : public QWidget {
    Q_OBJECT

public:
    explicit VideoWidget(QWidget* parent = nullptr);

    void setFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
};

}  // namespace tracktide
