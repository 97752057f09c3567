#pragma once
// Internal to the engine.

#include "playback/gst_handle.h"

#include <gst/gst.h>

namespace tracktide {

// A bin named `name` holding `first` linked to `second`, fed through
// `first`'s sink pad. Takes both elements.
inline GstElement* chainInBin(const char* name, GstElement* first, GstElement* second) {
    GstElement* bin = gst_bin_new(name);
    gst_bin_add_many(GST_BIN(bin), first, second, nullptr);
    gst_element_link(first, second);
    const GstHandle<GstPad> input{gst_element_get_static_pad(first, "sink")};
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", input.get()));
    return bin;
}

}  // namespace tracktide
