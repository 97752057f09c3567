// AutoPlay's advance without a gap through the real engine: the next entry's
// sound follows the last sample of this one, and where the advance does not
// come from the media's own end (Stop, Loop, a stretch that ends early)
// everything stays as it was.
#include "core/playlist.h"
#include "playback/gst_engine.h"
#include "playback/position_model.h"
#include "playback/sequencer.h"
#include "support/media.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace tracktide;

namespace {

constexpr int kRate = 44100;
constexpr int kJoinFrame = 66157;  // where split-tone cut the tone
// The sound server may touch the first and last few milliseconds of what it
// plays as a stream opens and closes; the join is what is checked, well
// inside them.
constexpr size_t kEndAllowance = kRate / 100;

using Frames = std::vector<std::array<qint16, 2>>;

Frames framesOf(const QByteArray& bytes, qsizetype from = 0) {
    Frames frames(static_cast<size_t>((bytes.size() - from) / 4));
    if (frames.empty()) return frames;
    std::memcpy(frames.data(), bytes.constData() + from, frames.size() * 4);
    return frames;
}

// The samples of a 16-bit stereo WAV file written by split-tone.
Frames wavFrames(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("data");
    return data < 0 ? Frames() : framesOf(bytes, data + 8);
}

bool silent(const std::array<qint16, 2>& frame) { return frame[0] == 0 && frame[1] == 0; }

// A null sink of its own at the private sound server, made the default
// output of what starts playing meanwhile (other tests play to the server's
// own sink at the same time), and what it plays, recorded from its monitor
// as 16-bit stereo at 44.1 kHz, the format the tone was made in.
class SoundRecording {
public:
    SoundRecording() {
        const QString sink = QStringLiteral("join-%1").arg(QCoreApplication::applicationPid());
        QProcess load;
        load.start("pactl", {"load-module", "module-null-sink", "sink_name=" + sink});
        if (load.waitForFinished(5000) && load.exitCode() == 0) module_ = QString::fromLatin1(load.readAll()).trimmed();
        qputenv("PULSE_SINK", sink.toLatin1());
        parec_.setStandardOutputFile(dir_.filePath("sound.raw"));
        parec_.start("parec", {"--device=" + sink + ".monitor", "--raw", "--format=s16le", "--rate=44100",
                               "--channels=2", "--latency-msec=10"});
    }
    ~SoundRecording() {
        parec_.kill();
        parec_.waitForFinished(2000);
        qunsetenv("PULSE_SINK");
        if (!module_.isEmpty()) QProcess::execute("pactl", {"unload-module", module_});
    }
    bool started() { return !module_.isEmpty() && parec_.waitForStarted(5000); }
    Frames frames() const {
        QFile file(dir_.filePath("sound.raw"));
        return file.open(QIODevice::ReadOnly) ? framesOf(file.readAll()) : Frames();
    }

private:
    QTemporaryDir dir_;
    QString module_;
    QProcess parec_;
};

// Where the first sound is in `frames`, or -1.
qsizetype firstSound(const Frames& frames) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (!silent(frames[i])) return static_cast<qsizetype>(i);
    return -1;
}

class JoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("TRACKTIDE_TEST_PULSE"))
            GTEST_SKIP() << "records at the private sound server: runs in the pulse: pass";
    }

