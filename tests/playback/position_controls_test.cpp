/*
 * Tests PositionControls wired to real Qt scroll bars, line edits and a check box over a
 * FakePlayer that logs each call as text. The fixture builds the widgets and then the controls,
 * and settle() runs pending events and clears the log, so each test checks only the calls it
 * causes. Tests either move the widgets directly or call tick, barSteps and followRefinedDuration,
 * then compare seeks, bar values, field texts and the selection and rate the player holds.
 * Parameterized suites cover how positions, typed text and durations are rounded (half to even)
 * and bounded. Two free tests at the end cover volume steps and mute.
 */
#include "playback/position_controls.h"
#include "support/fake_player.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <limits>

using namespace tracktide;
using tracktide::test::FakePlayer;
using tracktide::test::spin;
using Calls = std::vector<std::string>;

namespace {

class PositionTest : public ::testing::Test {
protected:
    PositionTest() {
        // The body runs after all members, controls included, are built, so these values reach the
        // first tick rather than the controls' construction.
        player.opened = "/m/a.mp3";
        player.scriptedDuration = 60.0;
    }
    // Forgets what the construction and the first tick did.
    void settle() {
        // Running pending events lets the tick queued at construction execute; clearing the log
        // afterwards leaves each test only its own calls.
        spin(5);
        player.calls.clear();
    }
    // Keeps only the seek entries of the player's call log, which are recorded as text such as
    // "setPosition 5".
    Calls seeks() const { return player.callsStartingWith("setPosition"); }
    // The tick reads this field as the second currently shown.
    void show(const char* progressText) { progressField.setText(progressText); }

    FakePlayer player;
    // Declared before controls so they exist when it is built and outlive it.
    QScrollBar progress{Qt::Horizontal}, start{Qt::Horizontal}, end{Qt::Horizontal}, speed{Qt::Horizontal};
    QLineEdit progressField, startField, endField, speedField;
    QCheckBox loop;
    // The widgets go in as bar and field pairs: progress, selection start, selection end, speed,
    // and then the loop box.
    PositionControls controls{{&progress, &progressField, &start, &startField, &end, &endField, &speed, &speedField, &loop}, player};
};

}  // namespace

TEST_F(PositionTest, StartsAtItsSettingsAndTheFirstTickSeeksToZero) {
    // "-1" means nothing shown yet; the first tick reads it as below the start of 0 and seeks to
    // zero.
    EXPECT_EQ(progressField.text(), "-1");
    // No bar steps have run yet, so the 60-second duration is not reflected in the maximum.
    EXPECT_EQ(progress.maximum(), 32767);
    EXPECT_EQ(speed.value(), 100);
    EXPECT_EQ(speedField.text(), "1");
    EXPECT_FALSE(loop.isChecked());
    spin(5);
    EXPECT_EQ(seeks(), (Calls{"setPosition 0"}));
}

