// The selected stretch and Loop through the real engine, driven by the
// position model.
#include "core/playlist.h"
#include "playback/gst_engine.h"
#include "playback/position_model.h"
#include "playback/sequencer.h"
#include "support/media.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tracktide;

namespace {

class StretchTest : public ::testing::Test {
protected:
    // Both entries come from the test media folder, and entry 0 is the one played. Connecting the
    // sequencer's bar steps and refined durations to the position model lets its field ranges
    // follow the engine.
    StretchTest() {
        playlist.append("six.wav", test::mediaPath(""));
        playlist.append("short-a.wav", test::mediaPath(""));
        QObject::connect(&sequencer, &Sequencer::barStepsDue, &positions, &PositionModel::barSteps);
        QObject::connect(&sequencer, &Sequencer::durationRefined, &positions, &PositionModel::followRefinedDuration);
    }
    // Plays entry 0 and selects the stretch 2 to 4 once it plays.
    void playStretch(bool looped) {
        sequencer.play();
        ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, 5000));
        // The notification's bar steps.
        ASSERT_TRUE(test::waitUntil([&] { return positions.range(PositionRow::SelectEnd).maximum == 6; }, 1000));
        // Waiting until SelectEnd's maximum reaches 6 first means the values 2 and 4 set here fall
        // inside the field's range.
        positions.changeValue(PositionRow::SelectStart, 2);
        positions.changeValue(PositionRow::SelectEnd, 4);
        positions.setLoop(looped);
    }
    // Progress field text as a whole number; toInt gives 0 for text that is not a number.
    int shown() const { return positions.fieldText(PositionRow::Progress).toInt(); }

    Playlist playlist;
    GstEngine engine{test::testAudioOutput()};
    // Members are built in declaration order, so playlist and engine exist before the sequencer
    // and position model that take them.
    Sequencer sequencer{playlist, engine};
    PositionModel positions{engine};
};

}  // namespace

TEST_F(StretchTest, LoopKeepsPlaybackInsideTheStretch) {
    playStretch(true);
    ASSERT_TRUE(test::waitUntil([&] { return shown() >= 2; }, 3000));
    // Starting at 99 and -99 lets the first shown value replace both bounds.
    int lowest = 99, highest = -99, jumpsBack = 0, previous = shown();
    // Every value the field shows, until four loops have gone by.
    QObject::connect(&positions, &PositionModel::fieldTextChanged, [&](PositionRow row) {
        if (row != PositionRow::Progress) return;
        lowest = std::min(lowest, shown());
        highest = std::max(highest, shown());
        // A drop in the shown value, such as 4 back to 2, counts as one loop.
        if (shown() < previous) ++jumpsBack;
        previous = shown();
    });
    // The result is not asserted: if the wait times out, the expectations below still judge what
    // was seen, and three jumps are enough to pass.
    test::waitUntil([&] { return jumpsBack >= 4; }, 15000);
    EXPECT_GE(lowest, 2);
    EXPECT_LE(highest, 4);
    EXPECT_GE(jumpsBack, 3) << "about one loop every two seconds";
    EXPECT_EQ(engine.playState(), Player::Playing);
    EXPECT_EQ(playlist.currentIndex(), 0);
}

TEST_F(StretchTest, WithoutLoopPlaybackEndsAtTheSelectionEndAndAutoPlayMovesOn) {
    playStretch(false);
    double furthest = 0;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            if (playlist.currentIndex() == 0)
                if (auto p = engine.position()) furthest = std::max(furthest, *p);
            return playlist.currentIndex() == 1;
        },
        5000));
    EXPECT_NEAR(furthest, 4.0, 0.15);
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, 3000));
}

TEST_F(StretchTest, EstimatedLengthPlaysToTheRealEndThroughThePositionControls) {
    // Loud then silent, without a Xing header: first estimated at about 3.4 s of 4.
    playlist.clear();
    playlist.append("vbr.mp3", test::mediaPath(""));
    playlist.setCurrentIndex(0);
    // With auto play off, the end of the single entry stops playback instead of moving on.
    sequencer.setAutoPlay(false);
    sequencer.play();
    double furthest = 0;
    ASSERT_TRUE(test::waitUntil([&] { return engine.playState() == Player::Playing; }, 5000));
    ASSERT_TRUE(test::waitUntil(
        [&] {
            if (auto p = engine.position()) furthest = std::max(furthest, *p);
            return engine.playState() == Player::Stopped;
        },
        9000));
    EXPECT_EQ(engine.stopReason(), StopReason::EndOfMedia);
    // Above 3.8 s means playback went past the first 3.4 s estimate toward the real 4 s end.
    EXPECT_GT(furthest, 3.8) << "cut short at the estimate";
}
