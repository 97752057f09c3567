// The GStreamer engine on real media generated before the tests run, with
// audio going to a synchronised fake sink.
#include "playback/gst_engine.h"
#include "ui/video_widget.h"
#include "support/media.h"
#include "support/wait.h"
#include "support/files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace tracktide;
using tracktide::test::mediaPath;
using tracktide::test::waitUntil;

namespace {

using Change = std::pair<int, int>;

// Fixture for every test below. Each test gets a new engine on the test audio output, and a spy
// that records playStateChanged from construction on. Every play-state notification a test causes
// is therefore kept in order until the spy is cleared.
class EngineTest : public ::testing::Test {
protected:
    // The spy can take &engine here because engine is declared before spy, so it is already built.
    // Swapping the two member declarations would hand the spy an unconstructed object.
    EngineTest() : spy(&engine, &Player::playStateChanged) {}

    // Turns each recorded notification into a (from, to) pair of ints. In these tests 0 goes with
    // Stopped, 1 with Paused and 2 with Playing, so a start from stopped reads Change(0, 2) and an
    // end reads Change(2, 0).
    std::vector<Change> changes() const {
        std::vector<Change> out;
        for (const auto& args : spy) out.emplace_back(args.at(0).toInt(), args.at(1).toInt());
        return out;
    }
    // Every open ends within the engine's preroll deadline, prerolled or
    // failed; a sanitizer build's deadline is the longer.
    static constexpr int kOpenEndsWithinMs = int(GstEngine::kPrerollDeadline.count()) + 2000;

    // Counts every notification since the spy was last cleared, not only new ones. So
    // waitForChanges(2, ...) after one earlier notification waits for just one more.
    bool waitForChanges(size_t n, int ms) {
        return waitUntil([&] { return size_t(spy.count()) >= n; }, ms);
    }
    // Opens and plays `file`, waiting until it really plays.
    void startPlaying(const std::string& file) {
        // The assertions return only from this helper, so a test calling it keeps running after a
        // failed start unless later checks fail too.
        ASSERT_TRUE(engine.open(mediaPath(file)));
        ASSERT_TRUE(engine.play());
        // The start may include the whole preroll, so it is given the full open deadline rather
        // than a short wait.
        ASSERT_TRUE(waitForChanges(1, kOpenEndsWithinMs)) << engine.lastError();
        ASSERT_EQ(changes().back(), Change(0, 2)) << engine.lastError();
        ASSERT_EQ(engine.playState(), Player::Playing);
        // Cleared so that the calling test sees only the notifications that come after the start.
        spy.clear();
    }

    // Constructed before spy, which the spy's constructor depends on.
    GstEngine engine{test::testAudioOutput()};
    QSignalSpy spy;
};

// One medium for the parameterised test. The expected length in seconds and the tolerance bound
// both the reported duration and the wall-clock time the playback takes.
struct MediaCase {
    const char* file;
    double seconds;
    double tolerance;
};

// Makes gtest print just the file name for a failing case instead of the struct's bytes.
void PrintTo(const MediaCase& c, std::ostream* os) { *os << c.file; }

class EachMediaType : public EngineTest, public ::testing::WithParamInterface<MediaCase> {};

// Open must preroll without playing, and play must take Stopped to Playing and on to Stopped at
// the end of the media.
TEST_P(EachMediaType, OpensReportsItsDurationAndPlaysToTheEnd) {
    const MediaCase& c = GetParam();
    ASSERT_TRUE(engine.open(mediaPath(c.file)));
    EXPECT_EQ(engine.playState(), Player::Stopped);
    // Ready to play: the preroll has told the length or the place.
    ASSERT_TRUE(waitUntil([&] { return engine.duration() || engine.position() || !spy.isEmpty(); },
                          kOpenEndsWithinMs));
    // The wait above also ends on a notification. An open that failed shows neither a duration nor
    // a position, and this line tells that apart from success.
    ASSERT_TRUE(engine.duration() || engine.position()) << "the open failed: " << engine.lastError();
    // Runs the event loop for up to 200 ms, so any queued notification from the open would arrive
    // before the emptiness check.
    spy.wait(200);
    EXPECT_TRUE(spy.isEmpty()) << "Open must not start playback";
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitForChanges(1, 5000)) << engine.lastError();
    EXPECT_EQ(changes().front(), Change(0, 2));
    ASSERT_TRUE(engine.duration().has_value());
    // Checked after play starts, not after the open, because the test only requires the duration
    // by then.
    EXPECT_NEAR(*engine.duration(), c.seconds, c.tolerance);

