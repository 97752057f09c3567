#include "gst_pipeline.h"

#include "audio_filter.h"
#include "element_chain.h"
#include "follow_on.h"
#include "local_only.h"
#include "picture_sink.h"
#include "sound_buffering.h"
#include "sound_output.h"
#include "state_worker.h"

#include <QSocketNotifier>

#include <cmath>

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

gint64 toNanoseconds(double seconds) { return static_cast<gint64>(std::llround(seconds * GST_SECOND)); }

// The parser of the subtitle file beside the media, if one is loaded.
GstHandle<GstElement> subtitleParserIn(GstElement* playbin) {
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(playbin));
    GValue item = G_VALUE_INIT;
    const GCompareFunc isParser = [](gconstpointer value, gconstpointer) -> gint {
        const auto* element = GST_ELEMENT(g_value_get_object(static_cast<const GValue*>(value)));
        const GstElementFactory* factory = gst_element_get_factory(const_cast<GstElement*>(element));
        return factory && g_str_equal(GST_OBJECT_NAME(factory), "subparse") ? 0 : 1;
    };
    GstHandle<GstElement> parser;
    if (gst_iterator_find_custom(elements, isParser, &item, nullptr)) {
        parser.reset(GST_ELEMENT(g_value_dup_object(&item)));
        g_value_unset(&item);
    }
    gst_iterator_free(elements);
    return parser;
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
    return chainInBin("discarded-audio", gather, sink);
}

GstElement* makeAudioSink(AudioOutput audio) {
    if (audio == AudioOutput::Desktop && soundOutputMayExist(SoundPlaces::ofThisSession()))
        return nullptr;  // playbin's own choice among the desktop's outputs
    return makeDiscardingSink();
}

using LoadCounter = std::shared_ptr<std::atomic<quint64>>;

GQuark loadQuark() {
    static const GQuark quark = g_quark_from_static_string("tracktide-load");
    return quark;
}

// Runs on the thread that posts: stamps the message with the load then current.
GstBusSyncReply stampLoad(GstBus*, GstMessage* message, gpointer counter) {
    const quint64 load = (*static_cast<LoadCounter*>(counter))->load();
    gst_mini_object_set_qdata(GST_MINI_OBJECT(message), loadQuark(),
                              reinterpret_cast<gpointer>(static_cast<guintptr>(load)), nullptr);
    return GST_BUS_PASS;
}

}  // namespace

quint64 Pipeline::loadOf(GstMessage* message) {
    return reinterpret_cast<guintptr>(gst_mini_object_get_qdata(GST_MINI_OBJECT(message), loadQuark()));
}

Pipeline::Pipeline(AudioOutput audio, StateWorker& worker, std::function<void(GstMessage*)> onMessage,
                   std::function<void(const QImage&)> onFrame)
    : worker_(worker),
      load_(std::make_shared<std::atomic<quint64>>(1)),
      pictures_(std::make_shared<PictureRelay>(
          [this] { QMetaObject::invokeMethod(this, &Pipeline::deliverFrame, Qt::QueuedConnection); })),
      onMessage_(std::move(onMessage)),
      onFrame_(std::move(onFrame)) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) return;
    playbin_.reset(GST_ELEMENT(gst_object_ref_sink(playbin)));
    GstElement* element = playbin_.get();

    g_object_set(element, "flags", kPlayFlags, nullptr);
    if (GstElement* sink = makeAudioSink(audio)) g_object_set(element, "audio-sink", sink, nullptr);
    levelling_ = std::make_shared<SoundLevelling>();
    followOn_ = std::make_shared<FollowOn>();
    GstElement* filter = SoundLevelling::makeFilter(levelling_);
    if (filter) g_object_set(element, "audio-filter", filter, nullptr);
    if (GstElement* sink = makePictureSink(pictures_)) g_object_set(element, "video-sink", sink, nullptr);
    gateVideoDecoders(element, pictures_);
    keepOffTheNetwork(element);
    sendSoundInLargePieces(element);

    bus_.reset(gst_element_get_bus(element));
    gst_bus_set_sync_handler(bus_.get(), stampLoad, new LoadCounter(load_),
                             [](gpointer counter) { delete static_cast<LoadCounter*>(counter); });
    if (filter) {
        const GstHandle<GstPad> output{gst_element_get_static_pad(filter, "src")};
        FollowOn::attach(followOn_, element, output.get(), bus_.get());
    }
    GPollFD fd{};
    gst_bus_get_pollfd(bus_.get(), &fd);
    busNotifier_ = new QSocketNotifier(fd.fd, QSocketNotifier::Read, this);
    connect(busNotifier_, &QSocketNotifier::activated, this, &Pipeline::dispatchBus);
}

Pipeline::~Pipeline() {
    pictures_->stopWaking();
    if (playbin_ && !abandoned_) bringDown(GST_STATE_NULL, std::chrono::milliseconds(500));
}

void Pipeline::retire() {
    if (playbin_ && !abandoned_) worker_.release(playbin_.get());
    abandoned_ = true;
    if (busNotifier_) busNotifier_->setEnabled(false);
    pictures_->stopWaking();
}

void Pipeline::setUri(const std::string& uri) { g_object_set(playbin_.get(), "uri", uri.c_str(), nullptr); }

