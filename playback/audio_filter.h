#pragma once
// Internal to the engine: the chain playbin's sound runs through before its
// output. ReplayGain levelling (rgvolume, with rglimiter so that a positive
// gain never clips), then scaletempo, which keeps the pitch when the rate
// changes.

#include "playback/replay_gain.h"

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace tracktide {

// The gains are read here, per stream, and handed to rgvolume as the gain to
// apply: rgvolume on its own would keep one file's gains into the next when
// playbin continues without a gap (it forgets them only at an end of stream).
class SoundLevelling {
public:
    // The filter for playbin's "audio-filter" (floating), with this object
    // driving its levelling; null when not even scaletempo exists.
    static GstElement* makeFilter(const std::shared_ptr<SoundLevelling>& levelling);

    // Takes effect at once.
    void setMode(ReplayGainMode mode);

private:
    // Streaming threads: takes each stream's gains out of its tags.
    static GstPadProbeReturn readGains(GstPad*, GstPadProbeInfo* info, gpointer self);
    void noteGains(const GstTagList* tags);
    // The gain the mode chooses for the stream, applied; the limiter works
    // only while it lifts the sound, so media that needs no levelling keeps
    // its loud peaks as they are.
    void applyGain();

    std::mutex mutex_;
    ReplayGainMode mode_ = ReplayGainMode::Off;
    std::optional<double> trackGain_;  // dB, of the stream playing
    std::optional<double> albumGain_;
    GstElement* volume_ = nullptr;   // owned by the filter bin
    GstElement* limiter_ = nullptr;  // owned by the filter bin
};

}  // namespace tracktide