    QElapsedTimer clock;
    clock.start();
    // The second notification is the end. For a 3 s file the wait allows 8000 ms in all.
    ASSERT_TRUE(waitForChanges(2, int(c.seconds * 1000) + 5000)) << engine.lastError();
    // In real time although nothing is heard; slower only when the machine is busy.
    EXPECT_GT(clock.elapsed() / 1000.0, c.seconds - c.tolerance - 0.3);
    EXPECT_LT(clock.elapsed() / 1000.0, c.seconds + c.tolerance + 2.0);
    EXPECT_EQ(changes(), (std::vector<Change>{{0, 2}, {2, 0}}));
    EXPECT_EQ(engine.playState(), Player::Stopped);
    EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
    EXPECT_TRUE(engine.duration().has_value()) << "the duration outlives the end";
}

// Each entry is a 3 s file, with a wider tolerance for the two MPEG program files.
INSTANTIATE_TEST_SUITE_P(
    Media, EachMediaType,
    ::testing::Values(MediaCase{"tone.mp3", 3.0, 0.1}, MediaCase{"tone.wav", 3.0, 0.1},
                      MediaCase{"tune.mid", 3.0, 0.1}, MediaCase{"clip.avi", 3.0, 0.1},
                      MediaCase{"clip.mpg", 3.0, 0.6}, MediaCase{"clip.mpeg", 3.0, 0.6},
                      MediaCase{"clip.mov", 3.0, 0.1}, MediaCase{"tone.au", 3.0, 0.1},
                      MediaCase{"clip.asf", 3.0, 0.1}, MediaCase{"clip.wm", 3.0, 0.1},
                      MediaCase{"tone.wma", 3.0, 0.1}, MediaCase{"clip.qt", 3.0, 0.1},
                      MediaCase{"tone.ogg", 3.0, 0.1}),
    [](const auto& info) {
        // Test names may not contain dots, so "tone.mp3" becomes "tone_mp3".
        std::string name = info.param.file;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name;
    });

// The state of an engine before any open.
TEST_F(EngineTest, StartsInTheDocumentedConfiguration) {
    EXPECT_EQ(engine.playState(), Player::Stopped);
    // -90 lies on the volume scale that VolumeOutsideTheScaleIsRefusedAndTheLevelKept probes,
    // where 0 is the top.
    EXPECT_EQ(engine.volume(), -90);
    EXPECT_EQ(engine.mute(), false);
    EXPECT_EQ(engine.stopReason(), StopReason::None);
    EXPECT_FALSE(engine.duration().has_value());
    EXPECT_FALSE(engine.position().has_value());
    // With nothing loaded, both play and seek are refused, and neither may notify.
    EXPECT_FALSE(engine.play()) << "nothing loaded";
    EXPECT_FALSE(engine.setPosition(1.0));
    spy.wait(100);
    EXPECT_TRUE(spy.isEmpty());
}

// A seek during playback moves the position at once and never notifies a state change.
TEST_F(EngineTest, SeekPutsThePositionWhereAskedWithoutANotification) {
    startPlaying("tone.wav");
    ASSERT_TRUE(engine.setPosition(2.0));
    // Read straight after the call, before any wait, so setPosition itself must leave the position
    // at the target.
    EXPECT_NEAR(engine.position().value_or(-1), 2.0, 0.05);
    // Settled, and playing on from there.
    waitUntil([&] { return engine.position().value_or(0) > 2.05; }, 2000);
    ASSERT_TRUE(engine.position().has_value());
    EXPECT_GE(*engine.position(), 2.0);
    EXPECT_LT(*engine.position(), 2.5);
    EXPECT_TRUE(spy.isEmpty());
    // A negative position is refused. 99 s lies past the 3 s length of tone.wav and is refused
    // too.
    EXPECT_FALSE(engine.setPosition(-1.0));
    EXPECT_FALSE(engine.setPosition(99.0)) << "past the end";
}

