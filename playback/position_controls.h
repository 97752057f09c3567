#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

class QCheckBox;
class QLineEdit;
class QScrollBar;

namespace tracktide {

class Player;

// The right-hand column of the main window brought to life: the progress,
// selection start, selection end and speed bars with their text fields, the
// "Loop" check box, and the position tick that follows the player.
//
// The tick gives each time it runs what a fine fixed tick would give, but
// runs only when its outcome can change: when the shown second is due to
// change, every 15 ms while its next outcome is a seek, and at once after a
// notification or a change of a bar, field or check box. While nothing
// plays it sleeps.
class PositionControls : public QObject {
    Q_OBJECT

public:
    struct Widgets {
        QScrollBar* progress;
        QLineEdit* progressText;
        QScrollBar* start;      // Select Start
        QLineEdit* startText;
        QScrollBar* end;        // Select End
        QLineEdit* endText;
        QScrollBar* speed;
        QLineEdit* speedText;
        QCheckBox* loop;
    };

    // Shortest tick spacing while the next tick seeks; also the retry while
    // the position cannot be read.
    static constexpr int kFastTickMs = 15;
    static constexpr int kSlowestTickMs = 1000;

    // Puts the bars, fields and check box at their start settings.
    PositionControls(const Widgets& widgets, Player& player, QObject* parent = nullptr);

    // The first part of each play-state (and duration) notification: the
    // bars' maxima and the selection end follow the media's duration.
    void barSteps();
    // A duration the player refined while playing: the maxima follow it, and
    // the selection end only where it stood at the previous duration.
    void followRefinedDuration();
    // One run of the position tick.
    void tick();
    // Asks for a tick at once, for anything that changed the position or the
    // rate from outside.
    void poke();
    // Moves playback by `seconds` (back when negative), within the media.
    bool seekBy(double seconds);
    // A speed preset: sets the rate and leaves the speed bar as it is.
    void setRatePreset(double rate);
    // The rate last set, by the speed bar or a preset.
    double rate() const { return rate_; }

    // True while the selection-end handler lets pending events run.
    bool inPendingEvents() const { return pendingDepth_ > 0; }
    // When the next tick is due (ms), or nothing while the tick sleeps.
    std::optional<int> nextTickIn() const;

signals:
    void pendingEventsDone();
    void rateChanged(double rate);

private:
    void applyStartSettings();
    void onStartChanged(int value);
    void onStartTextChanged(const QString& text);
    void onEndChanged(int value);
    void onEndTextChanged(const QString& text);
    void onSpeedChanged(int value);
    void onProgressDragged(int value);
    void scheduleAfterTick();
    bool nextTickSeeks() const;
    bool showsStart() const;
    bool setMaxima();
    // The end bar at its maximum stands for the media's real end.
    double endForPlayer(int value) const;
    void setProgress(int value);

    Widgets w_;
    Player& player_;
    QTimer timer_;
    double rate_ = 1.0;
    int pendingDepth_ = 0;
    bool programWrite_ = false;  // our own writes are neither drags nor news
    bool barsFollowDuration_ = false;  // the last bar steps found a duration
};

// Rounds to the nearest whole number, halves to the even neighbour, as every
// conversion from the player's seconds to a bar does.
double roundHalfEven(double seconds);
// Reads a field as a number by the locale's rules, rounded for a bar;
// nothing for text that is not a number or does not fit a 16-bit bar.
std::optional<int> barNumber(const QString& text);
// The rate as the speed field shows it: shortest decimal form, the locale's
// separator (1, 1.5, 0.01).
QString rateText(double rate);

// Volume Up and Down: five decibels louder or quieter; a level the player
// refuses leaves the volume as it was.
void stepVolume(Player& player, int hundredthsOfDb);
// Mute toggled as the menu does it: unmuted when it was muted or cannot be
// read. Returns whether it is now muted (the menu item's check).
bool toggleMute(Player& player);

}  // namespace tracktide
