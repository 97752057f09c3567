// Every open ends, in playing or in a failure, within a bound: long runs of
// broken entries are skipped without a stall, and a file whose preroll never
// ends fails with a reason.
#include "core/playlist.h"
#include "playback/gst_engine.h"
#include "playback/sequencer.h"
#include "playback/state_worker.h"
#include "support/media.h"
#include "support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gst/gst.h>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>

using namespace tracktide;

namespace {

// Longer than the engine's preroll deadline, with room for a busy machine.
constexpr int kOpenBoundMs = int(GstEngine::kPrerollDeadline.count()) + 3000;
// Far longer than an open of a broken file takes, and shorter than the
// preroll deadline that rescues a stall.
constexpr int kNoStallMs = 3000;

// A media type of its own, found by a magic word, whose only "demuxer"
// swallows everything, the end included, and never offers a stream: a
// preroll that never ends and never errs.
constexpr char kMagic[] = "TRACKTIDE-NEVER-PREROLLS";

struct Swallower {
    GstElement parent;
};
struct SwallowerClass {
    GstElementClass parent;
};

G_DEFINE_TYPE(Swallower, swallower, GST_TYPE_ELEMENT)

GstStaticPadTemplate swallowerSink =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("application/x-never-prerolls"));
GstStaticPadTemplate swallowerSource =
    GST_STATIC_PAD_TEMPLATE("src_%u", GST_PAD_SRC, GST_PAD_SOMETIMES, GST_STATIC_CAPS_ANY);

void swallower_class_init(SwallowerClass* klass) {
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &swallowerSink);
    gst_element_class_add_static_pad_template(element, &swallowerSource);
    gst_element_class_set_static_metadata(element, "Swallower", "Codec/Demuxer", "Never prerolls", "tests");
}

// A sink pad that takes everything, the end included, and passes nothing on.
void addSwallowingSink(GstElement* element, GstStaticPadTemplate* pattern) {
    GstPad* sink = gst_pad_new_from_static_template(pattern, "sink");
    gst_pad_set_chain_function(sink, [](GstPad*, GstObject*, GstBuffer* buffer) {
        gst_buffer_unref(buffer);
        return GST_FLOW_OK;
    });
    gst_pad_set_event_function(sink, [](GstPad*, GstObject*, GstEvent* event) {
        gst_event_unref(event);
        return gboolean(TRUE);
    });
    gst_element_add_pad(element, sink);
}

void swallower_init(Swallower* self) { addSwallowingSink(GST_ELEMENT(self), &swallowerSink); }

// Another of its own, whose element also takes 1.5 s to stop: longer than
// the engine waits for a state change.
constexpr char kSlowMagic[] = "TRACKTIDE-SLOW-TO-STOP";
std::atomic<bool> slowStarted{false};
std::atomic<bool> slowInsideStop{false};
std::atomic<bool> slowReachedNull{false};

struct Dawdler {
    GstElement parent;
};
struct DawdlerClass {
    GstElementClass parent;
};

G_DEFINE_TYPE(Dawdler, dawdler, GST_TYPE_ELEMENT)

GstStaticPadTemplate dawdlerSink =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("application/x-slow-to-stop"));

GstStateChangeReturn dawdlerChangeState(GstElement* element, GstStateChange transition) {
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) {
        slowInsideStop = true;
        g_usleep(1500 * 1000);
        slowInsideStop = false;
    }
    if (transition == GST_STATE_CHANGE_READY_TO_NULL) slowReachedNull = true;
    const auto result = GST_ELEMENT_CLASS(dawdler_parent_class)->change_state(element, transition);
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) slowStarted = true;
    return result;
}

void dawdler_class_init(DawdlerClass* klass) {
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &dawdlerSink);
    gst_element_class_add_static_pad_template(element, &swallowerSource);
    gst_element_class_set_static_metadata(element, "Dawdler", "Codec/Demuxer", "Slow to stop", "tests");
    element->change_state = dawdlerChangeState;
}

void dawdler_init(Dawdler* self) { addSwallowingSink(GST_ELEMENT(self), &dawdlerSink); }

// A third, whose element fails its first stop, as a decoder whose pads
// cannot be deactivated does: the pipeline is left above the state asked.
constexpr char kRefusingMagic[] = "TRACKTIDE-REFUSES-TO-STOP";
std::atomic<bool> refuserStarted{false};
std::atomic<bool> refuseStopOnce{false};