// Uses six.wav and waits for 0.6 s of progress, so that the held position is clearly away from 0.
TEST_F(EngineTest, PauseHoldsThePositionAndPlayResumesFromIt) {
    startPlaying("six.wav");
    // A sound server may take a moment to get its clock going.
    ASSERT_TRUE(waitUntil([&] { return engine.position().value_or(0) > 0.6; }, 3000));
    ASSERT_TRUE(engine.pause());
    ASSERT_TRUE(waitForChanges(1, 2000));
    EXPECT_EQ(changes().back(), Change(2, 1));
    EXPECT_EQ(engine.playState(), Player::Paused);
    const double held = engine.position().value_or(-1);
    EXPECT_GT(held, 0.5);
    // This wait is expected to time out after 700 ms. It only gives paused media time to drift if
    // it were going to.
    waitUntil([&] { return std::abs(engine.position().value_or(-1) - held) > 0.1; }, 700);
    EXPECT_NEAR(engine.position().value_or(-1), held, 0.1) << "paused media stays where it was";
    // A second pause returns true without a second notification, so the count stays at 1.
    EXPECT_TRUE(engine.pause()) << "pausing paused media changes nothing";
    EXPECT_EQ(spy.count(), 1);

    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitForChanges(2, 2000));
    EXPECT_EQ(changes().back(), Change(1, 2));
    waitUntil([&] { return engine.position().value_or(-1) > held + 0.05; }, 2000);
    const double resumed = engine.position().value_or(-1);
    EXPECT_GT(resumed, held);
    // Resuming from the start would put the position near 0, far below held.
    EXPECT_LT(resumed, held + 0.6) << "resumed from where it was, not from the start";
    EXPECT_EQ(engine.stopReason(), StopReason::None);

    // Stop from paused stops.
    ASSERT_TRUE(engine.pause());
    ASSERT_TRUE(engine.stop());
    ASSERT_TRUE(waitForChanges(4, 2000));
    EXPECT_EQ(changes().back(), Change(1, 0));
    EXPECT_EQ(engine.stopReason(), StopReason::Asked);
}

TEST_F(EngineTest, SeekWhilePausedMovesThereAndShowsThatFrame) {
    // This spy is created before playback starts, so it records frames from the start on.
    QSignalSpy frames(&engine, &Player::videoFrame);
    startPlaying("clip.avi");
    ASSERT_TRUE(engine.pause());
    ASSERT_TRUE(waitForChanges(1, 2000));
    // Delivers the frames still queued from before the pause, so that clearing the spy drops them
    // and only frames from the seek count.
    QCoreApplication::sendPostedEvents();
    frames.clear();
    ASSERT_TRUE(engine.setPosition(2.0));
    ASSERT_TRUE(waitUntil([&] { return !frames.isEmpty(); }, 2000)) << "no frame of the new place";
    EXPECT_FALSE(frames.last().at(0).value<QImage>().isNull());
    waitUntil([&] { return std::abs(engine.position().value_or(-1) - 2.0) < 0.1; }, 2000);
    EXPECT_NEAR(engine.position().value_or(-1), 2.0, 0.1);
    EXPECT_EQ(engine.playState(), Player::Paused);
}

// Rate, selection bounds and seeks during playback neither notify nor stop playback.
TEST_F(EngineTest, RateSelectionAndSeeksRaiseNoNotification) {
    startPlaying("tone.wav");
    EXPECT_TRUE(engine.setRate(1.5));
    EXPECT_TRUE(engine.setSelectionStart(0.5));
    EXPECT_TRUE(engine.setSelectionEnd(2.9));
    EXPECT_TRUE(engine.setPosition(0.5));
    EXPECT_TRUE(engine.setRate(1.0));
    spy.wait(300);
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(engine.playState(), Player::Playing);
}

