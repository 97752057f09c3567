// The tick and the bar steps as the bars and fields show them.
#include "position_widgets.h"

#include <limits>

using namespace tracktide;
using namespace tracktide::test;

TEST_F(PositionTest, SelectionStartIsAFloor) {
    settle();
    start.setValue(5);
    settle();
    struct Case {
        const char* shown;
        Calls expected;
    };
    // With the start at 5, the tick compares the progress field's text with the start: "3" and
    // "-1" are below it and seek to 5, while "5" and "8" cause no seek.
    for (const Case& c : {Case{"3", {"setPosition 5"}}, Case{"5", {}}, Case{"8", {}}, Case{"-1", {"setPosition 5"}}}) {
        // Writes the field text directly, so the tick reads this value instead of one it showed
        // itself.
        show(c.shown);
        player.calls.clear();
        positions.tick();
        EXPECT_EQ(seeks(), c.expected) << c.shown;
    }
}

TEST_F(PositionTest, LoopReturnsToTheStartWhenTheProgressShowsTheEnd) {
    start.setValue(10);
    end.setValue(30);
    loop.setChecked(true);
    settle();
    struct Case {
        const char* shown;
        Calls expected;
    };
    // With Loop on, the selection is 10 to 30: a shown 29 plays on, while 30 and 31 seek back to
    // 10. The player's position is set to match the text, so the tick reads the same value back.
    for (const Case& c : {Case{"29", {}}, Case{"30", {"setPosition 10"}}, Case{"31", {"setPosition 10"}}}) {
        show(c.shown);
        player.scriptedPosition = QString(c.shown).toDouble();
        player.calls.clear();
        positions.tick();
        EXPECT_EQ(seeks(), c.expected) << c.shown;
    }
    // With Loop off, reaching the end of the selection no longer seeks.
    loop.setChecked(false);
    show("30");
    player.calls.clear();
    positions.tick();
    EXPECT_TRUE(seeks().empty()) << "without Loop playback runs on";
}

// The end, 5, is at or below the start, 10, so with Loop on playback is held at the start instead
// of running on.
TEST_F(PositionTest, LoopWithTheEndAtOrBelowTheStartHoldsAtTheStartWithoutReseekingIt) {
    start.setValue(10);
    end.setValue(5);
    loop.setChecked(true);
    settle();
    player.state = Player::Playing;
    // Still showing the start: no seek, and the next tick waits for the shown
    // second to change instead of coming every few milliseconds.
    player.scriptedPosition = 10.2;
    for (int i = 0; i < 3; ++i) positions.tick();
    EXPECT_TRUE(seeks().empty());
    EXPECT_EQ(progressField.text(), "10");
    ASSERT_TRUE(positions.nextTickIn().has_value());
    EXPECT_GT(*positions.nextTickIn(), PositionModel::kFastTickMs);
    // About to show the next second: back to the start before it is shown.
    player.scriptedPosition = 10.6;
    positions.tick();
    EXPECT_EQ(seeks(), (Calls{"setPosition 10"}));
    EXPECT_EQ(progressField.text(), "10");
}

// One case: its name, the position the player reports (nullopt when it cannot be read), the field
// text before the tick, and the bar value and field text expected after it.
struct ProgressCase {
    const char* what;
    std::optional<double> position;
    const char* shownBefore;
    int bar;
    const char* shownAfter;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.what; }

class TickProgress : public PositionTest, public ::testing::WithParamInterface<ProgressCase> {};

