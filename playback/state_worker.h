#pragma once
// Internal to the engine.

#include <gst/gst.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tracktide {

struct Outcome;  // how a change asked of the worker ended

// Runs the state changes and seeks that may block (down to READY or NULL, a
// preroll's start, a seek caught in a streaming thread's deadlock) on one
// long-lived thread, so that the Qt thread waits for each at
// most a bound. A change that overruns its bound is left to that thread,
// which takes the element down to NULL once the change returns; the thread
// is then retired, and a fresh one takes the next changes. The destructor
// waits for every thread to finish (at most kExitWait in all), so nothing is
// left inside GStreamer when the engine is gone, short of a change that
// never returns at all.
class StateWorker {
public:
    static constexpr auto kExitWait = std::chrono::seconds(3);
    // The worker threads' name, as the system lists them.
    static constexpr const char* kThreadName = "tracktide-state";

    StateWorker();
    ~StateWorker();
    StateWorker(const StateWorker&) = delete;
    StateWorker& operator=(const StateWorker&) = delete;

    // gst_element_set_state(element, target) on the worker; the call's
    // result, or nothing when it did not return within `limit`.
    std::optional<GstStateChangeReturn> change(GstElement* element, GstState target,
                                               std::chrono::milliseconds limit);

    // `act` on `element` on the worker, for other calls that may block
    // (a seek); its result, or nothing when it did not return within
    // `limit`. Then, as for a change, the element goes down to NULL once
    // the call returns.
    std::optional<bool> call(GstElement* element, std::function<bool(GstElement*)> act,
                             std::chrono::milliseconds limit);

    // Takes `element` down to NULL on the worker, after the changes already
    // asked, and lets it go; nobody waits for it.
    void release(GstElement* element);

private:
    struct Lane;
    void enqueue(GstElement* element, std::function<int(GstElement*)> act, std::shared_ptr<Outcome> outcome);
    std::optional<int> runWaiting(GstElement* element, std::function<int(GstElement*)> act,
                                  std::chrono::milliseconds limit);
    std::shared_ptr<Lane> lane_;
    std::vector<std::shared_ptr<Lane>> retired_;
};

}  // namespace tracktide
