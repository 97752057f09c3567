#include "position_controls.h"

#include "playback/player.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <cfenv>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tracktide {

namespace {

constexpr double kBarLimit = std::numeric_limits<qint16>::max();

std::optional<double> shownNumber(const QLineEdit* field) {
    bool ok = false;
    const double value = QLocale().toDouble(field->text(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

double roundHalfEven(double seconds) {
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(seconds);
    std::fesetround(old);
    return rounded;
}

std::optional<int> barNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const double rounded = roundHalfEven(value);
    if (rounded < -kBarLimit - 1 || rounded > kBarLimit) return std::nullopt;
    return static_cast<int>(rounded);
}

QString rateText(double rate) { return QLocale().toString(rate, 'g', QLocale::FloatingPointShortest); }

void stepVolume(Player& player, int hundredthsOfDb) {
    if (const auto level = player.volume()) player.setVolume(*level + hundredthsOfDb);
}

bool toggleMute(Player& player) {
    const auto muted = player.mute();
    if (!muted || *muted) {
        player.setMute(false);
        return false;
    }
    player.setMute(true);
    return true;
}

void PositionControls::applyStartSettings() {
    const auto setUp = [](QScrollBar* bar, int min, int max, int small, int large, int value) {
        bar->setRange(min, max);
        bar->setSingleStep(small);
        bar->setPageStep(large);
        bar->setValue(value);
        // A drag moves the thumb; the value changes when it is let go.
        bar->setTracking(false);
    };
    setUp(w_.progress, -1, 32767, 5, 20, 0);
    setUp(w_.start, -1, 32767, 1, 1, 0);
    setUp(w_.end, -1, 32767, 1, 1, 0);
    setUp(w_.speed, 1, 200, 1, 10, 100);
    w_.progressText->setText("-1");
    w_.startText->setText("0");
    w_.endText->setText("0");
    w_.speedText->setText("1");
    w_.loop->setChecked(false);
}

PositionControls::PositionControls(const Widgets& widgets, Player& player, QObject* parent)
    : QObject(parent), w_(widgets), player_(player) {
    applyStartSettings();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PositionControls::tick);

    connect(w_.start, &QScrollBar::valueChanged, this, &PositionControls::onStartChanged);
    connect(w_.startText, &QLineEdit::textChanged, this, &PositionControls::onStartTextChanged);
    connect(w_.end, &QScrollBar::valueChanged, this, &PositionControls::onEndChanged);
    connect(w_.endText, &QLineEdit::textChanged, this, &PositionControls::onEndTextChanged);
    connect(w_.speed, &QScrollBar::valueChanged, this, &PositionControls::onSpeedChanged);
    connect(w_.progress, &QScrollBar::sliderMoved, this, &PositionControls::onProgressDragged);

    // Whatever the user changes can change the next tick's outcome.
    for (QScrollBar* bar : {w_.progress, w_.start, w_.end, w_.speed}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!programWrite_) poke();
        });
        connect(bar, &QScrollBar::sliderReleased, this, &PositionControls::poke);
    }
    connect(w_.progressText, &QLineEdit::textEdited, this, &PositionControls::poke);
    connect(w_.loop, &QCheckBox::toggled, this, &PositionControls::poke);
    // A resume wakes the tick, which sleeps while paused.
    connect(&player_, &Player::playStateChanged, this, &PositionControls::poke);
    poke();  // the first tick puts playback at the selection start
}

void PositionControls::poke() { timer_.start(0); }

std::optional<int> PositionControls::nextTickIn() const {
    if (!timer_.isActive()) return std::nullopt;
    return timer_.remainingTime();
}

bool PositionControls::setMaxima() {
    const auto duration = player_.duration();
    if (!duration) return false;
    const double d = roundHalfEven(*duration);
    // A length the bars cannot hold leaves them as they were; the end bar at
    // its maximum still means the media's end, so nothing is cut.
    if (d <= kBarLimit) {
        const QScopedValueRollback ours(programWrite_, true);
        const int max = static_cast<int>(d);
        w_.progress->setMaximum(max);
        w_.start->setMaximum(max);
        w_.end->setMaximum(max);
    }
    return true;
}

