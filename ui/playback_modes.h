#pragma once

#include <QObject>

namespace tracktide {

// The three play settings of the bottom row: Loop, AutoPlay and Click to
// play. The check boxes show them and set them; the sequencer follows
// AutoPlay and Click to play, Loop is kept in step with the position
// model's, and the desktop's media interface reads and sets Loop and
// AutoPlay. Each signal fires only when its value really changes.
class PlaybackModes : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool loops() const { return loops_; }
    bool autoPlays() const { return autoPlays_; }
    bool clicksPlay() const { return clicksPlay_; }

    void setLoops(bool on) {
        if (on == loops_) return;
        loops_ = on;
        emit loopsChanged(on);
    }
    void setAutoPlays(bool on) {
        if (on == autoPlays_) return;
        autoPlays_ = on;
        emit autoPlaysChanged(on);
    }
    void setClicksPlay(bool on) {
        if (on == clicksPlay_) return;
        clicksPlay_ = on;
        emit clicksPlayChanged(on);
    }

signals:
    void loopsChanged(bool on);
    void autoPlaysChanged(bool on);
    void clicksPlayChanged(bool on);

private:
    bool loops_ = false;
    bool autoPlays_ = true;
    bool clicksPlay_ = true;
};

}  // namespace tracktide
