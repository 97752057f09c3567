#include "sound_buffering.h"

#include <gst/audio/gstaudiodecoder.h>

#include <cstring>

namespace tracktide {

namespace {

constexpr gint64 kPieceUs = 100'000;
// Three pieces ahead at the sound server: one being played, one written,
// one spare for a busy machine.
constexpr gint64 kServerBufferUs = 3 * kPieceUs;

// Runs on whichever thread adds the element, before it leaves NULL.
void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer) {
    if (GST_IS_AUDIO_DECODER(element)) {
        g_object_set(element, "min-latency", kPieceUs * GST_USECOND, nullptr);
        return;
    }
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && std::strcmp(GST_OBJECT_NAME(factory), "pulsesink") == 0)
        g_object_set(element, "latency-time", kPieceUs, "buffer-time", kServerBufferUs, nullptr);
}

}  // namespace

void sendSoundInLargePieces(GstElement* playbin) {
    g_signal_connect(playbin, "deep-element-added", G_CALLBACK(onElementAdded), nullptr);
}

}  // namespace tracktide