// The selection end acts on each audio format given in the instantiation below.
class SelectionEnd : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SelectionEnd, EndsPlaybackAtTheBoundAsTheEndOfTheMediaDoes) {
    startPlaying(GetParam());
    ASSERT_TRUE(engine.setSelectionEnd(1.5));
    double furthest = 0;
    // Tracks the furthest position seen while waiting for the stop, so an overshoot past 1.5 s
    // would show.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (auto p = engine.position()) furthest = std::max(furthest, *p);
            return spy.count() > 0;
        },
        5000));
    // startPlaying cleared the spy, so the only notification left must be the end.
    EXPECT_EQ(changes(), (std::vector<Change>{{2, 0}}));
    EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
    EXPECT_NEAR(furthest, 1.5, 0.1);
}

// substr(5) drops the "tone." prefix, giving the test names wav, mp3 and au.
INSTANTIATE_TEST_SUITE_P(Media, SelectionEnd, ::testing::Values("tone.wav", "tone.mp3", "tone.au"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

// A selection end set behind the current position does not stop playback until a seek puts it
// ahead again.
TEST_F(EngineTest, SelectionEndBehindThePositionBoundsNothing) {
    startPlaying("tone.wav");
    ASSERT_TRUE(engine.setPosition(2.0));
    ASSERT_TRUE(engine.setSelectionEnd(1.0));
    // It plays on past the move without stopping at the bound behind it.
    EXPECT_TRUE(waitUntil([&] { return engine.position().value_or(0) > 2.2; }, 3000));
    EXPECT_TRUE(spy.isEmpty());
    // Back before it, the bound holds again.
    ASSERT_TRUE(engine.setPosition(0.7));
    ASSERT_TRUE(waitForChanges(1, 3000));
    EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
}

// Stop changes the state synchronously but delivers its notification later, through the event
// loop.
TEST_F(EngineTest, StopStopsAtOnceWithTheReasonAsked) {
    startPlaying("tone.mp3");
    ASSERT_TRUE(engine.stop());
    EXPECT_EQ(engine.playState(), Player::Stopped);
    EXPECT_EQ(engine.stopReason(), StopReason::Asked);
    // Checked before any event loop runs, so a notification emitted directly inside stop() would
    // already be recorded here.
    EXPECT_TRUE(spy.isEmpty()) << "the notification is queued, never raised inside the call";
    ASSERT_TRUE(waitForChanges(1, 1000));
    EXPECT_EQ(changes(), (std::vector<Change>{{2, 0}}));
    // A further 200 ms must bring no second notification for the one stop.
    spy.wait(200);
    EXPECT_EQ(spy.count(), 1);
    // Play starts the media again.
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitForChanges(2, 3000));
    EXPECT_EQ(changes().back(), Change(0, 2));
}

// Opening over playing media notifies the stop from playing, yet leaves the stop reason at None
// for the new media.
TEST_F(EngineTest, OpenReplacingPlayingMediaStopsItWithTheReasonAskedThenResets) {
    startPlaying("tone.mp3");
    ASSERT_TRUE(engine.open(mediaPath("tone.wav")));
    EXPECT_EQ(engine.playState(), Player::Stopped);
    EXPECT_EQ(engine.stopReason(), StopReason::None);
    ASSERT_TRUE(waitForChanges(1, 1000));
    EXPECT_EQ(changes(), (std::vector<Change>{{2, 0}}));
}

TEST_F(EngineTest, RateTwoPlaysInAboutHalfTheTime) {
    // Known fault: through PulseAudio a rate set before the media is open
    // is seeked to (the stream ends at 1.5 s) yet the end comes after about
    // 2.9 s; a rate changed while playing is heard at once (the next test).
    if (test::testAudioOutput() == AudioOutput::Desktop)
        GTEST_SKIP() << "a rate set before opening ends late through PulseAudio: a known fault";
    // The rate is set before open, so it must carry over to the new media. The 3 s tone at rate 2
    // should end after about 1.5 s.
    ASSERT_TRUE(engine.setRate(2.0));
    ASSERT_TRUE(engine.open(mediaPath("tone.wav")));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitForChanges(1, 5000));
    QElapsedTimer clock;
    clock.start();
    // The clock starts after the start notification, so only the time spent playing is measured.
    ASSERT_TRUE(waitForChanges(2, 5000));
    EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
    EXPECT_NEAR(clock.elapsed() / 1000.0, 1.5, 0.35);
}