TEST_F(PositionTest, SelectionStartIsAFloor) {
    settle();
    start.setValue(5);
    settle();
    struct Case {
        const char* shown;
        Calls expected;
    };
    // A start of 5 acts as a floor on the shown second: 3 and -1 lie below it and seek to 5, while
    // 5 and 8 are left alone.
    for (const Case& c : {Case{"3", {"setPosition 5"}}, Case{"5", {}}, Case{"8", {}}, Case{"-1", {"setPosition 5"}}}) {
        show(c.shown);
        player.calls.clear();
        controls.tick();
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
    // With loop on, a shown 30 or 31 has reached the end of 30 and seeks back to the start of 10;
    // 29 has not reached it.
    for (const Case& c : {Case{"29", {}}, Case{"30", {"setPosition 10"}}, Case{"31", {"setPosition 10"}}}) {
        show(c.shown);
        // The tick also reads the player's position, so the position is kept equal to the shown
        // second.
        player.scriptedPosition = QString(c.shown).toDouble();
        player.calls.clear();
        controls.tick();
        EXPECT_EQ(seeks(), c.expected) << c.shown;
    }
    loop.setChecked(false);
    show("30");
    player.calls.clear();
    controls.tick();
    EXPECT_TRUE(seeks().empty()) << "without Loop playback runs on";
}

// With the end of 5 below the start of 10, any shown second past the start counts as the end, so
// the tick holds playback at 10.
TEST_F(PositionTest, LoopWithTheEndAtOrBelowTheStartHoldsAtTheStartWithoutReseekingIt) {
    start.setValue(10);
    end.setValue(5);
    loop.setChecked(true);
    settle();
    player.state = Player::Playing;
    // Still showing the start: no seek, and the next tick waits for the shown
    // second to change instead of coming every few milliseconds.
    player.scriptedPosition = 10.2;
    for (int i = 0; i < 3; ++i) controls.tick();
    EXPECT_TRUE(seeks().empty());
    EXPECT_EQ(progressField.text(), "10");
    ASSERT_TRUE(controls.nextTickIn().has_value());
    EXPECT_GT(*controls.nextTickIn(), PositionControls::kFastTickMs);
    // About to show the next second: back to the start before it is shown.
    player.scriptedPosition = 10.6;
    // 10.2 rounds to the shown 10 but 10.6 would round to 11, so the seek to 10 happens before the
    // field is written and "10" stays.
    controls.tick();
    EXPECT_EQ(seeks(), (Calls{"setPosition 10"}));
    EXPECT_EQ(progressField.text(), "10");
}

// While paused the tick shows 12 once and schedules nothing after it.
TEST_F(PositionTest, TickSleepsWhilePausedAndADragStillSeeks) {
    settle();
    player.scriptedPosition = 12.0;
    player.state = Player::Paused;
    controls.tick();
    EXPECT_EQ(progressField.text(), "12");
    EXPECT_FALSE(controls.nextTickIn().has_value()) << "no tick while paused";
    player.calls.clear();
    // Holding, moving and releasing the thumb is what counts as a drag; the seek arrives without
    // any tick.
    progress.setSliderDown(true);
    progress.setSliderPosition(30);  // the user drags the thumb
    progress.setSliderDown(false);
    EXPECT_EQ(seeks(), (Calls{"setPosition 30"}));
}

TEST_F(PositionTest, DragBelowTheStartIsUndoneWithinTwoTicks) {
    start.setValue(10);
    settle();
    player.scriptedPosition = 20.0;
    controls.tick();
    EXPECT_EQ(progressField.text(), "20");
    player.calls.clear();

    progress.setSliderDown(true);
    progress.setSliderPosition(5);  // the user drags the thumb
    progress.setSliderDown(false);
    EXPECT_EQ(seeks(), (Calls{"setPosition 5"}));
    // The first tick only shows the dragged 5; the second reads that 5 as below the start of 10
    // and applies the floor.
    controls.tick();
    EXPECT_EQ(progressField.text(), "5") << "the tick after the drag shows it";
    controls.tick();
    EXPECT_EQ(seeks(), (Calls{"setPosition 5", "setPosition 10"}));
}

TEST_F(PositionTest, ClicksOnTheProgressBarDoNotSeekAndTheTickPutsItBack) {
    settle();
    player.scriptedPosition = 12.0;
    // A page step changes the value without a held thumb, so nothing seeks; the tick then sets the
    // bar back to the player's 12.
    progress.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(seeks().empty());
    controls.tick();
    EXPECT_EQ(progress.value(), 12);
}

TEST_F(PositionTest, TheTickLeavesAHeldThumbAndProgramWritesAreNoDrags) {
    settle();
    player.scriptedPosition = 30.0;
    progress.setSliderDown(true);
    controls.tick();
    // The held thumb keeps its value of 0 even though the player reports 30.
    EXPECT_EQ(progress.value(), 0);
    player.scriptedDuration = 20.0;
    progress.setSliderPosition(25);  // a real drag...
    player.calls.clear();
    // With a duration of 20 the maximum drops below the thumb's 25 and the bar clamps it; a
    // program move while held must not seek.
    controls.barSteps();  // ...then a maximum that pulls the thumb back
    EXPECT_TRUE(seeks().empty());
    progress.setSliderDown(false);
}

// position is what the player reports, with nullopt for unreadable; shownBefore is the field
// before the tick; bar and shownAfter are the expected results.
struct ProgressCase {
    const char* what;
    std::optional<double> position;
    const char* shownBefore;
    int bar;
    const char* shownAfter;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.what; }

class TickProgress : public PositionTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(TickProgress, ShowsThePositionRoundedOrSkipsWhatItCannot) {
    const ProgressCase& c = GetParam();
    settle();
    // The bar starts at 7, so a case the tick skips shows up as an unchanged 7.
    progress.setValue(7);
    player.scriptedPosition = c.position;
    show(c.shownBefore);
    controls.tick();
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

// The start of 10 lies above the shown 3, so the tick tries a seek; the player refuses it and the
// tick still shows 3.
TEST_F(PositionTest, RefusedPositionWritesAreSkipped) {
    start.setValue(10);
    player.refused = {"setPosition"};
    player.scriptedPosition = 3.0;
    show("3");
    controls.tick();
    EXPECT_EQ(progressField.text(), "3");
}

// typed is the text put into a field.
struct FieldCase {
    const char* typed;
    std::optional<int> taken;  // the bar's new value, if any
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class SelectionFields : public PositionTest, public ::testing::WithParamInterface<FieldCase> {};

// Accepted text moves the start bar and tells the player, and rejected text leaves the bar at 1.
// From the cases, "12.6" gives 13 and "2.5" gives 2, while "99999", "-2", "abc" and "" are
// rejected.
TEST_P(SelectionFields, StartFieldTakesNumbersAsTheLocaleReadsThem) {
    settle();
    start.setValue(1);
    startField.setText(GetParam().typed);
    EXPECT_EQ(start.value(), GetParam().taken.value_or(1));
    if (GetParam().taken) {
        EXPECT_EQ(player.selectionStart, double(*GetParam().taken));
    }
}

TEST_P(SelectionFields, EndFieldNeedsTwoCharacters) {
    settle();
    end.setValue(1);
    endField.setText(GetParam().typed);
    // Counted in bytes; every typed text here is ASCII, so bytes equal characters.
    const bool oneCharacter = std::string(GetParam().typed).size() < 2;
    // A single character, "5" here, leaves the end at 1; longer texts follow the same rules as the
    // start field.
    EXPECT_EQ(end.value(), oneCharacter ? 1 : GetParam().taken.value_or(1));
}

INSTANTIATE_TEST_SUITE_P(Typed, SelectionFields,
                         ::testing::Values(FieldCase{"5", 5}, FieldCase{"50", 50}, FieldCase{"12.6", 13},
                                           FieldCase{"2.5", 2}, FieldCase{"3.5", 4}, FieldCase{"abc", std::nullopt},
                                           FieldCase{"99999", std::nullopt}, FieldCase{"-2", std::nullopt},
                                           FieldCase{"", std::nullopt}));

// Bar changes reach the field text and the player's selection at once, with no tick in between.
TEST_F(PositionTest, BarsAndFieldsExchangeTheirValues) {
    settle();
    start.setValue(12);
    EXPECT_EQ(startField.text(), "12");
    EXPECT_EQ(player.selectionStart, 12.0);
    end.setValue(40);
    EXPECT_EQ(endField.text(), "40");
    EXPECT_EQ(player.selectionEnd, 40.0);
}

// duration is scripted for barSteps; maximum applies to all three bars; end and start are their
// values afterwards.
struct DurationCase {
    const char* what;
    std::optional<double> duration;
    int maximum;
    int end;
    int start;
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.what; }

class BarSteps : public PositionTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(BarSteps, FollowTheDuration) {
    const DurationCase& c = GetParam();
    settle();
    // The start of 50 sits above the end of 20 so the cases show how each one is moved.
    start.setValue(50);
    end.setValue(20);
    player.scriptedDuration = c.duration;
    controls.barSteps();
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

// Durations round half to even: 42.5 gives 42, 43.5 gives 44 and 180.4 gives 180, and the end
// moves to the new maximum. A maximum of 30 lowers the start of 50 to 30. 32767.5 rounds to 32768,
// past the bars, so the maxima stay 32767 while the end still moves there; 32767.4 fits. With no
// duration nothing moves.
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

TEST_F(PositionTest, MediaTooLongForTheBarsAfterAShorterOneIsNotCut) {
    settle();
    player.scriptedDuration = 180.0;
    controls.barSteps();
    player.scriptedDuration = 40000.0;  // eleven hours
    controls.barSteps();
    // After 180 seconds have set the bars, 40000 seconds does not fit; the maxima stay at 180, but
    // an end there is told as infinity, so the selection does not stop at 180.
    EXPECT_EQ(end.maximum(), 180) << "the bars keep their old maxima";
    EXPECT_EQ(end.value(), 180);
    EXPECT_EQ(player.selectionEnd, std::numeric_limits<double>::infinity());
}

// refined is the later duration; maximum and end are the bars afterwards; told is the selection
// end the player holds.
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

// Traced: an estimate of 9.36 sets maximum and end to 9; a refined 10.03 raises the maximum to 10,
// and the end, left at the old maximum, follows to 10 and is told as infinity.
TEST_P(RefinedDuration, RaisesTheMaximaAndKeepsAnEndTheUserSet) {
    const RefinedCase& c = GetParam();
    settle();
    player.scriptedDuration = c.estimate;
    controls.barSteps();
    if (c.userEnd >= 0) end.setValue(c.userEnd);
    player.scriptedDuration = c.refined;
    controls.followRefinedDuration();
    EXPECT_EQ(progress.maximum(), c.maximum);
    EXPECT_EQ(end.maximum(), c.maximum);
    EXPECT_EQ(end.value(), c.end);
    EXPECT_EQ(player.selectionEnd, c.told);
}

constexpr double kOpen = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(
    Cases, RefinedDuration,
    ::testing::Values(RefinedCase{"end_left_at_the_estimate_follows", 9.36, -1, 10.03, 10, 10, kOpen},
                      RefinedCase{"end_the_user_typed_stays", 9.36, 5, 10.03, 10, 5, 5.0},
                      RefinedCase{"shorter_refinement_moves_the_end_down", 10.4, -1, 9.6, 10, 10, kOpen},
                      RefinedCase{"first_known_while_playing_gets_the_bar_steps", std::nullopt, 20, 10.03, 10, 10,
                                  kOpen}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PositionTest, NestedSelectionEndChangeDuringPendingEventsLeavesTheBarsValue) {
    settle();
    // Queued before the change below, it runs only when handling the end lets pending events run,
    // and then sets 20 inside the outer change to 40.
    QTimer::singleShot(0, [this] { end.setValue(20); });
    end.setValue(40);
    // 40 comes from the outer change, 20 from the nested one, then 20 again when the outer run
    // reads the bar anew.
    EXPECT_EQ(player.callsStartingWith("setSelectionEnd"),
              (Calls{"setSelectionEnd 40", "setSelectionEnd 20", "setSelectionEnd 20"}));
    EXPECT_EQ(player.selectionEnd, 20.0);
    EXPECT_EQ(endField.text(), "20");
    // Once the outer change returns, the controls no longer report being inside pending events.
    EXPECT_FALSE(controls.inPendingEvents());
}

TEST_F(PositionTest, SpeedBarSetsTheRateAndItsShortestText) {
    settle();
    struct Case {
        int bar;
        double rate;
        const char* text;
    };
    // The bar counts hundredths, so 150 gives rate 1.5 and 33 gives 0.33; the text drops trailing
    // zeros, so 200 shows "2".
    for (const Case& c : {Case{150, 1.5, "1.5"}, Case{1, 0.01, "0.01"}, Case{200, 2.0, "2"}, Case{100, 1.0, "1"},
                          Case{33, 0.33, "0.33"}}) {
        speed.setValue(c.bar);
        EXPECT_DOUBLE_EQ(player.rate, c.rate) << c.bar;
        EXPECT_EQ(speedField.text(), c.text) << c.bar;
    }
}

TEST_F(PositionTest, SpeedPresetsLeaveTheBarAlone) {
    settle();
    speed.setValue(150);
    for (double preset : {2.0, 1.0, 0.5}) {
        // Presets set only the player's rate, so the bar and field keep 150 and "1.5" each time.
        controls.setRatePreset(preset);
        EXPECT_EQ(player.rate, preset);
        EXPECT_EQ(speed.value(), 150);
        EXPECT_EQ(speedField.text(), "1.5");
    }
}

TEST_F(PositionTest, TickSleepsWhileStoppedAndWakesForTheNextShownSecond) {
    settle();
    EXPECT_FALSE(controls.nextTickIn().has_value()) << "stopped: no tick";
    player.state = Player::Playing;
    player.scriptedPosition = 10.2;
    controls.tick();
    ASSERT_TRUE(controls.nextTickIn().has_value());
    // At 10.2 the field shows 10, which turns 11 at 10.5: 0.3 s of media away at normal speed, so
    // about 301 ms.
    EXPECT_NEAR(*controls.nextTickIn(), 301, 5) << "10.5 is when 10 becomes 11";
    player.scriptedPosition = 10.6;
    speed.setValue(200);  // the speed doubles: the change wakes the tick
    spin(5);
    ASSERT_TRUE(controls.nextTickIn().has_value());
    // From 10.6 the next change is at 11.5, which is 0.9 s of media and about 450 ms at rate 2.
    EXPECT_NEAR(*controls.nextTickIn(), 451, 10) << "0.9 s of media at twice the speed";
    player.state = Player::Stopped;
    // Stopping and ticking again leaves nothing scheduled.
    controls.tick();
    EXPECT_FALSE(controls.nextTickIn().has_value());
}

// A delta of 500 is five decibels. From the fake's start level of -90, +500 would pass 0 and is
// refused; -500 gives -590 and +500 returns to -90. The range is 0 to -10000, and a step past
// either end is refused, as is -9600 to -10100.
TEST(VolumeCommands, StepsOfFiveDecibelsAndRefusedLevelsKeepTheVolume) {
    FakePlayer player;
    struct Step {
        int delta;
        int after;
    };
    // From the start level, louder is refused at once.
    for (const Step& s : {Step{500, -90}, Step{-500, -590}, Step{500, -90}}) {
        stepVolume(player, s.delta);
        EXPECT_EQ(player.scriptedVolume, s.after);
    }
    player.scriptedVolume = 0;
    stepVolume(player, 500);
    EXPECT_EQ(player.scriptedVolume, 0);
    player.scriptedVolume = -10000;
    stepVolume(player, -500);
    EXPECT_EQ(player.scriptedVolume, -10000);
    player.scriptedVolume = -9600;
    stepVolume(player, -500);
    EXPECT_EQ(player.scriptedVolume, -9600) << "-10100 is beyond the scale";
    player.scriptedVolume.reset();
    player.calls.clear();
    stepVolume(player, 500);
    EXPECT_TRUE(player.calls.empty()) << "an unreadable volume is left alone";
}

TEST(VolumeCommands, MuteTwiceIsUnmutedAndUnreadableMuteUnmutes) {
    FakePlayer player;
    // toggleMute returns the new mute state; an unreadable state toggles to unmuted.
    EXPECT_TRUE(toggleMute(player));
    EXPECT_EQ(player.scriptedMute, true);
    EXPECT_FALSE(toggleMute(player));
    EXPECT_EQ(player.scriptedMute, false);
    player.scriptedMute.reset();
    EXPECT_FALSE(toggleMute(player));
    EXPECT_EQ(player.scriptedMute, false);
}
