// A seek that never returns, as when GStreamer's streaming threads lock each
// other, holds the window at most a bound: the media loads afresh at the
// target, and a load whose seeks stick again ends with a reason.
#include "playback/gst_engine.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using namespace tracktide;

namespace {

// A media type of its own, found by a magic word, whose "demuxer" plays the
// bytes as 8 kHz mono sound and never comes back from a seek it is asked to
// stick in.
constexpr char kMagic[] = "TRACKTIDE-STUCK-SEEK";
constexpr int kRate = 8000;
std::atomic<int> seeksToStick{0};
std::atomic<int> seeksStuck{0};
std::atomic<bool> letStuckSeeksGo{false};

struct Sticker {
    GstElement parent;
    GstPad* source;
    guint64 samples;
    bool started;
};
struct StickerClass {
    GstElementClass parent;
};

G_DEFINE_TYPE(Sticker, sticker, GST_TYPE_ELEMENT)

GstStaticPadTemplate stickerSink =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("application/x-stuck-seek"));
GstStaticPadTemplate stickerSource = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("audio/x-raw, format=S16LE, rate=8000, channels=1, layout=interleaved"));

GstFlowReturn stickerChain(GstPad*, GstObject* parent, GstBuffer* bytes) {
    auto* self = reinterpret_cast<Sticker*>(parent);
    if (!self->started) {
        self->started = true;
        gst_pad_push_event(self->source, gst_event_new_stream_start("stuck-seek"));
        GstCaps* caps = gst_static_pad_template_get_caps(&stickerSource);
        gst_pad_push_event(self->source, gst_event_new_caps(caps));
        gst_caps_unref(caps);
        GstSegment segment;
        gst_segment_init(&segment, GST_FORMAT_TIME);
        gst_pad_push_event(self->source, gst_event_new_segment(&segment));
    }
    const gsize samples = gst_buffer_get_size(bytes) / 2;
    GstBuffer* sound = gst_buffer_copy_region(bytes, GST_BUFFER_COPY_MEMORY, 0, samples * 2);
    gst_buffer_unref(bytes);
    GST_BUFFER_PTS(sound) = gst_util_uint64_scale(self->samples, GST_SECOND, kRate);
    GST_BUFFER_DURATION(sound) = gst_util_uint64_scale(samples, GST_SECOND, kRate);
    self->samples += samples;
    return gst_pad_push(self->source, sound);
}

gboolean stickerSinkEvent(GstPad* pad, GstObject* parent, GstEvent* event) {
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_CAPS:
    case GST_EVENT_SEGMENT:
    case GST_EVENT_STREAM_START:  // its own are sent with the first sound
        gst_event_unref(event);
        return TRUE;
    default:
        return gst_pad_event_default(pad, parent, event);
    }
}

gboolean stickerSourceEvent(GstPad* pad, GstObject* parent, GstEvent* event) {
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEEK && seeksToStick.fetch_sub(1) > 0) {
        ++seeksStuck;
        while (!letStuckSeeksGo) g_usleep(10 * 1000);
        gst_event_unref(event);
        return FALSE;
    }
    return gst_pad_event_default(pad, parent, event);
}

void sticker_class_init(StickerClass* klass) {
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &stickerSink);
    gst_element_class_add_static_pad_template(element, &stickerSource);
    gst_element_class_set_static_metadata(element, "Sticker", "Codec/Demuxer", "Seeks stick", "tests");
}

void sticker_init(Sticker* self) {
    GstPad* sink = gst_pad_new_from_static_template(&stickerSink, "sink");
    gst_pad_set_chain_function(sink, stickerChain);
    gst_pad_set_event_function(sink, stickerSinkEvent);
    gst_element_add_pad(GST_ELEMENT(self), sink);
    self->source = gst_pad_new_from_static_template(&stickerSource, "src");
    gst_pad_set_event_function(self->source, stickerSourceEvent);
    gst_pad_use_fixed_caps(self->source);
    gst_element_add_pad(GST_ELEMENT(self), self->source);
    self->samples = 0;
    self->started = false;
}

void findByMagic(GstTypeFind* find, gpointer) {
    const guint8* data = gst_type_find_peek(find, 0, std::strlen(kMagic));
    if (data && std::memcmp(data, kMagic, std::strlen(kMagic)) == 0)
        gst_type_find_suggest_empty_simple(find, GST_TYPE_FIND_MAXIMUM, "application/x-stuck-seek");
}

class StuckSeek : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gst_init(nullptr, nullptr);
        constexpr guint kRank = GST_RANK_PRIMARY + 100;
        ASSERT_TRUE(gst_element_register(nullptr, "tracktidesticker", kRank, sticker_get_type()));
        ASSERT_TRUE(gst_type_find_register(nullptr, "tracktide-stuck-seek", kRank, findByMagic, nullptr, nullptr,
                                           nullptr, nullptr));
    }

    StuckSeek() {
        seeksToStick = 0;
        seeksStuck = 0;
        letStuckSeeksGo = false;
        // Five seconds of silence behind the magic word.
        QFile file(dir.filePath("stuck.media"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kMagic);
        file.write(QByteArray(kRate * 2 * 5, '\0'));
        path = file.fileName().toStdString();
    }
    // The threads stuck in a seek go home before the engine does.
    ~StuckSeek() override { letStuckSeeksGo = true; }

    // Opens the file and waits until it plays past `seconds`.
    void playPast(double seconds) {
        ASSERT_TRUE(engine.open(path)) << engine.lastError();
        ASSERT_TRUE(engine.play());
        ASSERT_TRUE(test::waitUntil([&] { return engine.position().value_or(0) > seconds; }, kOpenMs))
            << engine.lastError();
    }

    static constexpr int kOpenMs = int(GstEngine::kPrerollDeadline.count()) + 3000;
    // How long the engine waits for a seek, with room for a busy machine.
    static constexpr qint64 kSeekWaitMs = GstEngine::kPrerollDeadline.count() / 2 + 1500;

    QTemporaryDir dir;
    std::string path;
    GstEngine engine{AudioOutput::SyncFake};
};

TEST_F(StuckSeek, IsGivenUpWithinItsBoundAndTheMediaGoesOnFromTheTarget) {
    playPast(1.0);
    seeksToStick = 1;
    QElapsedTimer held;
    held.start();
    // Back to the start: a reload there needs no seek of its own.
    EXPECT_TRUE(engine.setPosition(0.0));
    EXPECT_LT(held.elapsed(), kSeekWaitMs) << "the seek held the caller";
    EXPECT_EQ(seeksStuck, 1);
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, kOpenMs));
    const double from = engine.position().value_or(-1);
    EXPECT_LT(from, 0.9) << "did not go back to the target";
    ASSERT_TRUE(test::waitUntil([&] { return engine.position().value_or(0) > from + 0.3; }, kOpenMs))
        << "not playing on after the reload: " << engine.lastError();
    EXPECT_EQ(engine.lastError(), "");
}

TEST_F(StuckSeek, StuckAgainAfterTheReloadEndsTheLoadWithAReason) {
    playPast(0.5);
    seeksToStick = 1000;
    QElapsedTimer held;
    held.start();
    engine.setPosition(2.0);
    // The reload's own move to 2 s sticks as well, and the load ends there.
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Stopped; }, 2 * kSeekWaitMs + kOpenMs));
    EXPECT_EQ(engine.lastError(), "Moving within the media did not finish in time");
    EXPECT_EQ(engine.stopReason(), StopReason::Error);
    test::settle();
    EXPECT_EQ(seeksStuck, 2) << "the load was tried again and again";
}

}  // namespace
