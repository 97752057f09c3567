#include "gst_engine.h"

#include "gst_pipeline.h"

#include "core/regular_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tracktide {

namespace {

// How long a state change may take before its pipeline is given up as hung.
constexpr auto kStopLimit = std::chrono::milliseconds(500);
constexpr auto kPrerollLimit = std::chrono::milliseconds(500);
// How long a preroll under way may take before the load is given up: the
// state change returns at once, and some media, or a stall inside GStreamer,
// would otherwise leave the load open for good with neither preroll nor error.
constexpr auto kPrerollDeadline = std::chrono::seconds(5);
// Media whose position moved less than this between the start of playing and
// its end played nothing.
constexpr double kNoTime = 0.001;
constexpr double kMinRate = 0.001;
constexpr double kMaxRate = 64.0;

gint64 toNanoseconds(double seconds) { return static_cast<gint64>(std::llround(seconds * GST_SECOND)); }

// The mp3 decoders share one rank, and the tie goes to libav's by name.
// mpg123 decodes mp3 as well and spares loading libav and its 170-odd libraries,
// which costs more CPU than decoding a whole song.
void preferMpg123ForMp3() {
    GstRegistry* registry = gst_registry_get();
    GstPluginFeature* mpg123 = gst_registry_lookup_feature(registry, "mpg123audiodec");
    if (!mpg123) return;
    guint highest = 0;
    for (const char* rival : {"avdec_mp3", "avdec_mp3float"}) {
        if (GstPluginFeature* feature = gst_registry_lookup_feature(registry, rival)) {
            highest = std::max(highest, gst_plugin_feature_get_rank(feature));
            gst_object_unref(feature);
        }
    }
    if (gst_plugin_feature_get_rank(mpg123) == highest) gst_plugin_feature_set_rank(mpg123, highest + 1);
    gst_object_unref(mpg123);
}

}  // namespace

GstEngine::GstEngine(AudioOutput audio, QObject* parent) : Player(parent), audio_(audio) {
    prerollDeadline_.setSingleShot(true);
    prerollDeadline_.setInterval(kPrerollDeadline);
    connect(&prerollDeadline_, &QTimer::timeout, this, [this] {
        if (loaded_ && !failed_ && pipelineUp_ && !prerolled_) failLoad("Timed out opening the media");
    });
    GError* error = nullptr;
    gstReady_ = gst_init_check(nullptr, nullptr, &error);
    if (error) lastError_ = error->message;
    g_clear_error(&error);
    if (gstReady_) preferMpg123ForMp3();
}

GstEngine::~GstEngine() = default;

bool GstEngine::ensurePipeline() {
    if (!gstReady_) return false;
    if (!pipeline_ || pipeline_->abandoned() || !pipeline_->valid()) replacePipeline();
    return pipeline_->valid();
}

void GstEngine::replacePipeline() {
    // The old one may be the caller of this very message handler.
    if (pipeline_) pipeline_.release()->deleteLater();
    pipeline_ = std::make_unique<Pipeline>(
        audio_, [this](GstMessage* msg) { onMessage(msg); },
        [this](const QImage& frame) { emit videoFrame(frame); });
    pipelineUp_ = false;
    if (!pipeline_->valid()) return;
    applyVolume();
    pipeline_->setVideoOutput(videoSize_, videoShown_);
    if (loaded_) g_object_set(pipeline_->playbin(), "uri", uri_.c_str(), nullptr);
}

void GstEngine::resetLoad() {
    loaded_ = failed_ = prerolled_ = wantPlay_ = false;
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
}

void GstEngine::bringDownTo(int gstState) {
    prerollDeadline_.stop();
    prerolled_ = false;
    pipelineUp_ = false;
    seekTarget_.reset();
    appliedBound_.reset();
    if (!pipeline_ || !pipeline_->valid()) return;
    if (pipeline_->bringDown(static_cast<GstState>(gstState), kStopLimit))
        pipeline_->discardPending();
    else
        replacePipeline();  // hung: left to its helper thread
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
        failLoad("GStreamer is not available");
        return false;
    }
    if (path.empty()) {
        failLoad("No file given");
        return false;
    }
    if (path.find('\0') != std::string::npos) {
        failLoad("The path holds a NUL byte and names no file");
        return false;
    }
    // Only a regular file is media; a pipe would block the source's open.
    if (const RegularFile file(path); !file.isOpen()) {
        failLoad(file.reason());
        return false;
    }
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri) {
        failLoad(error ? error->message : "Not a file path");
        g_clear_error(&error);
        return false;
    }
    uri_ = uri;
    g_free(uri);
    path_ = path;
    g_object_set(pipeline_->playbin(), "uri", uri_.c_str(), nullptr);
    loaded_ = true;
    return preroll();
}

