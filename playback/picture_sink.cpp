/*
 * Connects a PictureRelay to playbin at two points: an appsink whose sample and preroll callbacks
 * pass each decoded frame to offer(), and a probe on each video decoder's input pad that asks
 * decodes() whether a compressed buffer goes on and reports new segments. Every registration holds
 * its own heap copy of the shared_ptr, deleted by releaseRelay when GStreamer drops the callback,
 * so the relay lives as long as any streaming thread can reach it. offer() keeps only the newest
 * picture and posts one wake-up until take() clears posted_.
 */
#include "picture_sink.h"

#include "element_chain.h"

#include <gst/app/gstappsink.h>

#include <utility>

namespace tracktide {

void PictureRelay::setArea(QSize size, bool shown) {
    std::lock_guard lock(mutex_);
    area_ = size;
    hidden_ = !shown;
}

// A key frame ends any wait and passes. A delta frame passes if it is the first since a new
// segment (exchange clears that flag), or while the area is shown and no key frame is awaited;
// otherwise it starts the wait for the next key frame and is recorded as skipped.
bool PictureRelay::decodes(const GstBuffer* compressed) {
    if (!GST_BUFFER_FLAG_IS_SET(compressed, GST_BUFFER_FLAG_DELTA_UNIT)) {
        segmentStarted_ = false;
        awaitingKeyFrame_ = false;
        return true;
    }
    if (segmentStarted_.exchange(false)) return true;
    if (!hidden_ && !awaitingKeyFrame_) return true;
    awaitingKeyFrame_ = true;
    skipped_ = true;
    return false;
}

QImage PictureRelay::take() {
    std::lock_guard lock(mutex_);
    posted_ = false;
    return std::exchange(latest_, QImage());
}

void PictureRelay::stopWaking() {
    std::lock_guard lock(mutex_);
    wake_ = nullptr;
}

// The area is copied under mutex_ and scaling runs under scalerMutex_ alone, so take() and
// setArea() never wait on a scale.
void PictureRelay::offer(SampleHandle sample) {
    QSize area;
    {
        std::lock_guard lock(mutex_);
        if (hidden_) return;
        area = area_;
    }
    QImage picture;
    {
        std::lock_guard lock(scalerMutex_);
        picture = scaler_.scale(sample.get(), area);
    }
    // The sample is released before mutex_ is taken again, so its buffer is not held while the
    // picture is published.
    sample.reset();
    if (picture.isNull()) return;
    std::lock_guard lock(mutex_);
    latest_ = std::move(picture);
    // posted_ stays set until take(), so a burst of frames posts one wake-up; after stopWaking()
    // wake_ is empty and nothing is posted.
    if (wake_ && !posted_) {
        posted_ = true;
        wake_();
    }
}

namespace {

using RelayHandle = std::shared_ptr<PictureRelay>;

GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    if (SampleHandle sample{gst_app_sink_pull_sample(sink)})
        (*static_cast<RelayHandle*>(data))->offer(std::move(sample));
    return GST_FLOW_OK;
}

GstFlowReturn onNewPreroll(GstAppSink* sink, gpointer data) {
    if (SampleHandle sample{gst_app_sink_pull_preroll(sink)})
        (*static_cast<RelayHandle*>(data))->offer(std::move(sample));
    return GST_FLOW_OK;
}

void releaseRelay(gpointer data) { delete static_cast<RelayHandle*>(data); }

// Up to 720p one decoding thread keeps up with ease, and costs less CPU
// time than several that wait on each other for every frame. Set before the
// decoder sees the caps, which is when it opens the codec.
void decodeSmallVideoOnOneThread(GstPad* input, GstEvent* caps) {
    GstCaps* format = nullptr;
    gst_event_parse_caps(caps, &format);
    GstStructure* s = format && !gst_caps_is_empty(format) ? gst_caps_get_structure(format, 0) : nullptr;
    int width = 0, height = 0;
    if (!s || !gst_structure_get_int(s, "width", &width) || !gst_structure_get_int(s, "height", &height)) return;
    const GstHandle<GstElement> decoder{gst_pad_get_parent_element(input)};
    if (!decoder) return;
    // The product is 64-bit so large sizes cannot overflow: 1280x720 = 921600 is at the limit and
    // goes to one thread, 1920x1080 = 2073600 does not. Decoders without a max-threads property
    // are left alone.
    if (width * qint64(height) <= 1280 * 720 &&
        g_object_class_find_property(G_OBJECT_GET_CLASS(decoder.get()), "max-threads"))
        g_object_set(decoder.get(), "max-threads", 1, nullptr);
}

GstPadProbeReturn gateCompressed(GstPad* input, GstPadProbeInfo* info, gpointer data) {
    PictureRelay& relay = **static_cast<RelayHandle*>(data);
    // Only buffers can be dropped; every event passes, after segment and caps events are acted on.
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER)
        return relay.decodes(GST_PAD_PROBE_INFO_BUFFER(info)) ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) relay.newSegment();
    if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) decodeSmallVideoOnOneThread(input, event);
    return GST_PAD_PROBE_OK;
}

void onElementSetup(GstElement*, GstElement* element, gpointer data) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory || !gst_element_factory_list_is_type(
                        factory, GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO))
        return;
    const GstHandle<GstPad> input{gst_element_get_static_pad(element, "sink")};
    if (!input) return;
    gst_pad_add_probe(input.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      gateCompressed, new RelayHandle(*static_cast<RelayHandle*>(data)), releaseRelay);
}

}  // namespace

GstElement* makePictureSink(const std::shared_ptr<PictureRelay>& relay) {
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", "video-out");
    if (!convert || !sink) {
        // Floating until taken: sunk here so that the handle releases it.
        for (GstElement* e : {convert, sink})
            if (e) const GstHandle<GstElement> dropped{GST_ELEMENT(gst_object_ref_sink(e))};
        return nullptr;
    }
    // The caps limit the sink to formats the scaler reads, so videoconvert converts only other
    // formats.
    const CapsHandle caps{FrameScaler::readableCaps()};
    // One buffer with drop set keeps just the newest frame queued, and no last sample keeps the
    // sink from holding a buffer.
    g_object_set(sink, "caps", caps.get(), "max-buffers", 1u, "drop", TRUE, "qos", TRUE, "enable-last-sample", FALSE,
                 nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onNewSample;
    callbacks.new_preroll = onNewPreroll;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new RelayHandle(relay), releaseRelay);

    return chainInBin("picture", convert, sink);
}

void gateVideoDecoders(GstElement* playbin, const std::shared_ptr<PictureRelay>& relay) {
    // A closure's destroy notify takes the closure as a second argument, so the lambda adapts it
    // to releaseRelay.
    g_signal_connect_data(
        playbin, "element-setup", G_CALLBACK(onElementSetup), new RelayHandle(relay),
        [](gpointer data, GClosure*) { releaseRelay(data); }, GConnectFlags(0));
}

}  // namespace tracktide
