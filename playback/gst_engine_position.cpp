// The engine's position, seeks, rate, selection, volume and picture.
#include "gst_engine.h"

#include "gst_pipeline.h"
#include "shown_reason.h"

#include "core/volume_scale.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tracktide {

namespace {

constexpr double kMinRate = 0.001;
constexpr double kMaxRate = 64.0;

}  // namespace

std::optional<double> GstEngine::position() const {
    if (!loaded_ || failed_) return std::nullopt;
    if (seekTarget_) return seekTarget_;
    // The next file's sound is on its way: this one is at its end until then.
    if (takenSoundsAt_ && duration_) return duration_;
    if (!prerolled_) return startAt_;
    return pipeline_->position();
}

bool GstEngine::setPosition(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || !loaded_ || failed_) return false;
    if (duration_ && seconds > *duration_) return false;
    if (!prerolled_) {
        startAt_ = seconds;
        return true;
    }
    return seekFor(SeekAsk::MoveTo, seconds);
}

std::optional<double> GstEngine::duration() const { return duration_; }

void GstEngine::updateDuration() {
    const auto seconds = pipeline_ ? pipeline_->duration() : std::nullopt;
    if (!seconds || duration_ == seconds) return;
    duration_ = seconds;
    // The play-state notification already went out without it.
    if (state_ == Playing)
        QMetaObject::invokeMethod(this, [this] { emit durationChanged(); }, Qt::QueuedConnection);
}

std::optional<Seek> GstEngine::planFor(SeekAsk ask, double from) const {
    return planSeek(ask, {.from = from,
                          .rate = rate_,
                          .selectionEnd = selectionEnd_,
                          .duration = duration_,
                          .appliedBound = appliedBound_});
}

bool GstEngine::makeSeek(const Seek& seek) {
    // A seek now would still leave playbin to continue into the file it took
    // up, also when the news of that is still on its way.
    if (!takenUri_.empty() || pipeline_->followOnTaken()) return reloadAt(seek.start);
    if (!pipeline_->seek(seek, kPrerollDeadline / 2)) {
        if (!pipeline_->abandoned()) return false;
        // The seek is stuck in the pipeline's own threads (they can lock each
        // other): the media loads afresh at the target in a new pipeline. A
        // seek stuck again right there ends the load instead of looping.
        if (std::exchange(seekRescued_, true)) {
            failLoad(shownReason(QT_TRANSLATE_NOOP("Player", "Moving within the media did not finish in time")));
            return false;
        }
        replacePipeline();
        return reloadAt(seek.start);
    }
    seekRescued_ = false;
    seekTarget_ = seek.start;
    appliedBound_ = seek.bound;
    offerFollowOn();
    return true;
}

bool GstEngine::seekFor(SeekAsk ask, double from) {
    const auto seek = planFor(ask, from);
    return !seek || makeSeek(*seek);
}

void GstEngine::flushSoundOnItsWay() {
    // Not while the next entry is taken up: a seek then reloads this one.
    if (!prerolled_ || !takenUri_.empty() || pipeline_->followOnTaken()) return;
    if (const auto at = position()) seekFor(SeekAsk::MoveTo, *at);
}

bool GstEngine::setRate(double rate) {
    if (!std::isfinite(rate) || rate < kMinRate || rate > kMaxRate) return false;
    const double old = rate_;
    rate_ = rate;
    if (!prerolled_ || rate == old) return true;
    offerFollowOn();
    if (seekFor(SeekAsk::MoveTo, position().value_or(0))) return true;
    rate_ = old;
    return false;
}

bool GstEngine::setSelectionStart(double seconds) {
    if (!std::isfinite(seconds) || !loaded_ || failed_) return false;
    selectionStart_ = seconds;
    return true;
}

bool GstEngine::setSelectionEnd(double seconds) {
    if (std::isnan(seconds) || seconds == -std::numeric_limits<double>::infinity() || !loaded_ || failed_)
        return false;
    selectionEnd_ = seconds;
    offerFollowOn();
    if (!prerolled_) return true;  // applied when the media is ready
    return seekFor(SeekAsk::SelectionEnd, position().value_or(0));
}

bool GstEngine::hasVideo() const {
    return loaded_ && prerolled_ && !failed_ && pipeline_ && pipeline_->valid() && pipeline_->videoStreams() > 0;
}

void GstEngine::setVideoOutput(QSize size, bool shown) {
    if (size == videoSize_ && shown == videoShown_) return;
    videoSize_ = size;
    videoShown_ = shown;
    if (!pipeline_ || !pipeline_->valid()) return;
    // Frames skipped while unseen: a seek to here brings the picture back
    // now rather than at the next key frame.
    if (pipeline_->setVideoOutput(size, shown) && prerolled_ && !failed_)
        seekFor(SeekAsk::MoveTo, position().value_or(0));
}

bool GstEngine::setVolume(int level) {
    if (level < kQuietest || level > kLoudest) return false;
    volume_ = level;
    applyVolume();
    return true;
}

bool GstEngine::setMute(bool on) {
    mute_ = on;
    applyVolume();
    return true;
}

void GstEngine::applyVolume() {
    if (!pipeline_ || !pipeline_->valid()) return;
    pipeline_->setGain(gainOfLevel(volume_), mute_);
}

}  // namespace tracktide