TEST_F(EngineTest, RateChangesWhilePlayingAndRefusesNonsense) {
    startPlaying("tone.wav");
    // Zero, a negative rate, NaN and 1e9 are all refused.
    for (double bad : {0.0, -1.0, std::nan(""), 1e9}) EXPECT_FALSE(engine.setRate(bad)) << bad;
    ASSERT_TRUE(engine.setRate(0.01));
    const double before = engine.position().value_or(0);
    // At a rate of 0.01, 500 ms of wall time advances the media by about 0.005 s. This wait should
    // time out well short of 0.1 s.
    waitUntil([&] { return engine.position().value_or(99) - before >= 0.1; }, 500);
    EXPECT_LT(engine.position().value_or(99) - before, 0.1) << "a hundredth of the speed";
    EXPECT_EQ(engine.playState(), Player::Playing);
}

// Each step gives a level, whether setVolume takes it, and the level read back afterwards.
TEST_F(EngineTest, VolumeOutsideTheScaleIsRefusedAndTheLevelKept) {
    struct Step {
        int level;
        bool taken;
        int after;
    };
    // The table shows the taken range as -10000 to 0. For example, {1, false, -500} refuses 1 and
    // keeps the -500 set just before, and {-10500, false, -10000} keeps -10000.
    const Step steps[] = {{-500, true, -500}, {1, false, -500},      {500, false, -500},
                          {0, true, 0},       {-10001, false, 0},    {-10000, true, -10000},
                          {-10500, false, -10000}, {-90, true, -90}};
    for (const Step& s : steps) {
        EXPECT_EQ(engine.setVolume(s.level), s.taken) << s.level;
        EXPECT_EQ(engine.volume(), s.after) << s.level;
    }
    // The level can also be changed once media is open and playing.
    startPlaying("tone.wav");
    EXPECT_TRUE(engine.setVolume(-2000));
    EXPECT_EQ(engine.volume(), -2000);
}

// A mute set before any open must survive the open and the start.
TEST_F(EngineTest, MuteReadsBack) {
    ASSERT_TRUE(engine.setMute(true));
    EXPECT_EQ(engine.mute(), true);
    startPlaying("tone.wav");
    EXPECT_EQ(engine.mute(), true);
    ASSERT_TRUE(engine.setMute(false));
    EXPECT_EQ(engine.mute(), false);
}