struct Refuser {
    GstElement parent;
};
struct RefuserClass {
    GstElementClass parent;
};

G_DEFINE_TYPE(Refuser, refuser, GST_TYPE_ELEMENT)

GstStaticPadTemplate refuserSink =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("application/x-refuses-to-stop"));

GstStateChangeReturn refuserChangeState(GstElement* element, GstStateChange transition) {
    const auto result = GST_ELEMENT_CLASS(refuser_parent_class)->change_state(element, transition);
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) refuserStarted = true;
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY && refuseStopOnce.exchange(false))
        return GST_STATE_CHANGE_FAILURE;
    return result;
}

void refuser_class_init(RefuserClass* klass) {
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &refuserSink);
    gst_element_class_add_static_pad_template(element, &swallowerSource);
    gst_element_class_set_static_metadata(element, "Refuser", "Codec/Demuxer", "Fails to stop once", "tests");
    element->change_state = refuserChangeState;
}

void refuser_init(Refuser* self) { addSwallowingSink(GST_ELEMENT(self), &refuserSink); }

void findByMagic(GstTypeFind* find, gpointer magicAndType) {
    const auto* pair = static_cast<const char* const*>(magicAndType);
    const size_t length = std::strlen(pair[0]);
    const guint8* data = gst_type_find_peek(find, 0, length);
    if (data && std::memcmp(data, pair[0], length) == 0)
        gst_type_find_suggest_empty_simple(find, GST_TYPE_FIND_MAXIMUM, pair[1]);
}

void registerNeverPrerolling() {
    gst_init(nullptr, nullptr);
    static const char* const neverPrerolls[] = {kMagic, "application/x-never-prerolls"};
    static const char* const slowToStop[] = {kSlowMagic, "application/x-slow-to-stop"};
    static const char* const refusesToStop[] = {kRefusingMagic, "application/x-refuses-to-stop"};
    static const bool registered = [] {
        constexpr guint kRank = GST_RANK_PRIMARY + 100;
        return gst_element_register(nullptr, "tracktideswallower", kRank, swallower_get_type()) &&
               gst_element_register(nullptr, "tracktidedawdler", kRank, dawdler_get_type()) &&
               gst_element_register(nullptr, "tracktiderefuser", kRank, refuser_get_type()) &&
               gst_type_find_register(nullptr, "tracktide-refuses-to-stop", kRank, findByMagic, nullptr, nullptr,
                                      (gpointer)refusesToStop, nullptr) &&
               gst_type_find_register(nullptr, "tracktide-never-prerolls", kRank, findByMagic, nullptr, nullptr,
                                      (gpointer)neverPrerolls, nullptr) &&
               gst_type_find_register(nullptr, "tracktide-slow-to-stop", kRank, findByMagic, nullptr, nullptr,
                                      (gpointer)slowToStop, nullptr);
    }();
    ASSERT_TRUE(registered);
}

// Whether a thread of the engine's state worker is alive in this process.
bool stateWorkerAlive() {
    QDir tasks("/proc/self/task");
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == StateWorker::kThreadName) return true;
    }
    return false;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(StalledOpen, APrerollThatNeverEndsFailsWithAReasonWithinTheBound) {
    registerNeverPrerolling();
    QTemporaryDir dir;
    const QString path = writeFile(dir.path() + "/stuck.mp3", QByteArray(kMagic) + QByteArray(64 * 1024, 'x'));
    GstEngine engine(test::testAudioOutput());
    QSignalSpy spy(&engine, &Player::playStateChanged);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(engine.open(path.toStdString())) << "only the preroll stalls";
    engine.play();
    ASSERT_TRUE(test::waitUntil([&] { return !spy.isEmpty(); }, kOpenBoundMs)) << "the open never ended";
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(engine.stopReason(), StopReason::Error);
    EXPECT_NE(engine.lastError().find("Timed out opening"), std::string::npos) << engine.lastError();

    // The engine is usable again, and AutoPlay skips such an entry.
    Playlist playlist;
    ASSERT_TRUE(playlist.append("stuck.mp3", dir.path().toStdString() + "/"));
    ASSERT_TRUE(playlist.append("short-a.wav", test::mediaPath("")));
    Sequencer sequencer(playlist, engine);
    sequencer.setClickToPlay(false);
    sequencer.play();
    ASSERT_TRUE(test::waitUntil(
        [&] { return playlist.currentIndex() == 1 && engine.playState() == Player::Playing; }, kOpenBoundMs + 4000))
        << engine.lastError();
}

