// The engine following its pipeline's bus: errors, the end, prerolls and
// the start of playing.
#include "gst_engine.h"

#include "gst_handle.h"
#include "shown_reason.h"
#include "gst_pipeline.h"

#include <utility>

namespace tracktide {

namespace {

// Media whose position moved less than this between the start of playing and
// its end played nothing.
constexpr double kNoTime = 0.001;

}  // namespace

void GstEngine::onMessage(GstMessage* msg) {
    switch (GST_MESSAGE_TYPE(msg)) {
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(msg, &error, nullptr);
        const ErrorHandle held{error};
        if (!loaded_) break;
        completeFollowOn();  // the file continued into is the one that failed
        failLoad(held ? held->message : shownReason(QT_TRANSLATE_NOOP("Player", "Playback failed")));
        break;
    }
    case GST_MESSAGE_EOS:
        completeFollowOn();  // taken up, but ended before it was heard
        finishAtEnd();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        onAsyncDone();
        break;
    case GST_MESSAGE_STATE_CHANGED:
        if (pipeline_->isOwn(msg)) {
            GstState newState = GST_STATE_VOID_PENDING;
            gst_message_parse_state_changed(msg, nullptr, &newState, nullptr);
            if (newState == GST_STATE_PLAYING) onPlaying();
        }
        break;
    case GST_MESSAGE_DURATION_CHANGED:
        if (prerolled_ && takenUri_.empty()) updateDuration();
        break;
    case GST_MESSAGE_APPLICATION:
        onFollowOnNews(msg);
        break;
    default:
        break;
    }
}

void GstEngine::onAsyncDone() {
    if (!loaded_ || failed_ || !pipelineUp_) return;
    seekTarget_.reset();
    prerollDeadline_.stop();
    const bool firstPreroll = !prerolled_;
    prerolled_ = true;
    updateDuration();
    refreshTracks();
    offerFollowOn();
    if (firstPreroll) {
        const double start = startAt_.value_or(0);
        startAt_.reset();
        // A seek settles with another ASYNC_DONE, which then starts playing.
        if (const auto seek = planFor(SeekAsk::Start, start); seek && makeSeek(*seek)) return;
    }
    const bool reloaded = std::exchange(resumeAfterReload_, false);
    if ((wantPlay_ || reloaded) && pipeline_->setState(GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        failLoad(pipeline_->takeError());
}

void GstEngine::onPlaying() {
    if (!loaded_ || failed_ || !wantPlay_) return;
    wantPlay_ = false;
    if (state_ == Playing) return;  // playing again after loading a subtitle file
    updateDuration();
    if (!playedFrom_) {  // a resume keeps where playing first began
        playedFrom_ = pipeline_->position();
        playingSince_.start();
    }
    setState(Playing);
    waitForFollowOnSound();  // resumed while the next file's sound was on its way
}

bool GstEngine::playedAnyTime() const {
    if (state_ != Playing) return false;  // it ended before it could start
    const auto end = pipeline_->position();
    if (end && playedFrom_) return *end - *playedFrom_ >= kNoTime;
    // Without positions to compare, time spent playing decides.
    return playingSince_.isValid() && playingSince_.elapsed() > 250;
}

void GstEngine::finishAtEnd() {
    if (!loaded_ || failed_ || (state_ != Playing && !wantPlay_)) return;
    reason_ = playedAnyTime() ? StopReason::EndOfMedia : StopReason::EndWithoutPlaying;
    wantPlay_ = false;
    bringDownTo(GST_STATE_READY);
    const int old = state_;
    state_ = Stopped;
    queueStateChange(old, Stopped);
}

}  // namespace tracktide