// The bar starts at 7. 12.6 shows as 13, while 2.5 shows as 2 and 3.5 as 4, so halves round to
// even. A position that cannot be read, or 40000, which is above the maximum of 32767, leaves 7. A
// field reading "abc" is overwritten with the position 9.
TEST_P(TickProgress, ShowsThePositionRoundedOrSkipsWhatItCannot) {
    const ProgressCase& c = GetParam();
    settle();
    progress.setValue(7);
    player.scriptedPosition = c.position;
    show(c.shownBefore);
    positions.tick();
    EXPECT_EQ(progress.value(), c.bar);
    EXPECT_EQ(progressField.text(), c.shownAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickProgress,
    ::testing::Values(ProgressCase{"rounds_up", 12.6, "7", 13, "13"}, ProgressCase{"half_to_even_down", 2.5, "7", 2, "2"},
                      ProgressCase{"half_to_even_up", 3.5, "7", 4, "4"},
                      ProgressCase{"unreadable_position", std::nullopt, "7", 7, "7"},
                      ProgressCase{"beyond_the_bar", 40000.0, "7", 7, "7"},
                      ProgressCase{"text_not_a_number", 9.0, "abc", 9, "9"}),
    [](const auto& info) { return std::string(info.param.what); });

// The shown 3 is below the start of 10, so the tick tries to seek to 10; the player refuses, and
// the field keeps showing 3.
TEST_F(PositionTest, RefusedPositionWritesAreSkipped) {
    start.setValue(10);
    player.refused = {"setPosition"};
    player.scriptedPosition = 3.0;
    show("3");
    positions.tick();
    EXPECT_EQ(progressField.text(), "3");
}

// One case: its name, the duration the player reports, and the maximum of all three bars, the end
// value and the start value expected after barSteps().
struct DurationCase {
    const char* what;
    std::optional<double> duration;
    int maximum;
    int end;
    int start;
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.what; }

class BarSteps : public PositionTest, public ::testing::WithParamInterface<DurationCase> {};

// Start 50 and end 20 are set before barSteps(). When the duration fits, the end moves to the new
// maximum and a start above it is lowered to it: 30.0 gives 30 for all three.
TEST_P(BarSteps, FollowTheDuration) {
    const DurationCase& c = GetParam();
    settle();
    start.setValue(50);
    end.setValue(20);
    player.scriptedDuration = c.duration;
    positions.barSteps();
    EXPECT_EQ(progress.maximum(), c.maximum);
    EXPECT_EQ(start.maximum(), c.maximum);
    EXPECT_EQ(end.maximum(), c.maximum);
    EXPECT_EQ(end.value(), c.end);
    EXPECT_EQ(endField.text(), QString::number(c.end));
    EXPECT_EQ(start.value(), c.start);
    EXPECT_EQ(startField.text(), QString::number(c.start));
    // The end bar at its maximum stands for the media's real end: nothing is cut.
    const double told = c.end == c.maximum ? std::numeric_limits<double>::infinity() : double(c.end);
    EXPECT_EQ(player.selectionEnd, told);
}

// A rounded duration above 32767, such as 32767.5, which rounds to 32768, or ten hours, keeps the
// maxima at 32767 but still puts the end there. 32767.4 rounds to 32767 and fits, and no duration
// at all changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Durations, BarSteps,
    ::testing::Values(DurationCase{"longer", 180.4, 180, 180, 50},
                      DurationCase{"start_above_new_maximum", 30.0, 30, 30, 30},
                      DurationCase{"half_to_even_down", 42.5, 42, 42, 42},
                      DurationCase{"half_to_even_up", 43.5, 44, 44, 44},
                      DurationCase{"no_duration_changes_nothing", std::nullopt, 32767, 20, 50},
                      DurationCase{"too_long_keeps_maxima", 32767.5, 32767, 32767, 50},
                      DurationCase{"ten_hours_keeps_maxima", 36000.0, 32767, 32767, 50},
                      DurationCase{"just_fits", 32767.4, 32767, 32767, 50}),
    [](const auto& info) { return std::string(info.param.what); });

