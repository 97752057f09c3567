// The bars, fields and Loop box as the user works them, through the binding
// to the position model.
#include "position_widgets.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <limits>

using namespace tracktide;
using namespace tracktide::test;

TEST_F(PositionTest, StartsAtItsSettingsAndTheFirstTickSeeksToZero) {
    // Before the first tick the progress field shows the bar's minimum, -1; the speed bar's 100
    // shows as "1".
    EXPECT_EQ(progressField.text(), "-1");
    EXPECT_EQ(progress.maximum(), 32767);
    EXPECT_EQ(speed.value(), 100);
    EXPECT_EQ(speedField.text(), "1");
    EXPECT_FALSE(loop.isChecked());
    waitForTheTick();
    // The first tick, once run, has sought to 0 and scheduled nothing more, because the player is
    // not playing.
    EXPECT_EQ(seeks(), (Calls{"setPosition 0"}));
}

TEST_F(PositionTest, BarsTakeTheRowsRangesAndStepsAndDoNotTrack) {
    struct Case {
        QScrollBar* bar;
        int minimum, maximum, small, large, value;
    };
    // Each row lists a bar with its minimum, maximum, single step, page step and starting value;
    // the three position bars share the range -1 to 32767.
    for (const Case& c : {Case{&progress, -1, 32767, 5, 20, 0}, Case{&start, -1, 32767, 1, 1, 0},
                          Case{&end, -1, 32767, 1, 1, 0}, Case{&speed, 1, 200, 1, 10, 100}}) {
        EXPECT_EQ(c.bar->minimum(), c.minimum);
        EXPECT_EQ(c.bar->maximum(), c.maximum);
        EXPECT_EQ(c.bar->singleStep(), c.small);
        EXPECT_EQ(c.bar->pageStep(), c.large);
        EXPECT_EQ(c.bar->value(), c.value);
        EXPECT_FALSE(c.bar->hasTracking()) << "a drag changes the value only when it is let go";
    }
    // The start and end fields match their bars' starting value of 0.
    EXPECT_EQ(startField.text(), "0");
    EXPECT_EQ(endField.text(), "0");
}

TEST_F(PositionTest, TickSleepsWhilePausedAndADragStillSeeks) {
    settle();
    player.scriptedPosition = 12.0;
    player.state = Player::Paused;
    // The tick still shows the paused position, 12, but schedules no next tick.
    positions.tick();
    EXPECT_EQ(progressField.text(), "12");
    EXPECT_FALSE(positions.nextTickIn().has_value()) << "no tick while paused";
    player.calls.clear();
    // Pressing, moving and releasing the thumb counts as a drag; with tracking off, the seek comes
    // only on release.
    progress.setSliderDown(true);
    progress.setSliderPosition(30);  // the user drags the thumb
    progress.setSliderDown(false);
    EXPECT_EQ(seeks(), (Calls{"setPosition 30"}));
}

// The selection start, 10, acts as a floor. After a drag to 5, the next tick shows 5; the tick
// after that reads 5 from the field, finds it below 10 and seeks to 10.
TEST_F(PositionTest, DragBelowTheStartIsUndoneWithinTwoTicks) {
    start.setValue(10);
    settle();
    player.scriptedPosition = 20.0;
    positions.tick();
    EXPECT_EQ(progressField.text(), "20");
    player.calls.clear();

    progress.setSliderDown(true);
    progress.setSliderPosition(5);  // the user drags the thumb
    progress.setSliderDown(false);
    EXPECT_EQ(seeks(), (Calls{"setPosition 5"}));
    positions.tick();
    EXPECT_EQ(progressField.text(), "5") << "the tick after the drag shows it";
    positions.tick();
    EXPECT_EQ(seeks(), (Calls{"setPosition 5", "setPosition 10"}));
}

TEST_F(PositionTest, ClicksOnTheProgressBarDoNotSeekAndTheTickPutsItBack) {
    settle();
    player.scriptedPosition = 12.0;
    // A page-step click moves the bar without seeking; the following tick sets the bar back to the
    // player's position, 12.
    progress.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(seeks().empty());
    positions.tick();
    EXPECT_EQ(progress.value(), 12);
}

TEST_F(PositionTest, TheTickLeavesAHeldThumbAndProgramWritesAreNoDrags) {
    settle();
    player.scriptedPosition = 30.0;
    progress.setSliderDown(true);
    // While the thumb is held, the tick leaves the bar at 0 even though the player reports 30.
    positions.tick();
    EXPECT_EQ(progress.value(), 0);
    player.scriptedDuration = 20.0;
    progress.setSliderPosition(25);  // a real drag...
    player.calls.clear();
    // A duration of 20 lowers the maximum below the thumb at 25; this move made by the program is
    // not taken as a drag, so no seek goes out.
    positions.barSteps();  // ...then a maximum that pulls the thumb back
    EXPECT_TRUE(seeks().empty());
    progress.setSliderDown(false);
}

