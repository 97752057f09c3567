#pragma once
// Internal to the engine.

#include <string>

namespace tracktide {

// The one-time set-up of GStreamer for this process: initialises it and
// ranks the decoders the engine prefers. Safe to call more than once;
// false, with the reason in `error`, when GStreamer cannot run.
bool setUpGStreamer(std::string& error);

}  // namespace tracktide