std::optional<GstStateChangeReturn> Pipeline::changeState(GstState target, std::chrono::milliseconds limit) {
    if (!playbin_ || abandoned_) return std::nullopt;
    const auto result = worker_.change(playbin_.get(), target, limit);
    if (!result) abandon();
    return result;
}

void Pipeline::abandon() {
    abandoned_ = true;
    busNotifier_->setEnabled(false);
    pictures_->stopWaking();
}

bool Pipeline::bringDown(GstState target, std::chrono::milliseconds limit) {
    const auto result = changeState(target, limit);
    if (!result) return false;
    // A change down that fails leaves the pipeline above the target, and one
    // meant for NULL leaves its bus flushing as well: every message of the
    // next load would be lost, so the pipeline must be replaced.
    if (*result == GST_STATE_CHANGE_FAILURE) return false;
    ++*load_;
    followOn_->forget();
    pictures_->take();
    return true;
}

GstStateChangeReturn Pipeline::setState(GstState target) { return gst_element_set_state(playbin_.get(), target); }

bool Pipeline::seek(const Seek& seek, std::chrono::milliseconds limit) {
    if (!playbin_ || abandoned_) return false;
    const auto done = worker_.call(playbin_.get(), [seek](GstElement* playbin) {
        const auto event = [&seek] {
            return gst_event_new_seek(seek.rate, GST_FORMAT_TIME,
                                      static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                      GST_SEEK_TYPE_SET, toNanoseconds(seek.start),
                                      seek.stop ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE,
                                      seek.stop ? toNanoseconds(*seek.stop) : GST_CLOCK_TIME_NONE);
        };
        // A subtitle file's parser restarts its reading thread before it
        // stores the new segment, so under load its first segment after a
        // seek can be the previous seek's: text then shows at the old times
        // (shifted, or cues before the old position dropped). Told the
        // target first, it has it stored when the seek of everything comes.
        if (const GstHandle<GstElement> parser = subtitleParserIn(playbin)) gst_element_send_event(parser.get(), event());
        return bool(gst_element_send_event(playbin, event()));
    }, limit);
    if (!done) abandon();
    return done.value_or(false);
}

std::optional<double> Pipeline::position() const {
    gint64 ns = 0;
    if (!playbin_ || !gst_element_query_position(playbin_.get(), GST_FORMAT_TIME, &ns) || ns < 0) return std::nullopt;
    return static_cast<double>(ns) / GST_SECOND;
}

std::optional<double> Pipeline::duration() const {
    gint64 ns = 0;
    if (!playbin_ || !gst_element_query_duration(playbin_.get(), GST_FORMAT_TIME, &ns) || ns <= 0)
        return std::nullopt;
    return static_cast<double>(ns) / GST_SECOND;
}

int Pipeline::videoStreams() const {
    gint streams = 0;
    if (playbin_) g_object_get(playbin_.get(), "n-video", &streams, nullptr);
    return streams;
}

void Pipeline::setGain(double linear, bool mute) {
    g_object_set(playbin_.get(), "volume", linear, "mute", mute ? TRUE : FALSE, nullptr);
}

void Pipeline::setReplayGain(ReplayGainMode mode) { levelling_->setMode(mode); }

void Pipeline::offerFollowOn(const std::string& uri) { followOn_->offer(uri); }

bool Pipeline::followOnTaken() const { return followOn_ && followOn_->taken(); }

bool Pipeline::hasVideo() const {
    gint streams = 0;
    if (playbin_) g_object_get(playbin_.get(), "n-video", &streams, nullptr);
    return streams > 0;
}

std::optional<std::chrono::nanoseconds> Pipeline::untilHeard(GstClockTime runningTime) const {
    GstElement* element = playbin_.get();
    const GstHandle<GstClock> clock{element ? gst_element_get_clock(element) : nullptr};
    if (!clock) return std::nullopt;
    // What leaves the chain is heard after the pipeline's latency.
    GstClockTime latency = 0;
    if (GstQuery* query = gst_query_new_latency()) {
        gboolean live = FALSE;
        GstClockTime min = 0;
        if (gst_element_query(element, query)) gst_query_parse_latency(query, &live, &min, nullptr);
        if (live) latency = min;
        gst_query_unref(query);
    }
    const GstClockTime heard = gst_element_get_base_time(element) + runningTime + latency;
    const GstClockTime now = gst_clock_get_time(clock.get());
    return std::chrono::nanoseconds(heard > now ? static_cast<gint64>(heard - now) : 0);
}

bool Pipeline::setVideoOutput(QSize size, bool shown) {
    pictures_->setArea(size, shown);
    return shown && pictures_->takeSkipped();
}

std::string Pipeline::takeError() {
    while (const MessageHandle message{gst_bus_pop_filtered(bus_.get(), GST_MESSAGE_ERROR)}) {
        if (loadOf(message.get()) != load()) continue;
        GError* error = nullptr;
        gst_message_parse_error(message.get(), &error, nullptr);
        const ErrorHandle held{error};
        return held ? held->message : "";
    }
    return {};
}

void Pipeline::dispatchBus() {
    while (!abandoned_) {
        const MessageHandle message{gst_bus_pop(bus_.get())};
        if (!message) break;
        // What an earlier load left on the bus changes nothing.
        if (loadOf(message.get()) == load()) onMessage_(message.get());
    }
}

void Pipeline::deliverFrame() {
    const QImage picture = pictures_->take();
    if (!picture.isNull()) onFrame_(picture);
}

}  // namespace tracktide
