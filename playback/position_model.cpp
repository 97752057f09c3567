#include "position_model.h"

#include "playback/bar_numbers.h"
#include "playback/player.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tracktide {

PositionModel::PositionModel(Player& player, QObject* parent)
    : QObject(parent),
      player_(player),
      rows_{{
          {{-1, kBarLimit, 5, 20}, 0, QStringLiteral("-1")},  // progress
          {{-1, kBarLimit, 1, 1}, 0, QStringLiteral("0")},    // selection start
          {{-1, kBarLimit, 1, 1}, 0, QStringLiteral("0")},    // selection end
          {{1, 200, 1, 10}, 100, QStringLiteral("1")},        // speed, in hundredths
      }} {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PositionModel::tick);
    // A resume wakes the tick, which sleeps while paused.
    connect(&player_, &Player::playStateChanged, this, &PositionModel::poke);
    poke();  // the first tick puts playback at the selection start
}

void PositionModel::poke() { timer_.start(0); }

std::optional<int> PositionModel::nextTickIn() const {
    if (!timer_.isActive()) return std::nullopt;
    return timer_.remainingTime();
}

void PositionModel::changeValue(PositionRow row, int value) { writeValue(row, value); }

void PositionModel::dragProgress(int value) {
    if (progressHeld_) player_.setPosition(value);
}

void PositionModel::holdThumb(PositionRow row, bool held) {
    if (row == PositionRow::Progress) progressHeld_ = held;
    if (!held) poke();
}

void PositionModel::changeFieldText(PositionRow row, const QString& text) { writeFieldText(row, text); }

void PositionModel::setLoop(bool on) {
    if (on == loop_) return;
    loop_ = on;
    emit loopChanged(on);
    poke();
}

void PositionModel::writeValue(PositionRow row, int value) {
    RowState& s = state(row);
    value = std::clamp(value, s.range.minimum, s.range.maximum);
    if (value == s.value) return;  // an unchanged value raises no change
    s.value = value;
    emit valueChanged(row, value);
    applyValueRule(row, value);
    // Whatever the user changes can change the next tick's outcome.
    if (!programWrite_) poke();
}

void PositionModel::writeMaximum(PositionRow row, int maximum) {
    RowState& s = state(row);
    // As a scroll bar does: a maximum below the minimum takes the minimum along.
    const int minimum = std::min(s.range.minimum, maximum);
    if (minimum == s.range.minimum && maximum == s.range.maximum) return;
    s.range.minimum = minimum;
    s.range.maximum = maximum;
    emit rangeChanged(row, minimum, maximum);
    writeValue(row, s.value);  // a value beyond the new range is moved into it
}

void PositionModel::writeFieldText(PositionRow row, const QString& text) {
    RowState& s = state(row);
    if (text == s.text) return;
    s.text = text;
    emit fieldTextChanged(row, text);
    applyTextRule(row, text);
}

void PositionModel::applyValueRule(PositionRow row, int value) {
    switch (row) {
    case PositionRow::Progress:
        break;  // only a drag seeks; the next tick puts a clicked bar back
    case PositionRow::SelectStart:
        player_.setSelectionStart(value);
        writeFieldText(row, QString::number(value));
        break;
    case PositionRow::SelectEnd:
        selectionEndChanged(value);
        break;
    case PositionRow::Speed:
        speedChanged(value);
        break;
    }
}

void PositionModel::applyTextRule(PositionRow row, const QString& text) {
    // The progress field is read by the next tick; the speed field is only shown.
    if (row != PositionRow::SelectStart && row != PositionRow::SelectEnd) return;
    // A single character in the end field is ignored (a first digit typed).
    if (row == PositionRow::SelectEnd && text.size() < 2) return;
    const RowRange range = state(row).range;
    const auto value = barNumber(text);
    if (value && *value >= range.minimum && *value <= range.maximum) writeValue(row, *value);
}

void PositionModel::selectionEndChanged(int value) {
    writeFieldText(PositionRow::SelectEnd, QString::number(value));
    player_.setSelectionEnd(endForPlayer(value));
    if (pendingDepth_ > 0) return;  // a nested run lets no events run
    ++pendingDepth_;
    QCoreApplication::processEvents();
    --pendingDepth_;
    player_.setSelectionEnd(endForPlayer(this->value(PositionRow::SelectEnd)));
    emit pendingEventsDone();
}

