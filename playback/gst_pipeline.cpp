#include "gst_pipeline.h"

#include "sound_output.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <QSocketNotifier>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace tracktide {

// Hands decoded frames from the streaming thread to the Qt thread: only the
// newest sample is kept, and one wake-up is posted until it is taken.
struct FrameRelay {
    std::mutex mutex;
    std::function<void()> wake;  // cleared when the pipeline goes away
    GstSample* latest = nullptr;
    bool posted = false;
    // While the picture cannot be seen, frames are not handed over at all.
    std::atomic<bool> hidden{false};

    ~FrameRelay() {
        if (latest) gst_sample_unref(latest);
    }

    void offer(GstSample* sample) {
        if (hidden) {
            gst_sample_unref(sample);
            return;
        }
        std::lock_guard lock(mutex);
        if (latest) gst_sample_unref(latest);
        latest = sample;
        if (wake && !posted) {
            posted = true;
            wake();
        }
    }

    GstSample* take() {
        std::lock_guard lock(mutex);
        posted = false;
        return std::exchange(latest, nullptr);
    }
};

namespace {

constexpr guint kPlayFlagText = 1u << 2;  // subtitles: never shown here

GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    if (GstSample* sample = gst_app_sink_pull_sample(sink))
        (*static_cast<std::shared_ptr<FrameRelay>*>(data))->offer(sample);
    return GST_FLOW_OK;
}

GstFlowReturn onNewPreroll(GstAppSink* sink, gpointer data) {
    if (GstSample* sample = gst_app_sink_pull_preroll(sink))
        (*static_cast<std::shared_ptr<FrameRelay>*>(data))->offer(sample);
    return GST_FLOW_OK;
}

void releaseRelay(gpointer data) { delete static_cast<std::shared_ptr<FrameRelay>*>(data); }

struct MappedFrame {
    GstSample* sample;
    GstVideoFrame frame;
};

void releaseMappedFrame(void* data) {
    auto* mapped = static_cast<MappedFrame*>(data);
    gst_video_frame_unmap(&mapped->frame);
    gst_sample_unref(mapped->sample);
    delete mapped;
}

// Wraps the sample's pixels without copying them; takes the sample.
QImage imageFromSample(GstSample* sample) {
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    auto* mapped = new MappedFrame{sample, {}};
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) ||
        !gst_video_frame_map(&mapped->frame, &info, buffer, GST_MAP_READ)) {
        gst_sample_unref(sample);
        delete mapped;
        return {};
    }
    return QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped->frame, 0)),
                  GST_VIDEO_FRAME_WIDTH(&mapped->frame), GST_VIDEO_FRAME_HEIGHT(&mapped->frame),
                  GST_VIDEO_FRAME_PLANE_STRIDE(&mapped->frame, 0), QImage::Format_RGB32,
                  releaseMappedFrame, mapped);
}

GstElement* makeFrameSink(const std::shared_ptr<FrameRelay>& relay) {
    GstElement* sink = gst_element_factory_make("appsink", "video-out");
    if (!sink) return nullptr;
    // BGRx is QImage's RGB32 on this byte order: no conversion when painting.
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    g_object_set(sink, "caps", caps, "max-buffers", 1u, "drop", TRUE, "qos", TRUE,
                 "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onNewSample;
    callbacks.new_preroll = onNewPreroll;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new std::shared_ptr<FrameRelay>(relay),
                               releaseRelay);
    return sink;
}

// The picture at the size it is shown: scaled and converted to BGRx in one
// pass (borders added to keep its proportions), so no full-size frame is
// ever converted. `size` is the capsfilter that sets the size.
GstElement* makeVideoSink(const std::shared_ptr<FrameRelay>& relay, GstElement** size) {
    GstElement* scale = gst_element_factory_make("videoconvertscale", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = makeFrameSink(relay);
    if (!scale || !filter || !sink) {
        for (GstElement* e : {scale, filter, sink})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        return nullptr;
    }
    GstElement* bin = gst_bin_new("picture");
    gst_bin_add_many(GST_BIN(bin), scale, filter, sink, nullptr);
    gst_element_link_many(scale, filter, sink, nullptr);
    GstPad* input = gst_element_get_static_pad(scale, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", input));
    gst_object_unref(input);
    *size = filter;
    return bin;
}

// Discards the sound in real time. Gathered into 200 ms buffers first: a
// sink that waits for each 26 ms mp3 frame wakes the pipeline's threads so
// often that waiting costs more than decoding.
GstElement* makeDiscardingSink() {
    GstElement* sink = gst_element_factory_make("fakesink", "audio-out");
    if (!sink) return nullptr;
    g_object_set(sink, "sync", TRUE, nullptr);
    GstElement* gather = gst_element_factory_make("audiobuffersplit", nullptr);
    if (!gather) return sink;
    g_object_set(gather, "output-buffer-duration", 1, 5, nullptr);
    GstElement* bin = gst_bin_new("discarded-audio");
    gst_bin_add_many(GST_BIN(bin), gather, sink, nullptr);
    gst_element_link(gather, sink);
    GstPad* input = gst_element_get_static_pad(gather, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", input));
    gst_object_unref(input);
    return bin;
}

GstElement* makeAudioSink(AudioOutput audio) {
    if (audio == AudioOutput::Desktop && soundOutputMayExist(SoundPlaces::ofThisSession()))
        return nullptr;  // playbin's own choice among the desktop's outputs
    return makeDiscardingSink();
}

}  // namespace

Pipeline::Pipeline(AudioOutput audio, std::function<void(GstMessage*)> onMessage,
                   std::function<void(const QImage&)> onFrame)
    : frames_(std::make_shared<FrameRelay>()), onMessage_(std::move(onMessage)), onFrame_(std::move(onFrame)) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) return;
    playbin_ = GST_ELEMENT(gst_object_ref_sink(playbin));

    guint flags = 0;
    g_object_get(playbin_, "flags", &flags, nullptr);
    g_object_set(playbin_, "flags", flags & ~kPlayFlagText, nullptr);
    if (GstElement* sink = makeAudioSink(audio)) g_object_set(playbin_, "audio-sink", sink, nullptr);
    // Keeps the pitch when the rate changes.
    if (GstElement* tempo = gst_element_factory_make("scaletempo", nullptr))
        g_object_set(playbin_, "audio-filter", tempo, nullptr);
    frames_->wake = [this] { QMetaObject::invokeMethod(this, &Pipeline::deliverFrame, Qt::QueuedConnection); };
    if (GstElement* sink = makeVideoSink(frames_, &videoSize_)) g_object_set(playbin_, "video-sink", sink, nullptr);
    setVideoOutput({}, true);

    bus_ = gst_element_get_bus(playbin_);
    GPollFD fd{};
    gst_bus_get_pollfd(bus_, &fd);
    busNotifier_ = new QSocketNotifier(fd.fd, QSocketNotifier::Read, this);
    connect(busNotifier_, &QSocketNotifier::activated, this, &Pipeline::dispatchBus);
}