void PositionControls::barSteps() {
    barsFollowDuration_ = setMaxima();
    if (!barsFollowDuration_) return;
    w_.end->setValue(w_.end->maximum());
    poke();
}

void PositionControls::followRefinedDuration() {
    // A duration learned only now gets the whole bar steps.
    if (!barsFollowDuration_) return barSteps();
    // The end moves with the media's end only where the user left it there.
    const bool endAtMediaEnd = w_.end->value() == w_.end->maximum();
    if (!setMaxima()) return;
    if (endAtMediaEnd) w_.end->setValue(w_.end->maximum());
    // A bar whose value was above the new maximum was moved down by it.
    player_.setSelectionEnd(endForPlayer(w_.end->value()));
    poke();
}

double PositionControls::endForPlayer(int value) const {
    if (value >= w_.end->maximum()) return std::numeric_limits<double>::infinity();
    return value;
}

bool PositionControls::nextTickSeeks() const {
    const auto p = shownNumber(w_.progressText);
    if (!p) return false;
    return w_.start->value() > *p || (*p >= w_.end->value() && w_.loop->isChecked() && !showsStart());
}

bool PositionControls::showsStart() const {
    const auto position = player_.position();
    return position && roundHalfEven(*position) == w_.start->value();
}

void PositionControls::tick() {
    timer_.stop();
    if (const auto p = shownNumber(w_.progressText)) {
        if (w_.start->value() > *p) player_.setPosition(w_.start->value());
        // Looping back: playback that still shows the start needs no seek (with
        // the end at or below the start, this is every tick, and a seek each
        // time costs more than playing).
        if (*p >= w_.end->value() && w_.loop->isChecked() && !showsStart())
            player_.setPosition(w_.start->value());
    }
    // A thumb the user holds is left where it is.
    if (!w_.progress->isSliderDown()) {
        if (const auto position = player_.position()) {
            const double shown = roundHalfEven(*position);
            if (shown >= w_.progress->minimum() && shown <= w_.progress->maximum())
                setProgress(static_cast<int>(shown));
        }
    }
    {
        const QScopedValueRollback ours(programWrite_, true);
        w_.progressText->setText(QString::number(w_.progress->value()));
    }
    scheduleAfterTick();
}

void PositionControls::setProgress(int value) {
    const QScopedValueRollback ours(programWrite_, true);
    w_.progress->setValue(value);
}

void PositionControls::scheduleAfterTick() {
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

void PositionControls::onProgressDragged(int value) {
    if (programWrite_ || !w_.progress->isSliderDown()) return;
    player_.setPosition(value);
}

void PositionControls::onStartChanged(int value) {
    player_.setSelectionStart(value);
    w_.startText->setText(QString::number(value));
}

void PositionControls::onStartTextChanged(const QString& text) {
    const auto value = barNumber(text);
    if (value && *value >= w_.start->minimum() && *value <= w_.start->maximum()) w_.start->setValue(*value);
}

void PositionControls::onEndChanged(int value) {
    w_.endText->setText(QString::number(value));
    player_.setSelectionEnd(endForPlayer(value));
    if (pendingDepth_ > 0) return;  // a nested run lets no events run
    ++pendingDepth_;
    QCoreApplication::processEvents();
    --pendingDepth_;
    player_.setSelectionEnd(endForPlayer(w_.end->value()));
    emit pendingEventsDone();
}

void PositionControls::onEndTextChanged(const QString& text) {
    if (text.size() < 2) return;
    const auto value = barNumber(text);
    if (value && *value >= w_.end->minimum() && *value <= w_.end->maximum()) w_.end->setValue(*value);
}

void PositionControls::onSpeedChanged(int value) {
    rate_ = value / 100.0;
    player_.setRate(rate_);
    w_.speedText->setText(rateText(rate_));
    emit rateChanged(rate_);
}

bool PositionControls::seekBy(double seconds) {
    const auto position = player_.position();
    if (!position) return false;
    double target = std::max(0.0, *position + seconds);
    if (const auto duration = player_.duration()) target = std::min(target, *duration);
    const bool moved = player_.setPosition(target);
    poke();
    return moved;
}

void PositionControls::setRatePreset(double rate) {
    if (player_.setRate(rate)) {
        rate_ = rate;
        emit rateChanged(rate_);
    }
    poke();
}

}  // namespace tracktide
