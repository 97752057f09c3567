// What reaches the desktop's sound output while an mp3 plays whose length
// GStreamer refines during playback (no Xing or LAME header), recorded from
// the private sound server's null sink. The bars follow the refined length
// through the real position logic, as in the window; the sound must go
// on without a gap.
#include "core/playlist.h"
#include "playback/gst_engine.h"
#include "playback/position_model.h"
#include "playback/sequencer.h"
#include "support/media.h"
#include "support/sound_recorder.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tracktide;

namespace {

using test::SoundRecorder;

constexpr int kRate = SoundRecorder::kRate;

struct Sound {
    double heard = 0;           // seconds from the first loud sample to the last
    double longestSilence = 0;  // the longest quiet run between them, in seconds
    int breaks = 0;             // jumps no 440 Hz tone makes from one sample to the next
};

// A 440 Hz tone is never quiet for more than a sample at a time, and moves
// at most 2 pi 440 / 44100 (6 %) of its peak from one sample to the next: a
// quiet run or a larger jump inside it is a drop-out.
Sound analyse(const std::vector<qint16>& samples) {
    constexpr int kLoud = 2000;
    constexpr int kQuiet = 300;
    Sound sound;
    size_t first = samples.size(), last = 0;
    int peak = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > kLoud) {
            first = std::min(first, i);
            last = i;
        }
        peak = std::max(peak, std::abs(int(samples[i])));
    }
    if (first >= last) return sound;
    sound.heard = double(last - first) / kRate;
    size_t run = 0, longest = 0;
    for (size_t i = first; i <= last; ++i) {
        run = std::abs(samples[i]) < kQuiet ? run + 1 : 0;
        longest = std::max(longest, run);
        if (i > first && std::abs(int(samples[i]) - int(samples[i - 1])) > peak / 5) ++sound.breaks;
    }
    sound.longestSilence = double(longest) / kRate;
    return sound;
}

struct Mp3Case {
    const char* file;
    double seconds;
};

void PrintTo(const Mp3Case& c, std::ostream* os) { *os << c.file; }

class RefinedLength : public ::testing::TestWithParam<Mp3Case> {
protected:
    RefinedLength() {
        QObject::connect(&sequencer, &Sequencer::barStepsDue, &positions, &PositionModel::barSteps);
        QObject::connect(&sequencer, &Sequencer::durationRefined, &positions, &PositionModel::followRefinedDuration);
        sequencer.setAutoPlay(false);
    }

    Playlist playlist;
    GstEngine engine{test::testAudioOutput()};
    Sequencer sequencer{playlist, engine};
    PositionModel positions{engine};
};

TEST_P(RefinedLength, PlaysWithoutADropOut) {
    if (test::testAudioOutput() != AudioOutput::Desktop)
        GTEST_SKIP() << "records the private sound server: runs in the pulse: pass";
    const Mp3Case& c = GetParam();
    ASSERT_TRUE(playlist.append(c.file, test::mediaPath("")));
    playlist.setCurrentIndex(0);

    SoundRecorder recorder;
    ASSERT_TRUE(recorder.waitUntilRecording()) << "parec records nothing";
    sequencer.play();
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, 5000)) << engine.lastError();
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Stopped; }, int(c.seconds * 1000) + 8000));
    EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
    EXPECT_EQ(positions.value(PositionRow::SelectEnd), positions.range(PositionRow::SelectEnd).maximum)
        << "Select End follows the media's end";
    // The sound server's buffer still plays after the stream ended.
    const double stoppedAt = recorder.seconds();
    ASSERT_TRUE(test::waitUntil([&] { return recorder.seconds() > stoppedAt + 0.5; }, 5000));

    const Sound sound = analyse(recorder.finish());
    EXPECT_GT(sound.heard, c.seconds - 0.3) << "the whole media is heard";
    EXPECT_LT(sound.longestSilence, 0.001) << "a drop-out inside the sound";
    EXPECT_EQ(sound.breaks, 0) << "the sound jumps";
}

INSTANTIATE_TEST_SUITE_P(Mp3, RefinedLength,
                         ::testing::Values(Mp3Case{"plain.mp3", 3.0}, Mp3Case{"plain-cbr.mp3", 4.0},
                                           Mp3Case{"tone.mp3", 3.0}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (ch == '.' || ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