// One kind of unplayable input. make builds it inside the test's temporary folder and returns the
// path to open.
struct BrokenCase {
    const char* what;
    std::function<std::string(const QString& dir)> make;
    bool openFails = false;  // known at once, so Open itself says so
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

// Each test gets its own temporary folder, so that files built for one case do not affect another.
class BrokenMedia : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {
protected:
    QTemporaryDir tmp;
};

TEST_P(BrokenMedia, EndsInOneErrorNotificationAndLeavesTheEngineUsable) {
    // The path is built from the case, then opened on the fixture's engine.
    const std::string path = GetParam().make(tmp.path());
    const bool opened = engine.open(path);  // else it fails later, while prerolling
    if (GetParam().openFails) {
        EXPECT_FALSE(opened);
    }
    // The result is not checked, because for the openFails cases play cannot start anything.
    // Either way, exactly one notification must follow.
    engine.play();
    ASSERT_TRUE(waitForChanges(1, 5000));
    EXPECT_EQ(changes().front().second, Player::Stopped);
    EXPECT_EQ(engine.stopReason(), StopReason::Error);
    EXPECT_EQ(engine.playState(), Player::Stopped);
    EXPECT_FALSE(engine.lastError().empty());
    spy.wait(300);
    EXPECT_EQ(spy.count(), 1) << "exactly one notification for a failed load";
    // After a failed load, play refuses, and the refusal adds no notification.
    EXPECT_FALSE(engine.play());
    spy.wait(100);
    EXPECT_EQ(spy.count(), 1);

    // The same engine must then play a good file and reset the stop reason to None.
    spy.clear();
    startPlaying("tone.wav");
    EXPECT_EQ(engine.stopReason(), StopReason::None);
}

// Writes the bytes to dir/name and returns that path for opening.
std::string writeFile(const QString& dir, const char* name, const QByteArray& bytes) {
    test::writeBytes(dir + "/" + name, bytes);
    return (dir + "/" + name).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMedia,
    ::testing::Values(
        BrokenCase{"missing_file", [](const QString& d) { return (d + "/missing.mp3").toStdString(); }, true},
        BrokenCase{"folder",
                   [](const QString& d) {
                       // A folder carrying a media file's name.
                       QDir(d).mkdir("folder.mp3");
                       return (d + "/folder.mp3").toStdString();
                   },
                   true},
        BrokenCase{"garbage_bytes",
                   [](const QString& d) {
                       // A fixed seed, 7, gives the same 64 KiB of noise on every run, so a
                       // failure can be reproduced.
                       std::mt19937 random(7);
                       QByteArray bytes(64 * 1024, '\0');
                       for (char& b : bytes) b = char(random());
                       return writeFile(d, "garbage.mp3", bytes);
                   }},
        BrokenCase{"text_file", [](const QString& d) { return writeFile(d, "notes.wav", "just some text\n"); }},
        BrokenCase{"empty_file", [](const QString& d) { return writeFile(d, "empty.mp3", {}); }},
        BrokenCase{"no_decoder",
                   [](const QString& d) {
                       // An executable's bytes under an audio extension.
                       QFile::copy("/bin/true", d + "/program.wma");
                       return (d + "/program.wma").toStdString();
                   }},
        BrokenCase{"named_pipe",
                   [](const QString& d) {
                       const std::string path = (d + "/pipe.mp3").toStdString();
                       ::mkfifo(path.c_str(), 0644);  // no writer: opening it plainly would block for good
                       return path;
                   },
                   true},
        BrokenCase{"device", [](const QString&) { return std::string("/dev/zero"); }, true},
        BrokenCase{"nul_inside_the_path",
                   [](const QString& d) {
                       // The part before the NUL names a real file, which must not play.
                       QFile::copy(QString::fromStdString(mediaPath("tone.wav")), d + "/good.wav");
                       // The returned std::string holds an embedded NUL followed by more path.
                       // Passed on whole, this path must fail, not play good.wav.
                       return (d + "/good.wav").toStdString() + std::string(1, '\0') + "/junk/x.ogg";
                   },
                   true},
        BrokenCase{"relative_path_to_nothing", [](const QString&) { return std::string("no/such/file.mp3"); }, true},
        BrokenCase{"empty_path", [](const QString&) { return std::string(); }, true}),
    [](const auto& info) { return std::string(info.param.what); });

// A file with nothing to play must end with EndWithoutPlaying, not with an error or an end of
// media.
TEST_F(EngineTest, MediaThatEndsBeforeAnyOfItPlaysSaysSo) {
    ASSERT_TRUE(engine.open(mediaPath("empty.wav")));
    engine.play();
    ASSERT_TRUE(waitUntil([&] { return engine.stopReason() != StopReason::None; }, 5000));
    EXPECT_EQ(engine.stopReason(), StopReason::EndWithoutPlaying) << engine.lastError();
    EXPECT_EQ(engine.playState(), Player::Stopped);

    // A start at or past the end plays nothing either.
    ASSERT_TRUE(engine.open(mediaPath("tone.wav")));
    // Both the selection start and the position are set to 5 s, past the 3 s tone.
    ASSERT_TRUE(engine.setSelectionStart(5.0));
    ASSERT_TRUE(engine.setPosition(5.0));
    engine.play();
    ASSERT_TRUE(waitUntil([&] { return engine.stopReason() != StopReason::None; }, 5000));
    // Only two reasons are ruled out here: EndOfMedia and Asked.
    EXPECT_NE(engine.stopReason(), StopReason::EndOfMedia) << engine.lastError();
    EXPECT_NE(engine.stopReason(), StopReason::Asked);

    // The same kind of file from its start plays to its end.
    QCoreApplication::sendPostedEvents();  // the notifications of the loads above, queued, arrive first
    // After the queued notifications arrive, clearing the spy lets startPlaying count from zero.
    spy.clear();
    startPlaying("short-a.wav");
    ASSERT_TRUE(waitUntil([&] { return engine.stopReason() != StopReason::None; }, 4000));
    EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
}

// play on a path that became a FIFO while stopped must return false within a second. Per the check
// below, it must not block the caller on a pipe with no writer.
TEST_F(EngineTest, FileReplacedByAPipeWhileStoppedFailsAtOnce) {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/song.wav";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(mediaPath("short-a.wav")), file));
    ASSERT_TRUE(engine.open(file.toStdString()));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitForChanges(1, 5000));
    ASSERT_TRUE(engine.stop());
    // The file is swapped for a FIFO of the same name after the engine has opened and stopped it.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(file.toLocal8Bit().constData(), 0644), 0);
    spy.clear();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(engine.play());
    // The time taken by the play call itself.
    EXPECT_LT(clock.elapsed(), 1000) << "the window would have frozen";
    ASSERT_TRUE(waitForChanges(1, 2000));
    EXPECT_EQ(engine.stopReason(), StopReason::Error);
}