// The 180 s media sets the maxima to 180. The eleven-hour one does not fit, so they stay at 180,
// but the end at its maximum tells the player an open end.
TEST_F(PositionTest, MediaTooLongForTheBarsAfterAShorterOneIsNotCut) {
    settle();
    player.scriptedDuration = 180.0;
    positions.barSteps();
    player.scriptedDuration = 40000.0;  // eleven hours
    positions.barSteps();
    EXPECT_EQ(end.maximum(), 180) << "the bars keep their old maxima";
    EXPECT_EQ(end.value(), 180);
    EXPECT_EQ(player.selectionEnd, std::numeric_limits<double>::infinity());
}

// One case: the duration estimate that barSteps() sees, an end the user sets (or -1), the refined
// duration, and the maximum, end and value told to the player afterwards.
struct RefinedCase {
    const char* what;
    std::optional<double> estimate;  // known at the play-state notification
    int userEnd;                     // -1: left where the bar steps put it
    double refined;
    int maximum, end;
    double told;
};

void PrintTo(const RefinedCase& c, std::ostream* os) { *os << c.what; }

class RefinedDuration : public PositionTest, public ::testing::WithParamInterface<RefinedCase> {};

// An estimate of 9.36 gives a maximum of 9. Refined to 10.03, it gives 10, and an end left at the
// old maximum follows to 10 and stays open, while an end the user set to 5 stays at 5.
TEST_P(RefinedDuration, RaisesTheMaximaAndKeepsAnEndTheUserSet) {
    const RefinedCase& c = GetParam();
    settle();
    player.scriptedDuration = c.estimate;
    positions.barSteps();
    if (c.userEnd >= 0) end.setValue(c.userEnd);
    player.scriptedDuration = c.refined;
    positions.followRefinedDuration();
    EXPECT_EQ(progress.maximum(), c.maximum);
    EXPECT_EQ(end.maximum(), c.maximum);
    EXPECT_EQ(end.value(), c.end);
    EXPECT_EQ(player.selectionEnd, c.told);
}

// Infinity stands for an open end: the player is told to play to the media's real end.
constexpr double kOpen = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(
    Cases, RefinedDuration,
    ::testing::Values(RefinedCase{"end_left_at_the_estimate_follows", 9.36, -1, 10.03, 10, 10, kOpen},
                      RefinedCase{"end_the_user_typed_stays", 9.36, 5, 10.03, 10, 5, 5.0},
                      RefinedCase{"shorter_refinement_moves_the_end_down", 10.4, -1, 9.6, 10, 10, kOpen},
                      RefinedCase{"first_known_while_playing_gets_the_bar_steps", std::nullopt, 20, 10.03, 10, 10,
                                  kOpen}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PositionTest, TickSleepsWhileStoppedAndWakesForTheNextShownSecond) {
    settle();
    EXPECT_FALSE(positions.nextTickIn().has_value()) << "stopped: no tick";
    player.state = Player::Playing;
    player.scriptedPosition = 10.2;
    // Playing at 10.2 at speed 1, the shown value changes from 10 to 11 at 10.5, about 300 ms
    // later, so the next tick is due in about 301 ms.
    positions.tick();
    ASSERT_TRUE(positions.nextTickIn().has_value());
    EXPECT_NEAR(*positions.nextTickIn(), 301, 5) << "10.5 is when 10 becomes 11";
    player.scriptedPosition = 10.6;
    speed.setValue(200);  // the speed doubles: the change wakes the tick
    // Woken at once, the tick shows 11 well before the one due in 301 ms would.
    ASSERT_TRUE(waitUntil([this] { return progressField.text() == "11"; }, 200));
    ASSERT_TRUE(positions.nextTickIn().has_value());
    // At 10.6 the next change comes at 11.5: 0.9 s of media at speed 2 takes about 450 ms.
    EXPECT_NEAR(*positions.nextTickIn(), 451, 10) << "0.9 s of media at twice the speed";
    player.state = Player::Stopped;
    // Once the player is stopped, a tick schedules no further tick.
    positions.tick();
    EXPECT_FALSE(positions.nextTickIn().has_value());
}