public:
    // Plays the two halves with AutoPlay and records them; AutoPlay goes off
    // once the second sounds, so the recording ends with it.
    Frames playJoined(const char* first, const char* second) {
        const AudioOutput output = test::testAudioOutput();  // names the server for parec too
        SoundRecording recording;
        EXPECT_TRUE(recording.started()) << "no sink of its own, or parec did not start";
        EXPECT_TRUE(test::waitUntil([&] { return !recording.frames().empty(); }, 5000));
        Playlist playlist;
        playlist.append(first, test::mediaPath(""));
        playlist.append(second, test::mediaPath(""));
        GstEngine engine(output);
        engine.setVolume(Player::kLoudest);
        Sequencer sequencer(playlist, engine);
        int continued = 0;
        // However the second came to play, AutoPlay ends with it.
        const auto endWithTheSecond = [&] {
            if (sequencer.loadedIndex() == 1) sequencer.setAutoPlay(false);
        };
        QObject::connect(&engine, &Player::continuedInto, [&] { ++continued; });
        QObject::connect(&sequencer, &Sequencer::entryContinued, endWithTheSecond);
        QObject::connect(&engine, &Player::playStateChanged, endWithTheSecond);
        sequencer.play();
        EXPECT_TRUE(test::waitUntil(
            [&] { return sequencer.loadedIndex() == 1 && engine.playState() == Player::Stopped; }, 15000))
            << engine.lastError();
        EXPECT_EQ(continued, 1) << "the second entry did not follow on";
        EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
        EXPECT_EQ(playlist.currentIndex(), 1);
        // The server plays what it was given a little later.
        const size_t length = wavFrames(test::mediaPath("join-whole.wav")).size();
        Frames sound;
        test::waitUntil(
            [&] {
                sound = recording.frames();
                const qsizetype start = firstSound(sound);
                return start >= 0 && sound.size() >= size_t(start) + length + kRate / 5;
            },
            5000);
        const qsizetype start = firstSound(sound);
        return start < 0 ? Frames() : Frames(sound.begin() + start, sound.end());
    }
};

}  // namespace

// The sound server may drop or add a few frames as a stream opens, so the
// recording's first sound can be a little off the tone's first frame: the
// shift within the allowance at which the tone's first 50 ms match best.
// A gap or a repeat at the join still puts everything after it out of step.
qsizetype toneShift(const Frames& whole, const Frames& heard) {
    const auto allowance = static_cast<qsizetype>(kEndAllowance);
    qsizetype best = 0;
    long long bestDistance = -1;
    for (qsizetype shift = -allowance; shift <= allowance; ++shift) {
        long long distance = 0;
        for (size_t i = kEndAllowance; i < kEndAllowance + kRate / 20; ++i)
            for (int channel : {0, 1})
                distance += std::abs(heard[size_t(qsizetype(i) + shift)][channel] - whole[i][channel]);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = shift;
        }
    }
    return best;
}

// What is wrong with a recording of the WAV halves, or nothing.
std::string wavJoinFault(const Frames& whole, const Frames& heard) {
    if (heard.size() < whole.size() + kEndAllowance) return "the recording holds less than the tone";
    const qsizetype shift = toneShift(whole, heard);
    for (size_t i = kEndAllowance; i < whole.size() - kEndAllowance; ++i) {
        const auto& frame = heard[size_t(qsizetype(i) + shift)];
        if (frame != whole[i])
            return "the sound differs from the tone " + std::to_string(qsizetype(i) - kJoinFrame) +
                   " frames from the join (" + std::to_string(frame[0]) + " for " + std::to_string(whole[i][0]) +
                   ", started " + std::to_string(shift) + " frames off)";
    }
    // And nothing after the end: no repeat.
    if (!std::all_of(heard.begin() + qsizetype(whole.size()) + shift, heard.end(), silent))
        return "sound after the end";
    return {};
}

// What is wrong with a recording of the MP3 halves, or nothing.
std::string mp3JoinFault(const Frames& whole, const Frames& heard) {
    if (heard.size() < whole.size() + kEndAllowance) return "the recording holds less than the tone";
    // The encoder's delay and padding trimmed: the tone lasts as long as it did.
    qsizetype last = static_cast<qsizetype>(heard.size()) - 1;
    while (last >= 0 && silent(heard[size_t(last)])) --last;
    if (last + 1 > qsizetype(whole.size()) + 2) return "the padding was played";
    if (last + 1 < qsizetype(whole.size() - kEndAllowance)) return "the tone ended early";
    // Lossy, but in step with the tone throughout: a gap or a repeat at the
    // join would put the rest out of phase by far more than this.
    const qsizetype shift = toneShift(whole, heard);
    for (size_t i = kEndAllowance; i < whole.size() - kEndAllowance; ++i)
        for (int channel : {0, 1}) {
            const qint16 sample = heard[size_t(qsizetype(i) + shift)][channel];
            if (std::abs(sample - whole[i][channel]) >= 2000)
                return "out of step with the tone " + std::to_string(qsizetype(i) - kJoinFrame) +
                       " frames from the join (" + std::to_string(sample) + " for " +
                       std::to_string(whole[i][channel]) + ", started " + std::to_string(shift) + " frames off)";
        }
    return {};
}

