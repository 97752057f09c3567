#include "gst_setup.h"

#include "gst_handle.h"

#include <algorithm>

namespace tracktide {

namespace {

// The mp3 decoders share one rank, and the tie goes to libav's by name.
// mpg123 decodes mp3 as well and spares loading libav and its 170-odd libraries,
// which costs more CPU than decoding a whole song.
void preferMpg123ForMp3() {
    GstRegistry* registry = gst_registry_get();
    const GstHandle<GstPluginFeature> mpg123(gst_registry_lookup_feature(registry, "mpg123audiodec"));
    if (!mpg123) return;
    guint highest = 0;
    for (const char* rival : {"avdec_mp3", "avdec_mp3float"}) {
        if (const GstHandle<GstPluginFeature> feature{gst_registry_lookup_feature(registry, rival)})
            highest = std::max(highest, gst_plugin_feature_get_rank(feature.get()));
    }
    if (gst_plugin_feature_get_rank(mpg123.get()) == highest)
        gst_plugin_feature_set_rank(mpg123.get(), highest + 1);
}

}  // namespace

bool setUpGStreamer(std::string& error) {
    GError* failure = nullptr;
    const bool ready = gst_init_check(nullptr, nullptr, &failure);
    if (const ErrorHandle held{failure}) error = held->message;
    if (ready) preferMpg123ForMp3();
    return ready;
}

}  // namespace tracktide