TEST_F(PositionTest, TypingIntoTheProgressFieldWakesTheTickThatReadsIt) {
    start.setValue(5);
    settle();
    ASSERT_EQ(progressField.text(), "5");
    progressField.selectAll();
    // Typing "2" over the selected "5" puts a value below the start of 5 in the field; the tick
    // that wakes reads it, seeks to 5 and shows 5 again.
    QTest::keyClicks(&progressField, "2");  // typed: below the selection start
    waitForTheTick();
    EXPECT_EQ(seeks(), (Calls{"setPosition 5"}));
    EXPECT_EQ(progressField.text(), "5");
}

TEST_F(PositionTest, LoopBoxAndTheModelsLoopFollowEachOther) {
    settle();
    // Two toggles are expected, one for setChecked(true) and one for the first setLoop(false); the
    // second setLoop(false) changes nothing and sends no toggle.
    QSignalSpy toggles(&loop, &QCheckBox::toggled);
    loop.setChecked(true);
    EXPECT_TRUE(positions.loops());
    EXPECT_TRUE(positions.nextTickIn().has_value()) << "a change of Loop wakes the tick";
    positions.setLoop(false);
    EXPECT_FALSE(loop.isChecked());
    positions.setLoop(false);
    EXPECT_EQ(toggles.count(), 2);
}

// One typed text and the bar value it should give; nullopt means the text is rejected.
struct FieldCase {
    const char* typed;
    std::optional<int> taken;  // the bar's new value, if any
};

// Lets gtest show the typed text when it names a failing case.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class SelectionFields : public PositionTest, public ::testing::WithParamInterface<FieldCase> {};

// The start bar is set to 1 first, so a rejected text leaves 1. An accepted one sets the bar to
// the rounded value and tells the player: "12.6" gives 13, "2.5" gives 2 and "3.5" gives 4.
TEST_P(SelectionFields, StartFieldTakesNumbersAsTheLocaleReadsThem) {
    settle();
    start.setValue(1);
    startField.setText(GetParam().typed);
    EXPECT_EQ(start.value(), GetParam().taken.value_or(1));
    if (GetParam().taken) {
        EXPECT_EQ(player.selectionStart, double(*GetParam().taken));
    }
}

// The same texts typed into the end field, where one-character texts such as "5" and the empty
// text leave the bar at 1; "50" gives 50.
TEST_P(SelectionFields, EndFieldNeedsTwoCharacters) {
    settle();
    end.setValue(1);
    endField.setText(GetParam().typed);
    const bool oneCharacter = std::string(GetParam().typed).size() < 2;
    EXPECT_EQ(end.value(), oneCharacter ? 1 : GetParam().taken.value_or(1));
}

// "99999" is above the bars' maximum of 32767 and "-2" below their minimum of -1, so both are
// rejected, as are "abc" and the empty text.
INSTANTIATE_TEST_SUITE_P(Typed, SelectionFields,
                         ::testing::Values(FieldCase{"5", 5}, FieldCase{"50", 50}, FieldCase{"12.6", 13},
                                           FieldCase{"2.5", 2}, FieldCase{"3.5", 4}, FieldCase{"abc", std::nullopt},
                                           FieldCase{"99999", std::nullopt}, FieldCase{"-2", std::nullopt},
                                           FieldCase{"", std::nullopt}));

TEST_F(PositionTest, BarsAndFieldsExchangeTheirValues) {
    settle();
    start.setValue(12);
    EXPECT_EQ(startField.text(), "12");
    EXPECT_EQ(player.selectionStart, 12.0);
    end.setValue(40);
    EXPECT_EQ(endField.text(), "40");
    EXPECT_EQ(player.selectionEnd, 40.0);
}

TEST_F(PositionTest, NestedSelectionEndChangeDuringPendingEventsLeavesTheBarsValue) {
    settle();
    // Queued before setValue(40), so it runs only when events are processed; the expected calls
    // show 40 going out first and then 20 twice, with 20 as the value that stays.
    QTimer::singleShot(0, [this] { end.setValue(20); });
    end.setValue(40);
    EXPECT_EQ(player.callsStartingWith("setSelectionEnd"),
              (Calls{"setSelectionEnd 40", "setSelectionEnd 20", "setSelectionEnd 20"}));
    EXPECT_EQ(player.selectionEnd, 20.0);
    EXPECT_EQ(endField.text(), "20");
    EXPECT_FALSE(positions.inPendingEvents());
}

TEST_F(PositionTest, SpeedBarSetsTheRateAndItsShortestText) {
    settle();
    struct Case {
        int bar;
        double rate;
        const char* text;
    };
    // The rate is the bar value divided by 100, and the field shows its shortest text: 150 gives
    // "1.5", 200 gives "2", 33 gives "0.33".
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
        // A preset changes only the player's rate; the bar stays at 150 and the field at "1.5".
        positions.setRatePreset(preset);
        EXPECT_EQ(player.rate, preset);
        EXPECT_EQ(speed.value(), 150);
        EXPECT_EQ(speedField.text(), "1.5");
    }
}