void PositionModel::speedChanged(int value) {
    rate_ = value / 100.0;
    player_.setRate(rate_);
    writeFieldText(PositionRow::Speed, rateText(rate_));
    emit rateChanged(rate_);
}

double PositionModel::endForPlayer(int value) const {
    if (value >= range(PositionRow::SelectEnd).maximum) return std::numeric_limits<double>::infinity();
    return value;
}

bool PositionModel::setMaxima() {
    const auto duration = player_.duration();
    if (!duration) return false;
    const double d = roundHalfEven(*duration);
    // A length the bars cannot hold leaves them as they were; the end row at
    // its maximum still means the media's end, so nothing is cut.
    if (d <= kBarLimit) {
        QScopedValueRollback ours(programWrite_, true);
        for (PositionRow row : {PositionRow::Progress, PositionRow::SelectStart, PositionRow::SelectEnd})
            writeMaximum(row, static_cast<int>(d));
    }
    return true;
}

void PositionModel::barSteps() {
    barsFollowDuration_ = setMaxima();
    if (!barsFollowDuration_) return;
    writeValue(PositionRow::SelectEnd, range(PositionRow::SelectEnd).maximum);
    poke();
}

void PositionModel::followRefinedDuration() {
    // A duration learned only now gets the whole bar steps.
    if (!barsFollowDuration_) return barSteps();
    // The end moves with the media's end only where the user left it there.
    const bool endAtMediaEnd = value(PositionRow::SelectEnd) == range(PositionRow::SelectEnd).maximum;
    if (!setMaxima()) return;
    if (endAtMediaEnd) writeValue(PositionRow::SelectEnd, range(PositionRow::SelectEnd).maximum);
    // A row whose value was above the new maximum was moved down by it.
    player_.setSelectionEnd(endForPlayer(value(PositionRow::SelectEnd)));
    poke();
}

std::optional<double> PositionModel::shownProgress() const { return fieldNumber(fieldText(PositionRow::Progress)); }

bool PositionModel::showsStart() const {
    const auto position = player_.position();
    return position && roundHalfEven(*position) == value(PositionRow::SelectStart);
}

bool PositionModel::nextTickSeeks() const {
    const auto p = shownProgress();
    if (!p) return false;
    return value(PositionRow::SelectStart) > *p ||
           (*p >= value(PositionRow::SelectEnd) && loop_ && !showsStart());
}

void PositionModel::tick() {
    timer_.stop();
    const int start = value(PositionRow::SelectStart);
    if (const auto p = shownProgress()) {
        if (start > *p) player_.setPosition(start);
        // Looping back: playback that still shows the start needs no seek (with
        // the end at or below the start, this is every tick, and a seek each
        // time costs more than playing).
        if (*p >= value(PositionRow::SelectEnd) && loop_ && !showsStart()) player_.setPosition(start);
    }
    QScopedValueRollback ours(programWrite_, true);
    // A thumb the user holds is left where it is.
    if (!progressHeld_) {
        if (const auto position = player_.position()) {
            const double shown = roundHalfEven(*position);
            const RowRange bar = range(PositionRow::Progress);
            if (shown >= bar.minimum && shown <= bar.maximum) writeValue(PositionRow::Progress, int(shown));
        }
    }
    writeFieldText(PositionRow::Progress, QString::number(value(PositionRow::Progress)));
    scheduleAfterTick();
}

void PositionModel::scheduleAfterTick() {
    if (player_.playState() != Player::Playing) return;  // sleeps until something happens
    if (nextTickSeeks()) {
        timer_.start(kFastTickMs);
        return;
    }
    const auto position = player_.position();
    if (!position) {
        timer_.start(kFastTickMs);
        return;
    }
    // The shown second changes when the position passes the next half.
    const double boundary = std::floor(*position + 0.5) + 0.5;
    const double ms = (boundary - *position) / rate_ * 1000.0 + 1.0;
    timer_.start(static_cast<int>(std::clamp(std::ceil(ms), double(kFastTickMs), double(kSlowestTickMs))));
}

bool PositionModel::seekBy(double seconds) {
    const auto position = player_.position();
    if (!position) return false;
    double target = std::max(0.0, *position + seconds);
    if (const auto duration = player_.duration()) target = std::min(target, *duration);
    const bool moved = player_.setPosition(target);
    poke();
    return moved;
}

void PositionModel::setRatePreset(double rate) {
    if (player_.setRate(rate)) {
        rate_ = rate;
        emit rateChanged(rate_);
    }
    poke();
}

}  // namespace tracktide
