#include "gst_pipeline.h"

#include "element_chain.h"
#include "local_only.h"
#include "picture_sink.h"
#include "sound_output.h"

#include <QSocketNotifier>

#include <future>
#include <mutex>
#include <thread>

namespace tracktide {

namespace {

// playbin's GstPlayFlags. Sound, picture, software volume and
// deinterlacing (passed through for progressive media); no subtitles, and
// none of the converters playbin would put before the picture's sink, which
// would scale and convert every full-size frame before the sink fits it.
constexpr guint kPlayFlagVideo = 1u << 0;
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagSoftVolume = 1u << 4;
constexpr guint kPlayFlagNativeVideo = 1u << 6;
constexpr guint kPlayFlagDeinterlace = 1u << 9;
constexpr guint kPlayFlags =
    kPlayFlagVideo | kPlayFlagAudio | kPlayFlagSoftVolume | kPlayFlagNativeVideo | kPlayFlagDeinterlace;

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
    return chainInBin("discarded-audio", gather, sink);
}

GstElement* makeAudioSink(AudioOutput audio) {
    if (audio == AudioOutput::Desktop && soundOutputMayExist(SoundPlaces::ofThisSession()))
        return nullptr;  // playbin's own choice among the desktop's outputs
    return makeDiscardingSink();
}

}  // namespace

Pipeline::Pipeline(AudioOutput audio, std::function<void(GstMessage*)> onMessage,
                   std::function<void(const QImage&)> onFrame)
    : pictures_(std::make_shared<PictureRelay>(
          [this] { QMetaObject::invokeMethod(this, &Pipeline::deliverFrame, Qt::QueuedConnection); })),
      onMessage_(std::move(onMessage)),
      onFrame_(std::move(onFrame)) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) return;
    playbin_ = GST_ELEMENT(gst_object_ref_sink(playbin));

    g_object_set(playbin_, "flags", kPlayFlags, nullptr);
    if (GstElement* sink = makeAudioSink(audio)) g_object_set(playbin_, "audio-sink", sink, nullptr);
    // Keeps the pitch when the rate changes.
    if (GstElement* tempo = gst_element_factory_make("scaletempo", nullptr))
        g_object_set(playbin_, "audio-filter", tempo, nullptr);
    if (GstElement* sink = makePictureSink(pictures_)) g_object_set(playbin_, "video-sink", sink, nullptr);
    gateVideoDecoders(playbin_, pictures_);
    keepOffTheNetwork(playbin_);

    bus_ = gst_element_get_bus(playbin_);
    GPollFD fd{};
    gst_bus_get_pollfd(bus_, &fd);
    busNotifier_ = new QSocketNotifier(fd.fd, QSocketNotifier::Read, this);
    connect(busNotifier_, &QSocketNotifier::activated, this, &Pipeline::dispatchBus);
}

Pipeline::~Pipeline() {
    pictures_->stopWaking();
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
    pictures_->stopWaking();
    return std::nullopt;
}

bool Pipeline::setVideoOutput(QSize size, bool shown) {
    pictures_->setArea(size, shown);
    return shown && pictures_->takeSkipped();
}

void Pipeline::discardPending() {
    while (GstMessage* msg = gst_bus_pop(bus_)) gst_message_unref(msg);
    pictures_->take();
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
    const QImage picture = pictures_->take();
    if (!picture.isNull()) onFrame_(picture);
}

}  // namespace tracktide
