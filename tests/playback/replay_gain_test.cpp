// ReplayGain levelling in the engine's sound chain, measured with
// GStreamer's level element after it.
#include "playback/audio_filter.h"
#include "playback/gst_handle.h"
#include "support/media.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace tracktide;

namespace {

struct Level {
    double rms = -200;   // dB below full scale, over the steady part
    double peak = -200;  // the loudest sample of all, dB
};

// Decodes `file` through the engine's filter chain, levelled by `mode`, as
// fast as it can, and measures what comes out.
Level measure(const char* file, ReplayGainMode mode) {
    // GStreamer has to be initialised before any element is made, and measure runs several times
    // in one test, so this call is reached more than once.
    gst_init(nullptr, nullptr);
    // The filter element is built from this shared levelling object, and the mode is set on the
    // object afterwards, before the pipeline starts.
    auto levelling = std::make_shared<SoundLevelling>();
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    // decodebin adds its output pad only once it knows the stream's format, so the filter is
    // joined to it in the pad-added handler and not linked here.
    GstElement* decode = gst_element_factory_make("decodebin", nullptr);
    GstElement* filter = SoundLevelling::makeFilter(levelling);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* level = gst_element_factory_make("level", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    levelling->setMode(mode);
    g_object_set(source, "location", test::mediaPath(file).c_str(), nullptr);
    // level posts an element message named "level" for each tenth of a second of stream time. For
    // example, a 3 s file gives about 30 intervals, and each holds per-channel rms and peak in dB.
    g_object_set(level, "interval", GST_SECOND / 10, "post-messages", TRUE, nullptr);
    // Without sync, fakesink takes buffers as fast as they are decoded, so a measurement takes far
    // less time than the file lasts.
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, decode, filter, convert, level, sink, nullptr);
    gst_element_link(source, decode);
    gst_element_link_many(filter, convert, level, sink, nullptr);
    // The unary plus turns the capture-free lambda into a plain function pointer that G_CALLBACK
    // can cast. The filter element reaches the handler as its user data.
    g_signal_connect(decode, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer filter) {
                         const GstHandle<GstPad> input{gst_element_get_static_pad(GST_ELEMENT(filter), "sink")};
                         gst_pad_link(pad, input.get());
                     }),
                     filter);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    const GstHandle<GstBus> bus{gst_element_get_bus(pipeline)};
    Level result;
    double rmsSum = 0;
    int rmsCount = 0, seen = 0;
    while (true) {
        // This waits up to ten seconds for each message. A timeout gives a null message, and it
        // ends the loop just as end-of-stream or an error does.
        const MessageHandle message{gst_bus_timed_pop_filtered(
            bus.get(), 10 * GST_SECOND,
            static_cast<GstMessageType>(GST_MESSAGE_ELEMENT | GST_MESSAGE_EOS | GST_MESSAGE_ERROR))};
        if (!message || GST_MESSAGE_TYPE(message.get()) != GST_MESSAGE_ELEMENT) break;
        const GstStructure* s = gst_message_get_structure(message.get());
        // decodebin and other elements can post element messages too, and only the level element's
        // messages carry rms and peak.
        if (!gst_structure_has_name(s, "level")) continue;
        const GValue* rms = gst_structure_get_value(s, "rms");
        const GValue* peak = gst_structure_get_value(s, "peak");
        // The level message stores its per-channel values as GValueArray, which GLib marks as
        // deprecated, hence the suppressed warnings.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        auto* rmsValues = static_cast<GValueArray*>(g_value_get_boxed(rms));
        auto* peakValues = static_cast<GValueArray*>(g_value_get_boxed(peak));
        // Only the first channel is read, so any other channels never affect the result.
        const double channelRms = g_value_get_double(g_value_array_get_nth(rmsValues, 0));
        const double channelPeak = g_value_get_double(g_value_array_get_nth(peakValues, 0));
        G_GNUC_END_IGNORE_DEPRECATIONS
        result.peak = std::max(result.peak, channelPeak);
        // The first interval holds the start, where the gain may still be settling.
        if (++seen > 1 && std::isfinite(channelRms)) {
            rmsSum += channelRms;
            ++rmsCount;
        }
    }
    // The pipeline is brought to NULL first so it stops streaming and frees its resources before
    // the last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    // With no usable interval, rms stays at -200, and that fails the caller's check that the tone
    // was measured.
    if (rmsCount > 0) result.rms = rmsSum / rmsCount;
    return result;
}

struct LevelCase {
    const char* file;
    ReplayGainMode mode;
    double changeDb;  // from the untagged file played with levelling off
};

void PrintTo(const LevelCase& level, std::ostream* out) {
    *out << level.file << " in mode " << static_cast<int>(level.mode) << ", " << level.changeDb << " dB";
}

class ReplayGainLevel : public ::testing::TestWithParam<LevelCase> {};

// The mode's int value indexes the names, so this array follows the enum's order Off, Track,
// Album. For example, level-tagged.flac in Track mode is named TaggedTrack.
std::string caseName(const ::testing::TestParamInfo<LevelCase>& info) {
    static const char* const modes[] = {"Off", "Track", "Album"};
    return std::string(std::strstr(info.param.file, "plain") ? "Untagged" : "Tagged") +
           modes[static_cast<int>(info.param.mode)];
}

}  // namespace

// The untagged reference is measured again for each case, and only the difference counts. For
// example, with a reference of -20 dB, the Track case has to read between -26.3 and -25.7.
TEST_P(ReplayGainLevel, LevelsByTheGainTheModeChooses) {
    const double untagged = measure("level-plain.flac", ReplayGainMode::Off).rms;
    ASSERT_GT(untagged, -40.0) << "the tone was not measured";
    const Level level = measure(GetParam().file, GetParam().mode);
    EXPECT_NEAR(level.rms - untagged, GetParam().changeDb, 0.3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayGainLevel,
    ::testing::Values(LevelCase{"level-tagged.flac", ReplayGainMode::Off, 0.0},
                      LevelCase{"level-tagged.flac", ReplayGainMode::Track, -6.0},
                      LevelCase{"level-tagged.flac", ReplayGainMode::Album, 3.0},
                      LevelCase{"level-plain.flac", ReplayGainMode::Track, 0.0},
                      LevelCase{"level-plain.flac", ReplayGainMode::Album, 0.0}),
    caseName);

// The loud file's gain must raise rms by more than 3 dB over the plain file, yet the loudest
// sample must stay below 0 dBFS in both modes.
TEST(ReplayGainLimit, AGainOfFifteenDecibelsNeverGoesAboveFullScale) {
    for (ReplayGainMode mode : {ReplayGainMode::Track, ReplayGainMode::Album}) {
        const Level level = measure("level-loud.flac", mode);
        EXPECT_GT(level.rms, measure("level-plain.flac", ReplayGainMode::Off).rms + 3.0) << "the gain lifts it";
        EXPECT_LT(level.peak, 0.0) << "a sample reached full scale";
    }
}
