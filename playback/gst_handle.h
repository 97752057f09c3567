#pragma once
// Internal to the engine: GStreamer and GLib objects held by handles that
// release them on every path.

#include <gst/gst.h>

#include <memory>

namespace tracktide {

struct GstObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct GstMessageUnref {
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
struct GstSampleUnref {
    void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};
struct GstCapsUnref {
    void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

// A reference to a GstObject (an element, a bus, a pad, a plugin feature).
template <typename T>
using GstHandle = std::unique_ptr<T, GstObjectUnref>;
using MessageHandle = std::unique_ptr<GstMessage, GstMessageUnref>;
using SampleHandle = std::unique_ptr<GstSample, GstSampleUnref>;
using CapsHandle = std::unique_ptr<GstCaps, GstCapsUnref>;
using ErrorHandle = std::unique_ptr<GError, GErrorFree>;
using GCharHandle = std::unique_ptr<gchar, GFree>;

// Takes a reference of one's own to `object`.
template <typename T>
GstHandle<T> refOf(T* object) {
    return GstHandle<T>(static_cast<T*>(gst_object_ref(object)));
}

}  // namespace tracktide
