/*
 * Builds the bin that playbin's sound passes through and drives its ReplayGain levelling from a
 * shared SoundLevelling object. The bin chains audioconvert, rgvolume, rglimiter and scaletempo. A
 * probe on rgvolume's input reads each stream's gain tags, strips them from the tag event and
 * passes the chosen gain to rgvolume as its fallback gain. setMode and the probe share the mode
 * and the gains under one mutex, and both end in applyGain.
 */
#include "audio_filter.h"

#include "gst_handle.h"

namespace tracktide {

namespace {

// ReplayGain's own tags, which tag readers also map R128 gains onto.
constexpr const char* kGainTags[] = {GST_TAG_TRACK_GAIN, GST_TAG_TRACK_PEAK, GST_TAG_ALBUM_GAIN,
                                     GST_TAG_ALBUM_PEAK, GST_TAG_REFERENCE_LEVEL};
// The loudness ReplayGain's gains aim at; a file measured against another
// reference level says so.
constexpr double kReferenceLevel = 89.0;

void addGhostPad(GstElement* bin, GstElement* inner, const char* name) {
    const GstHandle<GstPad> pad{gst_element_get_static_pad(inner, name)};
    gst_element_add_pad(bin, gst_ghost_pad_new(name, pad.get()));
}

std::optional<double> gainOf(const GstTagList* tags, const char* tag, double referenceShift) {
    gdouble gain = 0;
    if (!gst_tag_list_get_double(tags, tag, &gain)) return std::nullopt;
    return gain + referenceShift;
}

}  // namespace

GstElement* SoundLevelling::makeFilter(const std::shared_ptr<SoundLevelling>& levelling) {
    GstElement* tempo = gst_element_factory_make("scaletempo", nullptr);
    GstElement* volume = gst_element_factory_make("rgvolume", nullptr);
    GstElement* limiter = gst_element_factory_make("rglimiter", nullptr);
    // If any element is missing, the replaygain elements that were made are sunk and released.
    // scaletempo, which may itself be null, is returned alone; volume_ stays null, so applyGain
    // then does nothing.
    if (!tempo || !volume || !limiter) {
        for (GstElement* element : {volume, limiter})
            if (element) gst_object_unref(gst_object_ref_sink(element));
        return tempo;  // no levelling without the replaygain plugin
    }
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* bin = gst_bin_new("audio-filter");
    gst_bin_add_many(GST_BIN(bin), convert, volume, limiter, tempo, nullptr);
    gst_element_link_many(convert, volume, limiter, tempo, nullptr);
    addGhostPad(bin, convert, "sink");
    addGhostPad(bin, tempo, "src");

    // rgvolume never sees a gain tag: it applies the gain given as its
    // fallback, with no guard of its own (which would cut every positive
    // gain); the room above full scale is the limiter's.
    g_object_set(volume, "fallback-gain", 0.0, "pre-amp", 0.0, "headroom", 60.0, nullptr);
    g_object_set(limiter, "enabled", FALSE, nullptr);
    levelling->volume_ = volume;
    levelling->limiter_ = limiter;
    const GstHandle<GstPad> input{gst_element_get_static_pad(volume, "sink")};
    // The probe owns a heap copy of the shared pointer, deleted by the destroy notify when the
    // probe goes, so the levelling object lives as long as the probe can run.
    gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &SoundLevelling::readGains,
                      new std::shared_ptr<SoundLevelling>(levelling),
                      [](gpointer held) { delete static_cast<std::shared_ptr<SoundLevelling>*>(held); });
    return bin;
}

void SoundLevelling::setMode(ReplayGainMode mode) {
    const std::lock_guard lock(mutex_);
    mode_ = mode;
    applyGain();
}

GstPadProbeReturn SoundLevelling::readGains(GstPad*, GstPadProbeInfo* info, gpointer held) {
    SoundLevelling& self = **static_cast<std::shared_ptr<SoundLevelling>*>(held);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    const std::lock_guard lock(self.mutex_);
    if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START) {
        // A new file: its gains are yet to come, if it has any.
        self.trackGain_.reset();
        self.albumGain_.reset();
        self.applyGain();
        return GST_PAD_PROBE_OK;
    }
    if (GST_EVENT_TYPE(event) != GST_EVENT_TAG) return GST_PAD_PROBE_OK;
    GstTagList* tags = nullptr;
    gst_event_parse_tag(event, &tags);
    bool hasGains = false;
    for (const char* tag : kGainTags) hasGains = hasGains || gst_tag_list_get_tag_size(tags, tag) > 0;
    // Tag events without any gain tag pass through untouched.
    if (!hasGains) return GST_PAD_PROBE_OK;
    self.noteGains(tags);
    // The tag list belongs to the event, so it is copied before the event is released. The
    // replacement keeps every other tag but none of the gain tags, so rgvolume never sees a gain
    // of its own.
    GstTagList* kept = gst_tag_list_copy(tags);
    for (const char* tag : kGainTags) gst_tag_list_remove_tag(kept, tag);
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_tag(kept);
    self.applyGain();
    return GST_PAD_PROBE_OK;
}

void SoundLevelling::noteGains(const GstTagList* tags) {
    gdouble reference = kReferenceLevel;
    gst_tag_list_get_double(tags, GST_TAG_REFERENCE_LEVEL, &reference);
    // A file measured against 83 dB gives a shift of 6, so a track gain of -3 is kept as 3. A tag
    // list without one of the gains leaves that gain as it was for this stream.
    const double shift = kReferenceLevel - reference;
    if (const auto gain = gainOf(tags, GST_TAG_TRACK_GAIN, shift)) trackGain_ = gain;
    if (const auto gain = gainOf(tags, GST_TAG_ALBUM_GAIN, shift)) albumGain_ = gain;
}

void SoundLevelling::applyGain() {
    if (!volume_) return;
    double gain = 0;
    // Each mode falls back to the other gain and then to 0. Off keeps 0, and both callers hold
    // mutex_ here.
    if (mode_ == ReplayGainMode::Track) gain = trackGain_.value_or(albumGain_.value_or(0));
    if (mode_ == ReplayGainMode::Album) gain = albumGain_.value_or(trackGain_.value_or(0));
    g_object_set(volume_, "fallback-gain", gain, nullptr);
    // The limiter is on only for a positive gain, such as 4 dB; it is off at 0 and for any cut.
    g_object_set(limiter_, "enabled", gain > 0 ? TRUE : FALSE, nullptr);
}

}  // namespace tracktide