// vbr.mp3 is 4 s long. With an infinite selection end, any estimated length must not stop playback
// early.
TEST_F(EngineTest, EstimatedLengthDoesNotCutTheMediaShort) {
    // An open selection end, as the position controls give it when Select
    // End stands at the media's end.
    ASSERT_TRUE(engine.open(mediaPath("vbr.mp3")));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(waitForChanges(1, 5000)) << engine.lastError();
    // Set only after playback starts, as a bound with no limit.
    ASSERT_TRUE(engine.setSelectionEnd(std::numeric_limits<double>::infinity()));
    double furthest = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (auto p = engine.position()) furthest = std::max(furthest, *p);
            return engine.playState() == Player::Stopped;
        },
        9000));
    EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
    // Reaching past 3.8 s shows that playback went on to about the real 4 s length.
    EXPECT_GT(furthest, 3.8) << "the real length is 4 s";
}

// The sizes come from videoFrame, and the connected lambda skips null images.
TEST_F(EngineTest, FramesComeAtTheAreasSizeAndNoneWhileItCannotBeSeen) {
    std::vector<QSize> sizes;
    QObject::connect(&engine, &Player::videoFrame, [&](const QImage& frame) {
        if (!frame.isNull()) sizes.push_back(frame.size());
    });
    // Sets a 200x150 output area and marks it visible.
    engine.setVideoOutput(QSize(200, 150), true);
    QElapsedTimer clock;
    clock.start();
    startPlaying("long.mov");
    // Five frames give the pipeline time to apply the requested size.
    ASSERT_TRUE(waitUntil([&] { return sizes.size() >= 5; }, 3000));
    EXPECT_EQ(sizes.back(), QSize(200, 150)) << "the 4:3 picture scaled before it reaches the window";

    // A resize changes the running stream's pictures: 4:3 into 120x40 is
    // 53x40, made 48 wide for the scaler.
    engine.setVideoOutput(QSize(120, 40), true);
    // 48x36 keeps the picture 4:3 at the reduced width.
    ASSERT_TRUE(waitUntil([&] { return sizes.back() == QSize(48, 36); }, 2000)) << sizes.back().width();

    // Minimised: nothing is made, and playback keeps real time.
    engine.setVideoOutput(QSize(120, 40), false);
    // The position is read first, so that frames already under way when hidden have 0.15 s to
    // arrive before counting starts.
    const double hiddenAt = engine.position().value_or(0);
    waitUntil([&] { return engine.position().value_or(0) > hiddenAt + 0.15; }, 2000);  // frames under way arrive
    const size_t whileHidden = sizes.size();
    const double countedFrom = engine.position().value_or(0);
    // Ends early if two or more frames come while hidden. Otherwise it waits for 0.7 s of
    // playback.
    waitUntil([&] { return sizes.size() > whileHidden + 1 || engine.position().value_or(0) > countedFrom + 0.7; },
              3000);
    // At most one frame may arrive while the output is hidden.
    EXPECT_LE(sizes.size(), whileHidden + 1) << "frames made while the picture cannot be seen";
    EXPECT_EQ(engine.playState(), Player::Playing);
    // Only key frames were decoded meanwhile; shown again, the picture
    // catches up at once, and playback goes on from where it was. The film's
    // one key frame is its first, so without that catching up no frame would
    // come before its end; the bound leaves room for a busy machine.
    const double beforeShown = engine.position().value_or(-1);
    // Times how long the picture takes to reappear, which bounds how far the position may move
    // meanwhile.
    QElapsedTimer sinceShown;
    sinceShown.start();
    engine.setVideoOutput(QSize(120, 40), true);
    ASSERT_TRUE(waitUntil([&] { return sizes.size() > whileHidden + 3; }, 1500))
        << "frames again once it shows; " << sizes.size() - whileHidden << " came";
    const double now = engine.position().value_or(-1);
    EXPECT_GE(now, beforeShown - 0.1) << "no jump back";
    // The position may not run ahead of the elapsed wall time plus 0.2 s.
    EXPECT_LE(now, beforeShown + sinceShown.elapsed() / 1000.0 + 0.2) << "no jump ahead";
    ASSERT_TRUE(waitUntil([&] { return engine.playState() == Player::Stopped; }, 8000));
    EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
    // More than 5.6 s of wall time for 6 s of media shows that hiding the picture did not speed
    // playback up.
    EXPECT_GT(clock.elapsed() / 1000.0, 5.6) << "6 s of media played in real time";
}

