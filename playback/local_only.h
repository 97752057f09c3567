#pragma once
// Internal to the engine.

#include <gst/gst.h>

namespace tracktide {

// Keeps the network out of `playbin`: a local file that is really a
// streaming playlist or manifest (HLS, DASH, Smooth Streaming, an SDP
// session) finds no element to play it, and a source element other than a
// local file's never leaves NULL. Either way the load fails with an error
// that says why, before any connection is made.
void keepOffTheNetwork(GstElement* playbin);

}  // namespace tracktide
