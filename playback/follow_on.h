#pragma once
// Internal to the engine: the media playbin continues into when the loaded
// one plays to its end, handed over without a gap. playbin asks for it on a
// streaming thread ("about-to-finish"), where it must be given at once, so
// the engine offers it ahead of time from the event loop. What happens then
// is posted on the bus as application messages, in order with the rest:
// kTaken when playbin took the offer, kSounds with the running time at
// which the first sample of the new media leaves the sound chain.

#include "playback/gst_handle.h"

#include <gst/gst.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tracktide {

class FollowOn {
public:
    static constexpr const char* kTaken = "tracktide-follow-on-taken";
    static constexpr const char* kSounds = "tracktide-follow-on-sounds";

    // Listens to `playbin`'s about-to-finish and watches `output`, the pad
    // its sound leaves the filter chain through; posts on `bus`.
    static void attach(const std::shared_ptr<FollowOn>& followOn, GstElement* playbin, GstPad* output, GstBus* bus);

    // The file URI to continue into; empty: none (the media ends as usual).
    void offer(const std::string& uri);
    // The pipeline went down: nothing is offered or taken any more.
    void forget();
    // Whether playbin holds a file taken up whose sound has not started:
    // known here at once, before kTaken reaches the event loop.
    bool taken();
    // The URI named by one of the messages, and the running time kSounds carries.
    static std::string uriOf(GstMessage* message);
    static std::optional<GstClockTime> runningTimeOf(GstMessage* message);

private:
    static void onAboutToFinish(GstElement* playbin, gpointer self);
    static GstPadProbeReturn onOutput(GstPad*, GstPadProbeInfo* info, gpointer self);
    void post(GstStructure* news);

    std::mutex mutex_;
    std::string offered_;
    std::string taken_;         // taken, its sound not yet reached the output
    bool startSeen_ = false;    // its stream began at the output; waiting for its first sample
    GstSegment segment_{};      // the output's current segment
    GstHandle<GstBus> bus_;
};

}  // namespace tracktide
