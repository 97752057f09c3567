#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <optional>

namespace tracktide {

class Player;

// The four rows of the right-hand column, each a bar of whole numbers with a
// text field beside it.
enum class PositionRow { Progress, SelectStart, SelectEnd, Speed };
inline constexpr std::array kPositionRows{PositionRow::Progress, PositionRow::SelectStart, PositionRow::SelectEnd,
                                          PositionRow::Speed};

// A bar's limits and its small and large steps.
struct RowRange {
    int minimum;
    int maximum;
    int smallStep;
    int largeStep;
};

// What the progress, selection start, selection end and speed rows and the
// "Loop" flag hold, and the rules between them and the player, without any
// widget: the rows follow the player's position and the media's length; the
// selection start is a floor, and with Loop on the selection end sends
// playback back to the start. Whoever shows the rows reports what the user
// did through the plain calls below and follows the signals.
//
// The tick gives each time it runs what a fine fixed tick would give, but
// runs only when its outcome can change: when the shown second is due to
// change, every 15 ms while its next outcome is a seek, and at once after a
// notification or a change of a row or of Loop. While nothing plays it
// sleeps.
class PositionModel : public QObject {
    Q_OBJECT

public:
    // Shortest tick spacing while the next tick seeks; also the retry while
    // the position cannot be read.
    static constexpr int kFastTickMs = 15;
    static constexpr int kSlowestTickMs = 1000;

    // The rows at their start settings; the first tick puts playback at the
    // selection start.
    explicit PositionModel(Player& player, QObject* parent = nullptr);

    int value(PositionRow row) const { return state(row).value; }
    RowRange range(PositionRow row) const { return state(row).range; }
    const QString& fieldText(PositionRow row) const { return state(row).text; }
    bool loops() const { return loop_; }

    // A bar's value changed (the user's click, key or released drag, or any
    // write but the model's own): the row's change rule runs and the tick
    // wakes. A value outside the row's range is bounded, as a bar does.
    void changeValue(PositionRow row, int value);
    // The user drags the progress thumb to `value`: playback goes there.
    // Only a held thumb drags.
    void dragProgress(int value);
    // A bar's thumb pressed or let go. The tick leaves a held progress thumb
    // where the user holds it.
    void holdThumb(PositionRow row, bool held);
    // A field's text changed, typed or written by anyone: the row's text rule
    // runs (the selection fields move their bars).
    void changeFieldText(PositionRow row, const QString& text);
    void setLoop(bool on);

    // The first part of each play-state (and duration) notification: the
    // bars' maxima and the selection end follow the media's duration.
    void barSteps();
    // A duration the player refined while playing: the maxima follow it, and
    // the selection end only where it stood at the previous duration.
    void followRefinedDuration();
    // One run of the position tick.
    void tick();
    // Asks for a tick at once, for anything that changed the position or the
    // rate from outside (also what the user types into the progress field).
    void poke();
    // Moves playback by `seconds` (back when negative), within the media.
    bool seekBy(double seconds);
    // A speed preset: sets the rate and leaves the speed row as it is.
    void setRatePreset(double rate);
    // The rate last set, by the speed row or a preset.
    double rate() const { return rate_; }

    // True while the selection-end rule lets pending events run.
    bool inPendingEvents() const { return pendingDepth_ > 0; }
    // When the next tick is due (ms), or nothing while the tick sleeps.
    std::optional<int> nextTickIn() const;

signals:
    void valueChanged(PositionRow row, int value);
    void rangeChanged(PositionRow row, int minimum, int maximum);
    void fieldTextChanged(PositionRow row, const QString& text);
    void loopChanged(bool on);
    void pendingEventsDone();
    void rateChanged(double rate);

private:
    struct RowState {
        RowRange range;
        int value;
        QString text;
    };
    const RowState& state(PositionRow row) const { return rows_[static_cast<std::size_t>(row)]; }
    RowState& state(PositionRow row) { return rows_[static_cast<std::size_t>(row)]; }

    void writeValue(PositionRow row, int value);
    void writeMaximum(PositionRow row, int maximum);
    void writeFieldText(PositionRow row, const QString& text);
    void applyValueRule(PositionRow row, int value);
    void applyTextRule(PositionRow row, const QString& text);
    void selectionEndChanged(int value);
    void speedChanged(int value);
    bool setMaxima();
    // The end row at its maximum stands for the media's real end.
    double endForPlayer(int value) const;
    std::optional<double> shownProgress() const;
    bool showsStart() const;
    bool nextTickSeeks() const;
    void scheduleAfterTick();

    Player& player_;
    std::array<RowState, kPositionRows.size()> rows_;
    QTimer timer_;
    double rate_ = 1.0;
    int pendingDepth_ = 0;
    bool loop_ = false;
    bool progressHeld_ = false;
    bool programWrite_ = false;  // the tick's and the maxima's own writes wake no tick
    bool barsFollowDuration_ = false;  // the last bar steps found a duration
};

}  // namespace tracktide