// A loaded machine can make the sound server itself run dry for a moment,
// anywhere in the recording; a gap or repeat of the engine's is at the join
// in every try. So each join has up to three tries to come out whole.
template <typename Fault>
void expectAWholeJoin(JoinTest& join, const char* first, const char* second, Fault fault) {
    const Frames whole = wavFrames(test::mediaPath("join-whole.wav"));
    ASSERT_FALSE(whole.empty());
    std::string faults;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const std::string found = fault(whole, join.playJoined(first, second));
        if (found.empty()) return;
        faults += "\n  try " + std::to_string(attempt) + ": " + found;
    }
    ADD_FAILURE() << "no try joined whole:" << faults;
}

TEST_F(JoinTest, TwoWavHalvesGiveTheWholeToneSampleForSample) {
    expectAWholeJoin(*this, "join-a.wav", "join-b.wav", wavJoinFault);
}

TEST_F(JoinTest, TwoMp3HalvesJoinWithNothingAddedOrCut) {
    expectAWholeJoin(*this, "join-a.mp3", "join-b.mp3", mp3JoinFault);
}

namespace {

// AutoPlay from a three-second entry into a short one, with the bars.
class BoundaryTest : public ::testing::Test {
protected:
    BoundaryTest() {
        playlist.append("join-whole.wav", test::mediaPath(""));
        playlist.append("join-a.wav", test::mediaPath(""));
        QObject::connect(&sequencer, &Sequencer::barStepsDue, &positions, &PositionModel::barSteps);
        QObject::connect(&engine, &Player::continuedInto, [this] { ++continued; });
    }
    // Connected ahead of the sequencer, so it sees each stop before the advance.
    bool watchStops() {
        QObject::connect(&engine, &Player::playStateChanged, [this](int, int now) {
            if (now == Player::Stopped) stops.push_back({playlist.currentIndex(), engine.stopReason()});
        });
        return true;
    }
    void playFirst() {
        sequencer.play();
        ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, 5000))
            << engine.lastError();
    }

    Playlist playlist;
    GstEngine engine{test::testAudioOutput()};
    std::vector<std::pair<int, StopReason>> stops;
    bool watching = watchStops();
    Sequencer sequencer{playlist, engine};
    PositionModel positions{engine};
    int continued = 0;
};

}  // namespace

TEST_F(BoundaryTest, StopJustBeforeTheEndStaysOnTheEntryAndPlaysItAgain) {
    playFirst();
    // By now the engine has taken the next file up.
    ASSERT_TRUE(test::waitUntil([&] { return engine.position().value_or(0) >= 2.75; }, 5000));
    sequencer.stop();
    EXPECT_EQ(engine.playState(), Player::Stopped);
    EXPECT_EQ(engine.stopReason(), StopReason::Asked);
    sequencer.play();
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, 5000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(playlist.currentIndex(), 0);
    EXPECT_EQ(sequencer.loadedIndex(), 0);
    // The three-second entry again, from its start, not the one taken up.
    EXPECT_NEAR(engine.duration().value_or(0), 3.0, 0.01);
    EXPECT_LT(engine.position().value_or(99), 1.0);
}

