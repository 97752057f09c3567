/*
 * Hands playbin its next URI without a gap and reports the handover on the bus. The event loop
 * stores a URI with offer. The about-to-finish handler, on a streaming thread, moves it into
 * taken_ and posts kTaken. The output probe then waits for a stream start followed by a timed
 * buffer, and posts kSounds with that buffer's running time. offered_, taken_, startSeen_ and
 * segment_ are shared between threads under mutex_, and forget clears the first three.
 */
#include "follow_on.h"

namespace tracktide {

namespace {

using Held = std::shared_ptr<FollowOn>;

FollowOn& followOnOf(gpointer held) { return **static_cast<Held*>(held); }

}  // namespace

void FollowOn::attach(const std::shared_ptr<FollowOn>& followOn, GstElement* playbin, GstPad* output, GstBus* bus) {
    followOn->bus_ = refOf(bus);
    gst_segment_init(&followOn->segment_, GST_FORMAT_TIME);
    // Each callback holds its own heap copy of the shared pointer, freed when the signal handler
    // or the probe is dropped, so the object outlives both.
    g_signal_connect_data(playbin, "about-to-finish", G_CALLBACK(&FollowOn::onAboutToFinish), new Held(followOn),
                          [](gpointer held, GClosure*) { delete static_cast<Held*>(held); }, GConnectFlags(0));
    gst_pad_add_probe(output,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      &FollowOn::onOutput, new Held(followOn), [](gpointer held) { delete static_cast<Held*>(held); });
}

void FollowOn::offer(const std::string& uri) {
    const std::lock_guard lock(mutex_);
    offered_ = uri;
}

bool FollowOn::taken() {
    const std::lock_guard lock(mutex_);
    return !taken_.empty();
}

void FollowOn::forget() {
    const std::lock_guard lock(mutex_);
    offered_.clear();
    taken_.clear();
    startSeen_ = false;
}

void FollowOn::onAboutToFinish(GstElement* playbin, gpointer held) {
    FollowOn& self = followOnOf(held);
    std::string uri;
    {
        const std::lock_guard lock(self.mutex_);
        if (self.offered_.empty()) return;
        // The swap empties offered_, so one offer is taken at most once.
        uri.swap(self.offered_);
        self.taken_ = uri;
        self.startSeen_ = false;
    }
    // playbin continues into whatever it holds when this handler returns.
    g_object_set(playbin, "uri", uri.c_str(), nullptr);
    self.post(gst_structure_new(kTaken, "uri", G_TYPE_STRING, uri.c_str(), nullptr));
}

GstPadProbeReturn FollowOn::onOutput(GstPad*, GstPadProbeInfo* info, gpointer held) {
    FollowOn& self = followOnOf(held);
    std::unique_lock lock(self.mutex_);
    if (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            gst_event_copy_segment(event, &self.segment_);
        } else if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START && !self.taken_.empty()) {
            self.startSeen_ = true;
        }
        return GST_PAD_PROBE_OK;
    }
    if (!self.startSeen_) return GST_PAD_PROBE_OK;
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!GST_BUFFER_PTS_IS_VALID(buffer)) return GST_PAD_PROBE_OK;
    // The PTS is mapped through the last segment seen on this pad, giving the running time at
    // which this first sample leaves the chain.
    const GstClockTime runningTime = gst_segment_to_running_time(&self.segment_, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    std::string uri;
    uri.swap(self.taken_);
    self.startSeen_ = false;
    // The lock is released before posting, so the bus call runs outside mutex_.
    lock.unlock();
    self.post(gst_structure_new(kSounds, "uri", G_TYPE_STRING, uri.c_str(), "running-time", G_TYPE_UINT64,
                                static_cast<guint64>(runningTime), nullptr));
    return GST_PAD_PROBE_OK;
}

void FollowOn::post(GstStructure* news) { gst_bus_post(bus_.get(), gst_message_new_application(nullptr, news)); }

std::string FollowOn::uriOf(GstMessage* message) {
    const GstStructure* news = gst_message_get_structure(message);
    const gchar* uri = news ? gst_structure_get_string(news, "uri") : nullptr;
    return uri ? uri : "";
}

std::optional<GstClockTime> FollowOn::runningTimeOf(GstMessage* message) {
    const GstStructure* news = gst_message_get_structure(message);
    guint64 time = 0;
    // A missing field and GST_CLOCK_TIME_NONE both give no time.
    if (!news || !gst_structure_get_uint64(news, "running-time", &time) || time == GST_CLOCK_TIME_NONE)
        return std::nullopt;
    return time;
}

}  // namespace tracktide