bool GstEngine::preroll() {
    pipelineUp_ = true;
    playedFrom_.reset();
    prerollDeadline_.start();
    const auto result = pipeline_->changeState(GST_STATE_PAUSED, kPrerollLimit);
    if (!result) {
        failLoad("Opening the media did not finish in time");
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
        result = gst_element_set_state(pipeline_->playbin(), GST_STATE_PLAYING);
    } else if (!pipelineUp_) {
        // Stopped: preroll again, from the selection start if one is set;
        // onAsyncDone then starts it. The file may have been replaced since.
        if (const RegularFile file(path_); !file.isOpen()) {
            failLoad(file.reason());
            return false;
        }
        if (!startAt_ && selectionStart_ && *selectionStart_ > 0) startAt_ = selectionStart_;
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
    if (gst_element_set_state(pipeline_->playbin(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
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

std::optional<double> GstEngine::position() const {
    if (!loaded_ || failed_) return std::nullopt;
    if (seekTarget_) return seekTarget_;
    if (!prerolled_) return startAt_;
    return queryPosition();
}

std::optional<double> GstEngine::queryPosition() const {
    gint64 ns = 0;
    if (!pipeline_ || !gst_element_query_position(pipeline_->playbin(), GST_FORMAT_TIME, &ns) || ns < 0)
        return std::nullopt;
    return static_cast<double>(ns) / GST_SECOND;
}

bool GstEngine::setPosition(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || !loaded_ || failed_) return false;
    if (duration_ && seconds > *duration_) return false;
    if (!prerolled_) {
        startAt_ = seconds;
        return true;
    }
    return seekFrom(seconds);
}

std::optional<double> GstEngine::duration() const { return duration_; }

void GstEngine::updateDuration() {
    gint64 ns = 0;
    if (!pipeline_ || !gst_element_query_duration(pipeline_->playbin(), GST_FORMAT_TIME, &ns) || ns <= 0)
        return;
    const double seconds = static_cast<double>(ns) / GST_SECOND;
    if (duration_ == seconds) return;
    duration_ = seconds;
    // The play-state notification already went out without it.
    if (state_ == Playing)
        QMetaObject::invokeMethod(this, [this] { emit durationChanged(); }, Qt::QueuedConnection);
}

std::optional<double> GstEngine::boundFrom(double start) const {
    if (selectionEnd_ && std::isfinite(*selectionEnd_) && *selectionEnd_ > start &&
        (!duration_ || *selectionEnd_ < *duration_))
        return selectionEnd_;
    return std::nullopt;
}

bool GstEngine::seekFrom(double start) {
    const std::optional<double> bound = boundFrom(start);
    // Some demuxers (16-bit PCM .au) end at once on an open stop, so the stop
    // is set, but well past the duration: an estimated duration (an mp3
    // without a Xing header) must not cut the media short.
    const double stop = bound ? *bound : duration_ ? openStop(*duration_) : -1;
    const bool ok = gst_element_seek(
        pipeline_->playbin(), rate_, GST_FORMAT_TIME,
        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
        toNanoseconds(start), stop >= 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE,
        stop >= 0 ? toNanoseconds(stop) : GST_CLOCK_TIME_NONE);
    if (ok) {
        seekTarget_ = start;
        appliedBound_ = bound;
    }
    return ok;
}

double GstEngine::openStop(double duration) { return duration * 2 + 3600; }

bool GstEngine::needsSegment(double start) const { return start > 0 || rate_ != 1.0 || boundFrom(start); }

bool GstEngine::setRate(double rate) {
    if (!std::isfinite(rate) || rate < kMinRate || rate > kMaxRate) return false;
    const double old = rate_;
    rate_ = rate;
    if (!prerolled_ || rate == old) return true;
    if (seekFrom(position().value_or(0))) return true;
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
    if (!prerolled_) return true;  // applied when the media is ready
    // Only a change of the bound needs a seek: an end at or past the media's
    // end, known or estimated, leaves the segment open, so a refined
    // duration never interrupts the sound.
    const double from = position().value_or(0);
    if (boundFrom(from) == appliedBound_) return true;
    return seekFrom(from);
}

void GstEngine::setVideoOutput(QSize size, bool shown) {
    if (size == videoSize_ && shown == videoShown_) return;
    videoSize_ = size;
    videoShown_ = shown;
    if (!pipeline_ || !pipeline_->valid()) return;
    // Frames skipped while unseen: a seek to here brings the picture back
    // now rather than at the next key frame.
    if (pipeline_->setVideoOutput(size, shown) && prerolled_ && !failed_) seekFrom(position().value_or(0));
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
    g_object_set(pipeline_->playbin(), "volume", std::pow(10.0, volume_ / 2000.0), "mute", mute_ ? TRUE : FALSE,
                 nullptr);
}

void GstEngine::onMessage(GstMessage* msg) {
    switch (GST_MESSAGE_TYPE(msg)) {
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(msg, &error, nullptr);
        const std::string text = error ? error->message : "Playback failed";
        g_clear_error(&error);
        if (loaded_) failLoad(text);
        break;
    }
    case GST_MESSAGE_EOS:
        finishAtEnd();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        onAsyncDone();
        break;
    case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(msg) == GST_OBJECT(pipeline_->playbin())) {
            GstState newState = GST_STATE_VOID_PENDING;
            gst_message_parse_state_changed(msg, nullptr, &newState, nullptr);
            if (newState == GST_STATE_PLAYING) onPlaying();
        }
        break;
    case GST_MESSAGE_DURATION_CHANGED:
        if (prerolled_) updateDuration();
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
    if (firstPreroll) {
        const double start = startAt_.value_or(0);
        startAt_.reset();
        // The seek settles with another ASYNC_DONE, which then starts playing.
        if (needsSegment(start) && seekFrom(start)) return;
    }
    if (wantPlay_ && state_ != Playing &&
        gst_element_set_state(pipeline_->playbin(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        failLoad(pipeline_->takeError());
}

void GstEngine::onPlaying() {
    if (!loaded_ || failed_ || !wantPlay_ || state_ == Playing) return;
    wantPlay_ = false;
    updateDuration();
    if (!playedFrom_) {  // a resume keeps where playing first began
        playedFrom_ = queryPosition();
        playingSince_.start();
    }
    setState(Playing);
}

bool GstEngine::playedAnyTime() const {
    if (state_ != Playing) return false;  // it ended before it could start
    const auto end = queryPosition();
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
