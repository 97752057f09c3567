#include "gst_engine.h"

#include "gst_handle.h"
#include "shown_reason.h"
#include "gst_pipeline.h"
#include "gst_setup.h"
#include "state_worker.h"
#include "subtitle_finder.h"

#include "core/regular_file.h"
#include "core/volume_scale.h"

namespace tracktide {

namespace {

// How long a state change may take before its pipeline is given up as hung.
constexpr auto kStopLimit = std::chrono::milliseconds(500);
constexpr auto kPrerollLimit = std::chrono::milliseconds(500);

}  // namespace

GstEngine::GstEngine(AudioOutput audio, QObject* parent)
    : Player(parent), audio_(audio), worker_(std::make_unique<StateWorker>()) {
    gstReady_ = setUpGStreamer(lastError_);
    prerollDeadline_.setSingleShot(true);
    prerollDeadline_.setInterval(kPrerollDeadline);
    connect(&prerollDeadline_, &QTimer::timeout, this, [this] {
        if (loaded_ && !failed_ && pipelineUp_ && !prerolled_)
            failLoad(shownReason(QT_TRANSLATE_NOOP("Player", "Timed out opening the media")));
    });
    followOnHeard_.setSingleShot(true);
    followOnHeard_.setTimerType(Qt::PreciseTimer);
    connect(&followOnHeard_, &QTimer::timeout, this, &GstEngine::waitForFollowOnSound);
}

// The pipeline goes first: it is brought down on the worker.
GstEngine::~GstEngine() { pipeline_.reset(); }

bool GstEngine::ensurePipeline() {
    if (!gstReady_) return false;
    if (!pipeline_ || pipeline_->abandoned() || !pipeline_->valid()) replacePipeline();
    return pipeline_->valid();
}

void GstEngine::replacePipeline() {
    // The old one may be the caller of this very message handler, and may
    // be deleted after this engine: it keeps nothing of ours.
    if (pipeline_) {
        pipeline_->retire();
        pipeline_.release()->deleteLater();
    }
    pipeline_ = std::make_unique<Pipeline>(
        audio_, *worker_, [this](GstMessage* msg) { onMessage(msg); },
        [this](const QImage& frame) { emit videoFrame(frame); });
    pipelineUp_ = false;
    if (!pipeline_->valid()) return;
    applyVolume();
    pipeline_->setReplayGain(replayGain_);
    pipeline_->setVideoOutput(videoSize_, videoShown_);
    if (loaded_) pipeline_->setUri(uri_);
    applySubtitleUri();
}

void GstEngine::resetLoad() {
    loaded_ = failed_ = prerolled_ = wantPlay_ = seekRescued_ = false;
    reason_ = StopReason::None;
    duration_.reset();
    selectionStart_.reset();
    selectionEnd_.reset();
    startAt_.reset();
    seekTarget_.reset();
    appliedBound_.reset();
    uri_.clear();
    path_.clear();
    playedFrom_.reset();
    lastError_.clear();
    forgetTracks();
    followOnPath_.clear();
    dropFollowOn();
}

void GstEngine::bringDownTo(int gstState) {
    prerollDeadline_.stop();
    prerolled_ = false;
    pipelineUp_ = false;
    seekTarget_.reset();
    appliedBound_.reset();
    dropFollowOn();
    resumeAfterReload_ = false;
    if (!pipeline_ || !pipeline_->valid()) return;
    // Hung (left to the worker) or failed (stuck above the state asked):
    // either way a fresh pipeline takes the next load.
    if (!pipeline_->bringDown(static_cast<GstState>(gstState), kStopLimit)) replacePipeline();
}

void GstEngine::queueStateChange(int oldState, int newState) {
    QMetaObject::invokeMethod(
        this, [this, oldState, newState] { emit playStateChanged(oldState, newState); },
        Qt::QueuedConnection);
}

void GstEngine::setState(int state) {
    const int old = state_;
    state_ = state;
    if (old != state) queueStateChange(old, state);
}

void GstEngine::failLoad(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    wantPlay_ = false;
    if (lastError_.empty()) lastError_ = why;
    reason_ = StopReason::Error;
    // A pipeline that failed takes a new file only after going through NULL.
    bringDownTo(GST_STATE_NULL);
    const int old = state_;
    state_ = Stopped;
    queueStateChange(old, Stopped);  // also (0, 0): a failed load is always told
}

bool GstEngine::open(const std::string& path) {
    if (loaded_) reason_ = StopReason::Asked;
    if (pipeline_) bringDownTo(GST_STATE_READY);
    resetLoad();
    setState(Stopped);
    emit videoFrame(QImage());

    if (!ensurePipeline()) {
        failLoad(shownReason(QT_TRANSLATE_NOOP("Player", "GStreamer is not available")));
        return false;
    }
    if (path.empty()) {
        failLoad(shownReason(QT_TRANSLATE_NOOP("Player", "No file given")));
        return false;
    }
    if (path.find('\0') != std::string::npos) {
        failLoad(shownReason(QT_TRANSLATE_NOOP("Player", "The path holds a NUL byte and names no file")));
        return false;
    }
    // Only a regular file is media; a pipe would block the source's open.
    if (const RegularFile file(path); !file.isOpen()) {
        failLoad(file.reason());
        return false;
    }
    GError* error = nullptr;
    const GCharHandle uri{gst_filename_to_uri(path.c_str(), &error)};
    const ErrorHandle failure{error};
    if (!uri) {
        failLoad(failure ? failure->message : shownReason(QT_TRANSLATE_NOOP("Player", "Not a file path")));
        return false;
    }
    uri_ = uri.get();
    path_ = path;
    pipeline_->setUri(uri_);
    loaded_ = true;
    findSubtitlesFor(path);
    return preroll();
}

bool GstEngine::preroll() {
    pipelineUp_ = true;
    playedFrom_.reset();
    prerollDeadline_.start();
    const auto result = pipeline_->changeState(GST_STATE_PAUSED, kPrerollLimit);
    if (!result) {
        failLoad(shownReason(QT_TRANSLATE_NOOP("Player", "Opening the media did not finish in time")));
        return false;
    }
    if (*result == GST_STATE_CHANGE_FAILURE) {
        failLoad(pipeline_->takeError());
        return false;
    }
    return true;
}

bool GstEngine::play() {
    if (!loaded_ || failed_ || !ensurePipeline()) return false;
    if (state_ == Playing || wantPlay_) return true;
    wantPlay_ = true;
    GstStateChangeReturn result = GST_STATE_CHANGE_SUCCESS;
    if (prerolled_) {
        result = pipeline_->setState(GST_STATE_PLAYING);
    } else if (!pipelineUp_) {
        // Stopped: preroll again, from the selection start if one is set;
        // onAsyncDone then starts it. The file may have been replaced since.
        if (const RegularFile file(path_); !file.isOpen()) {
            failLoad(file.reason());
            return false;
        }
        if (!startAt_ && selectionStart_ && *selectionStart_ > 0) startAt_ = selectionStart_;
        pipeline_->setUri(uri_);  // playbin may hold a file it was about to continue into
        return preroll();
    }
    if (result == GST_STATE_CHANGE_FAILURE) {
        failLoad(pipeline_->takeError());
        return false;
    }
    return true;
}

bool GstEngine::pause() {
    if (!loaded_ || failed_) return false;
    if (state_ == Paused) return true;
    if (state_ != Playing) return false;
    wantPlay_ = false;
    if (pipeline_->setState(GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        failLoad(pipeline_->takeError());
        return false;
    }
    setState(Paused);
    return true;
}

bool GstEngine::stop() {
    wantPlay_ = false;
    if (!loaded_) return false;
    if (failed_) return true;
    reason_ = StopReason::Asked;
    bringDownTo(GST_STATE_READY);
    setState(Stopped);
    return true;
}

bool GstEngine::close() {
    wantPlay_ = false;
    if (loaded_) reason_ = StopReason::Asked;
    if (pipeline_) bringDownTo(GST_STATE_NULL);
    const StopReason reason = reason_;
    resetLoad();
    reason_ = reason;
    setState(Stopped);
    emit videoFrame(QImage());
    return true;
}

}  // namespace tracktide