TEST(StalledOpen, AThousandAndMoreEmptyFilesInARowAreSkippedEachWithinTheBound) {
    constexpr int kBroken = 1500;
    QTemporaryDir dir;
    Playlist playlist;
    for (int i = 0; i < kBroken; ++i) {
        const QString name = QString("empty-%1.mp3").arg(i);
        writeFile(dir.path() + "/" + name, {});
        ASSERT_TRUE(playlist.append(name.toStdString(), dir.path().toStdString() + "/"));
    }
    ASSERT_TRUE(playlist.append("short-a.wav", test::mediaPath("")));
    GstEngine engine(test::testAudioOutput());
    // With Click to play, as the program starts, each entry is opened twice
    // in a row: the second open brings down a preroll under way.
    Sequencer sequencer(playlist, engine);
    int failures = 0;
    qint64 longestOpen = 0;
    QElapsedTimer sinceLast;
    QObject::connect(&engine, &Player::playStateChanged, [&](int, int) {
        if (engine.stopReason() != StopReason::Error) return;
        ++failures;
        longestOpen = std::max(longestOpen, sinceLast.restart());
    });

    sinceLast.start();
    sequencer.play();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return (playlist.currentIndex() == kBroken && engine.playState() == Player::Playing) ||
                   sinceLast.elapsed() > kOpenBoundMs;
        },
        kBroken * kOpenBoundMs))
        << "stalled";
    EXPECT_EQ(playlist.currentIndex(), kBroken) << "stalled after " << failures << " failures";
    EXPECT_EQ(failures, kBroken);
    // Well inside the preroll deadline: none of them stalled.
    EXPECT_LT(longestOpen, kNoStallMs);
}

TEST(StalledOpen, NoThreadStaysInsideGStreamerOnceTheEngineIsGone) {
    registerNeverPrerolling();
    QTemporaryDir dir;
    const QString path = writeFile(dir.path() + "/slow.mp3", QByteArray(kSlowMagic) + QByteArray(64 * 1024, 'x'));
    auto engine = std::make_unique<GstEngine>(test::testAudioOutput());
    ASSERT_TRUE(engine->open(path.toStdString()));
    ASSERT_TRUE(test::waitUntil([] { return slowStarted.load(); }, 5000));

    // The stop overruns the engine's wait: the pipeline is left to the worker.
    engine->stop();
    EXPECT_TRUE(slowInsideStop) << "the stop should still be under way";
    engine.reset();
    EXPECT_FALSE(slowInsideStop) << "a thread is still inside GStreamer";
    EXPECT_TRUE(slowReachedNull) << "the pipeline left behind was not taken down";
    EXPECT_FALSE(stateWorkerAlive());
}

TEST(StalledOpen, APipelineThatFailsToStopIsReplacedAndTheNextFilePlays) {
    registerNeverPrerolling();
    QTemporaryDir dir;
    const QString path =
        writeFile(dir.path() + "/refuses.mp3", QByteArray(kRefusingMagic) + QByteArray(64 * 1024, 'x'));
    GstEngine engine(test::testAudioOutput());
    refuseStopOnce = true;
    ASSERT_TRUE(engine.open(path.toStdString()));
    ASSERT_TRUE(test::waitUntil([] { return refuserStarted.load(); }, 5000));

    // Down to NULL fails half-way: GStreamer leaves that pipeline in READY
    // with its bus flushing, where the next load's messages would be lost.
    engine.close();
    EXPECT_FALSE(refuseStopOnce) << "the stop did not reach the element";
    ASSERT_TRUE(engine.open(test::mediaPath("short-a.wav")));
    ASSERT_TRUE(engine.play());
    // Well inside the preroll deadline: the file plays, it does not time out.
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, 3000)) << engine.lastError();
    EXPECT_EQ(engine.stopReason(), StopReason::None);
}

}  // namespace