// A video output hidden before the open must still let playback start and seek.
TEST_F(EngineTest, HiddenFromTheStartStillStartsAndSeeks) {
    // The sink must still preroll, at the start and after a seek.
    engine.setVideoOutput(QSize(160, 120), false);
    startPlaying("clip.avi");
    ASSERT_TRUE(engine.setPosition(1.5));
    waitUntil([&] { return engine.position().value_or(0) > 1.6; }, 3000);
    EXPECT_NEAR(engine.position().value_or(-1), 1.5, 0.4);
    EXPECT_EQ(engine.playState(), Player::Playing);
}

// atStart records the duration at the moment the state becomes Playing.
TEST_F(EngineTest, DurationLearnedLateIsToldSeparately) {
    QSignalSpy durations(&engine, &Player::durationChanged);
    std::optional<double> atStart;
    QObject::connect(&engine, &Player::playStateChanged, [&](int, int now) {
        if (now == Player::Playing) atStart = engine.duration();
    });
    startPlaying("plain.mp3");
    ASSERT_TRUE(waitUntil([&] { return engine.duration() && std::abs(*engine.duration() - 3.0) < 0.1; }, 3000))
        << engine.duration().value_or(-1);
    // The durationChanged notification is required only when the duration at the start differed
    // from the final value.
    if (!atStart || std::abs(*atStart - *engine.duration()) > 1e-6) {
        waitUntil([&] { return durations.count() > 0; }, 500);
        EXPECT_GE(durations.count(), 1) << "a duration that changed after the start is told";
    }
    // A duration change must not appear as a play-state notification.
    EXPECT_TRUE(spy.isEmpty()) << "it raises no play-state notification";
}

// A decoded frame must reach the widget through videoFrame, and opening a file without pictures
// must blank the widget again.
TEST_F(EngineTest, FrameOfAVideoReachesThePictureWidget) {
    VideoWidget picture;
    // 389x245 does not match the frame's 4:3 shape, which produces the side bars checked below.
    picture.resize(389, 245);
    QObject::connect(&engine, &Player::videoFrame, &picture, &VideoWidget::setFrame);
    startPlaying("red.avi");
    ASSERT_TRUE(waitUntil([&] { return !picture.frame().isNull(); }, 3000));
    // Renders the widget to an image so the check sees what is drawn, not only the stored frame.
    const QImage shown = picture.grab().toImage();
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_GT(centre.red(), 200) << centre.name().toStdString();
    EXPECT_LT(centre.green(), 60) << centre.name().toStdString();
    EXPECT_LT(centre.blue(), 60) << centre.name().toStdString();
    // Letterboxed: 320x240 into 389x245 leaves black bars at the sides.
    EXPECT_EQ(shown.pixelColor(2, shown.height() / 2), QColor(Qt::black));

    // A new file without pictures clears it.
    ASSERT_TRUE(engine.open(mediaPath("tone.wav")));
    // Delivers any queued frame or clearing before the widget is checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(picture.frame().isNull());
    const QImage blank = picture.grab().toImage();
    EXPECT_EQ(blank.pixelColor(blank.width() / 2, blank.height() / 2), QColor(Qt::black));
}

}  // namespace