TEST_F(BoundaryTest, AStretchEndingEarlyStopsThenAdvancesAsBefore) {
    // Where an open is as slow as in a sanitizer build, playbin takes the next
    // file up before the stretch is set, and the news of it can come after
    // the reload: a known race, left open.
    if (GstEngine::kPrerollDeadline > std::chrono::seconds(5))
        GTEST_SKIP() << "the next file taken up before a stretch set right after the start";
    playFirst();
    ASSERT_TRUE(engine.setSelectionEnd(1.0));
    ASSERT_TRUE(test::waitUntil([&] { return sequencer.loadedIndex() == 1 && engine.playState() == Player::Playing; },
                                8000));
    EXPECT_EQ(continued, 0);
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.front(), std::make_pair(0, StopReason::EndOfMedia)) << "the stretch's end is told as before";
}

TEST_F(BoundaryTest, LoopPlaysTheEntryAgainAndNothingContinues) {
    positions.setLoop(true);
    sequencer.setLoop(true);
    playFirst();
    int jumpsBack = 0;
    double previous = 0;
    QObject::connect(&positions, &PositionModel::fieldTextChanged, [&](PositionRow row) {
        if (row != PositionRow::Progress) return;
        const double now = positions.fieldText(PositionRow::Progress).toDouble();
        if (now < previous) ++jumpsBack;
        previous = now;
    });
    ASSERT_TRUE(test::waitUntil([&] { return jumpsBack >= 1; }, 8000));
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(sequencer.loadedIndex(), 0);
    EXPECT_EQ(playlist.currentIndex(), 0);
}

TEST_F(BoundaryTest, ThePlayedEndContinuesWithTheNextEntryAsTheLoadedOne) {
    std::vector<std::string> paths;
    QObject::connect(&engine, &Player::continuedInto, [&](const std::string& path) { paths.push_back(path); });
    playFirst();
    ASSERT_TRUE(test::waitUntil([&] { return continued == 1; }, 8000)) << engine.lastError();
    EXPECT_EQ(paths, std::vector<std::string>{test::mediaPath("join-a.wav")});
    EXPECT_EQ(playlist.currentIndex(), 1);
    EXPECT_EQ(playlist.selection(), 1);
    EXPECT_EQ(sequencer.loadedIndex(), 1);
    EXPECT_EQ(sequencer.loadedPath(), test::mediaPath("join-a.wav"));
    EXPECT_EQ(engine.playState(), Player::Playing);
    EXPECT_TRUE(stops.empty()) << "no stop between the entries";
    // Its own length, on the bars too, and its position from its start.
    EXPECT_NEAR(engine.duration().value_or(0), 66157.0 / kRate, 0.01);
    EXPECT_EQ(positions.range(PositionRow::SelectEnd).maximum, 2);
    EXPECT_LT(engine.position().value_or(99), 0.5);
}

// Playbin's switch without a gap can lock its streaming threads, and the
// tick's position query with them, between files with a picture: a video,
// or a file named as one next, ends and advances as it always did.
TEST(FollowOnTest, APictureOnEitherSideEndsAndAdvancesAsBefore) {
    for (const auto& [first, second] : {std::pair{"clip.avi", "clip.avi"}, std::pair{"short-a.wav", "red.avi"}}) {
        SCOPED_TRACE(std::string(first) + " then " + second);
        Playlist playlist;
        playlist.append(first, test::mediaPath(""));
        playlist.append(second, test::mediaPath(""));
        GstEngine engine{test::testAudioOutput()};
        Sequencer sequencer{playlist, engine};
        int continued = 0;
        QObject::connect(&engine, &Player::continuedInto, [&] { ++continued; });
        QTimer tick;  // asks where playback is, as the window's tick does
        QObject::connect(&tick, &QTimer::timeout, [&] { (void)engine.position(); });
        tick.start(20);
        sequencer.play();
        ASSERT_TRUE(test::waitUntil(
            [&] { return sequencer.loadedIndex() == 1 && engine.playState() == Player::Playing; }, 15000))
            << engine.lastError();
        EXPECT_EQ(continued, 0);
    }
}