Pipeline::~Pipeline() {
    {
        std::lock_guard lock(frames_->mutex);
        frames_->wake = nullptr;
    }
    if (playbin_ && !abandoned_) bringDown(GST_STATE_NULL, std::chrono::milliseconds(500));
    if (bus_) gst_object_unref(bus_);
    if (playbin_) gst_object_unref(playbin_);
}

std::optional<GstStateChangeReturn> Pipeline::changeState(GstState target, std::chrono::milliseconds limit) {
    if (!playbin_ || abandoned_) return std::nullopt;
    struct Transition {
        std::mutex mutex;
        bool finished = false;
        bool leftBehind = false;
        GstStateChangeReturn result = GST_STATE_CHANGE_FAILURE;
        std::promise<void> done;
    };
    auto transition = std::make_shared<Transition>();
    auto done = transition->done.get_future();
    auto* element = GST_ELEMENT(gst_object_ref(playbin_));
    std::thread([element, target, transition] {
        const GstStateChangeReturn result = gst_element_set_state(element, target);
        bool leftBehind;
        {
            std::lock_guard lock(transition->mutex);
            transition->result = result;
            transition->finished = true;
            leftBehind = transition->leftBehind;
        }
        if (leftBehind) gst_element_set_state(element, GST_STATE_NULL);
        transition->done.set_value();
        gst_object_unref(element);
    }).detach();

    if (done.wait_for(limit) == std::future_status::ready) {
        std::lock_guard finished(transition->mutex);
        return transition->result;
    }
    std::lock_guard lock(transition->mutex);
    if (transition->finished) return transition->result;
    transition->leftBehind = true;
    abandoned_ = true;
    busNotifier_->setEnabled(false);
    {
        std::lock_guard frameLock(frames_->mutex);
        frames_->wake = nullptr;
    }
    return std::nullopt;
}

void Pipeline::setVideoOutput(QSize size, bool shown) {
    frames_->hidden = !shown;
    if (!videoSize_) return;
    // Unseen, frames still flow (the sink keeps the decoder to the clock;
    // dropped upstream of it, the decoder would race through the media) but
    // are made 2x2: almost nothing to scale or convert.
    if (!shown) size = QSize(2, 2);
    GstCaps* caps = size.width() >= 2 && size.height() >= 2
                        ? gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT,
                                              size.width(), "height", G_TYPE_INT, size.height(), "pixel-aspect-ratio",
                                              GST_TYPE_FRACTION, 1, 1, nullptr)
                        : gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    // A new size renegotiates the running stream.
    g_object_set(videoSize_, "caps", caps, nullptr);
    gst_caps_unref(caps);
}

void Pipeline::discardPending() {
    while (GstMessage* msg = gst_bus_pop(bus_)) gst_message_unref(msg);
    if (GstSample* stale = frames_->take()) gst_sample_unref(stale);
}

std::string Pipeline::takeError() {
    std::string text;
    if (GstMessage* msg = gst_bus_pop_filtered(bus_, GST_MESSAGE_ERROR)) {
        GError* error = nullptr;
        gst_message_parse_error(msg, &error, nullptr);
        if (error) text = error->message;
        g_clear_error(&error);
        gst_message_unref(msg);
    }
    return text;
}

void Pipeline::dispatchBus() {
    while (!abandoned_) {
        GstMessage* msg = gst_bus_pop(bus_);
        if (!msg) break;
        onMessage_(msg);
        gst_message_unref(msg);
    }
}

void Pipeline::deliverFrame() {
    if (GstSample* sample = frames_->take()) {
        const QImage image = imageFromSample(sample);
        if (!image.isNull()) onFrame_(image);
    }
}

}  // namespace tracktide
