// The engine continuing into the next file without a gap: offered ahead of
// time, taken up by playbin shortly before the end, and made the load when
// its first sample is heard, not when it was taken up.
#include "gst_engine.h"

#include "follow_on.h"
#include "gst_handle.h"
#include "gst_pipeline.h"

#include "core/media_types.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tracktide {

void GstEngine::setFollowOn(const std::string& path) {
    if (path == followOnPath_) return;
    followOnPath_ = path;
    // Taken up already: AutoPlay went off, Loop on, or the playlist changed.
    if (!takenUri_.empty() || pipeline_->followOnTaken()) {
        reloadAt(position().value_or(0));
        return;
    }
    offerFollowOn();
}

bool GstEngine::reloadAt(double from) {
    const bool playing = state_ == Playing;
    const double at = duration_ ? std::min(from, *duration_) : from;
    bringDownTo(GST_STATE_READY);
    pipeline_->setUri(uri_);
    startAt_ = at;
    resumeAfterReload_ = playing;
    return preroll();
}

bool GstEngine::setReplayGain(ReplayGainMode mode) {
    if (mode == replayGain_) return true;
    replayGain_ = mode;
    if (!pipeline_ || !pipeline_->valid()) return true;
    pipeline_->setReplayGain(mode);
    flushSoundOnItsWay();
    return true;
}

void GstEngine::offerFollowOn() {
    if (!pipeline_ || !pipeline_->valid()) return;
    // A stretch that ends early, or another speed, ends as it always did.
    const bool endsEarly = appliedBound_ || (selectionEnd_ && std::isfinite(*selectionEnd_) &&
                                             (!duration_ || *selectionEnd_ < *duration_));
    std::string uri;
    // Playbin's switch without a gap is for sound alone: from or into a file
    // with a picture its streaming threads can lock each other and the
    // position query of the tick with them, so such media ends as before.
    const bool soundAlone = prerolled_ && !pipeline_->hasVideo() && isSoundName(followOnPath_);
    if (!followOnPath_.empty() && loaded_ && !failed_ && rate_ == 1.0 && !endsEarly && soundAlone &&
        followOnPath_.find('\0') == std::string::npos) {
        const GCharHandle fileUri{gst_filename_to_uri(followOnPath_.c_str(), nullptr)};
        if (fileUri) uri = fileUri.get();
    }
    pipeline_->offerFollowOn(uri);
}

void GstEngine::onFollowOnNews(GstMessage* message) {
    const GstStructure* news = gst_message_get_structure(message);
    if (!news || !loaded_ || failed_) return;
    if (gst_structure_has_name(news, FollowOn::kTaken)) {
        takenUri_ = FollowOn::uriOf(message);
        takenSoundsAt_.reset();
    } else if (gst_structure_has_name(news, FollowOn::kSounds) && FollowOn::uriOf(message) == takenUri_) {
        takenSoundsAt_ = FollowOn::runningTimeOf(message).value_or(0);
        waitForFollowOnSound();
    }
}

void GstEngine::waitForFollowOnSound() {
    if (!takenSoundsAt_ || state_ != Playing) return;  // a resume waits again
    // Asked again each time the timer fires: the sound server's clock stands
    // still while it runs short of sound, and the timer's does not.
    const auto wait = pipeline_->untilHeard(*takenSoundsAt_);
    if (!wait || *wait <= std::chrono::milliseconds(1)) {
        completeFollowOn();
        return;
    }
    followOnHeard_.start(std::chrono::ceil<std::chrono::milliseconds>(*wait));
}

bool GstEngine::completeFollowOn() {
    if (takenUri_.empty()) return false;
    followOnHeard_.stop();
    const GCharHandle path{g_filename_from_uri(takenUri_.c_str(), nullptr, nullptr)};
    uri_ = takenUri_;
    path_ = path ? path.get() : "";
    takenUri_.clear();
    takenSoundsAt_.reset();
    followOnPath_.clear();  // the next one is offered anew
    reason_ = StopReason::None;
    duration_.reset();
    selectionStart_.reset();
    selectionEnd_.reset();
    startAt_.reset();
    seekTarget_.reset();
    appliedBound_.reset();
    lastError_.clear();
    playedFrom_ = 0.0;
    playingSince_.start();
    if (const auto seconds = pipeline_->duration()) duration_ = seconds;
    offerFollowOn();
    if (!pipeline_->hasVideo()) emit videoFrame(QImage());  // no picture of the last file stays
    emit continuedInto(path_);
    return true;
}

void GstEngine::dropFollowOn() {
    followOnHeard_.stop();
    takenUri_.clear();
    takenSoundsAt_.reset();
}

}  // namespace tracktide
