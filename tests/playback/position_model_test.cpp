// The rows' rules, the tick and its scheduling, with no widget at all.
#include "playback/position_model.h"
#include "support/fake_player.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tracktide;
using tracktide::test::FakePlayer;
using tracktide::test::waitUntil;
using Calls = std::vector<std::string>;

using enum PositionRow;

namespace {

// A scripted player and a model over it whose first tick has run.
struct Rows {
    // Runs settle in the constructor, so every test starts after the first tick with an empty call
    // log.
    Rows() {
        player.opened = "/m/a.mp3";
        player.scriptedDuration = 60.0;
        settle();
    }
    // Waits until the tick asked for has run (the player is not playing) and
    // forgets what it did.
    void settle() {
        // Waits up to 2000 ms until no tick is pending; with the player not playing, the first
        // tick schedules no successor, so an empty value means it has run.
        EXPECT_TRUE(waitUntil([this] { return !positions.nextTickIn().has_value(); }, 2000)) << "no tick ran";
        player.calls.clear();
    }
    Calls seeks() const { return player.callsStartingWith("setPosition"); }

    FakePlayer player;
    PositionModel positions{player};
};

// Labels rows in failure messages; the return after the switch covers values outside the four
// enumerators.
const char* nameOf(PositionRow row) {
    switch (row) {
    case Progress:
        return "progress";
    case SelectStart:
        return "start";
    case SelectEnd:
        return "end";
    case Speed:
        return "speed";
    }
    return "?";
}

}  // namespace

TEST(PositionModel, StartsAtTheRowsStartSettings) {
    FakePlayer player;
    PositionModel positions{player};
    struct Case {
        PositionRow row;
        int minimum, maximum, small, large, value;
        const char* text;
    };
    // Progress spans -1 to 32767 with steps of 5 and 20; the selection rows share that span with
    // steps of 1; speed runs 1 to 200 in hundredths and starts at 100, shown as "1".
    for (const Case& c : {Case{Progress, -1, 32767, 5, 20, 0, "-1"}, Case{SelectStart, -1, 32767, 1, 1, 0, "0"},
                          Case{SelectEnd, -1, 32767, 1, 1, 0, "0"}, Case{Speed, 1, 200, 1, 10, 100, "1"}}) {
        const RowRange range = positions.range(c.row);
        EXPECT_EQ(range.minimum, c.minimum) << nameOf(c.row);
        EXPECT_EQ(range.maximum, c.maximum) << nameOf(c.row);
        EXPECT_EQ(range.smallStep, c.small) << nameOf(c.row);
        EXPECT_EQ(range.largeStep, c.large) << nameOf(c.row);
        EXPECT_EQ(positions.value(c.row), c.value) << nameOf(c.row);
        EXPECT_EQ(positions.fieldText(c.row), c.text) << nameOf(c.row);
    }
    EXPECT_FALSE(positions.loops());
    EXPECT_EQ(positions.nextTickIn(), 0) << "the first tick is due at once";
}

TEST(PositionModel, AChangedValueRunsItsRowsRuleAndWakesTheTick) {
    struct Case {
        PositionRow row;
        int changedTo;
        int value;         // after the change, bounded by the row's range
        const char* text;  // the row's field after the change
        Calls told;        // what the player was told
    };
    // In the progress case the field stays at the "0" shown by the first tick. Out-of-range values
    // are clamped: 40000 to 32767, -5 to -1, a speed of 0 to 1, shown "0.01". An end at the
    // maximum is told as infinity, and each end change tells the player twice.
    const Case cases[] = {
        {Progress, 20, 20, "0", {}},  // only a drag seeks; the field waits for the tick
        {SelectStart, 12, 12, "12", {"setSelectionStart 12"}},
        {SelectStart, 40000, 32767, "32767", {"setSelectionStart 32767"}},
        {SelectStart, -5, -1, "-1", {"setSelectionStart -1"}},
        {SelectEnd, 40, 40, "40", {"setSelectionEnd 40", "setSelectionEnd 40"}},
        {SelectEnd, 32767, 32767, "32767", {"setSelectionEnd inf", "setSelectionEnd inf"}},  // the media's end
        {Speed, 150, 150, "1.5", {"setRate 1.5"}},
        {Speed, 0, 1, "0.01", {"setRate 0.01"}},
    };
    for (const Case& c : cases) {
        // A fresh model per case keeps the rows and call logs apart.
        Rows rows;
        QSignalSpy values(&rows.positions, &PositionModel::valueChanged);
        rows.positions.changeValue(c.row, c.changedTo);
        const std::string what = std::string(nameOf(c.row)) + " " + std::to_string(c.changedTo);
        EXPECT_EQ(rows.positions.value(c.row), c.value) << what;
        EXPECT_EQ(rows.positions.fieldText(c.row), c.text) << what;
        EXPECT_EQ(rows.player.calls, c.told) << what;
        ASSERT_EQ(values.count(), 1) << what;
        // The signal's second argument carries the clamped value, e.g. 32767 for 40000.
        EXPECT_EQ(values.at(0).at(1).toInt(), c.value) << what;
        EXPECT_TRUE(rows.positions.nextTickIn().has_value()) << what;
    }
}

TEST(PositionModel, AnUnchangedValueRaisesNothing) {
    Rows rows;
    QSignalSpy values(&rows.positions, &PositionModel::valueChanged);
    QSignalSpy texts(&rows.positions, &PositionModel::fieldTextChanged);
    // Writing each row its own value does nothing: no signal, no player call and no tick.
    for (PositionRow row : kPositionRows) rows.positions.changeValue(row, rows.positions.value(row));
    EXPECT_TRUE(values.isEmpty());
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(rows.player.calls.empty());
    EXPECT_FALSE(rows.positions.nextTickIn().has_value());
}

TEST(PositionModel, FieldTextMovesOnlyTheSelectionRows) {
    struct Case {
        PositionRow row;
        const char* text;
        int value;          // the row's value afterwards (each row starts at its start value)
        const char* shown;  // the field afterwards
    };
    // The start takes "5" and "-1" but rejects "-2", keeping 0 while its field keeps "-2". The end
    // rejects the single character "5" yet takes "05" and rewrites it as "5". "4.5" rounds half to
    // even to 4. Text in the progress and speed rows leaves their values alone.
    for (const Case& c :
         {Case{SelectStart, "5", 5, "5"}, Case{SelectStart, "-1", -1, "-1"}, Case{SelectStart, "-2", 0, "-2"},
          Case{SelectEnd, "5", 0, "5"}, Case{SelectEnd, "50", 50, "50"}, Case{SelectEnd, "05", 5, "5"},
          Case{SelectStart, "4.5", 4, "4"}, Case{Progress, "7", 0, "7"}, Case{Speed, "1.5", 100, "1.5"}}) {
        Rows rows;
        rows.positions.changeFieldText(c.row, c.text);
        const std::string what = std::string(nameOf(c.row)) + " \"" + c.text + "\"";
        EXPECT_EQ(rows.positions.value(c.row), c.value) << what;
        EXPECT_EQ(rows.positions.fieldText(c.row).toStdString(), c.shown) << what;
    }
}

TEST(PositionModel, TheTickSeeksForTheFloorAndTheLoopAndShowsThePosition) {
    struct Case {
        const char* what;
        int start, end;
        bool loop;
        const char* shown;  // the progress field before the tick
        std::optional<double> position;
        Calls seeks;
        const char* shownAfter;
    };
    // For a new file, "-1" is below the start of 0, so the tick seeks to 0 and then shows 0. The
    // loop goes by the shown second: "abc" never loops even at 40, and a shown 30 does not seek
    // when the player already reports 10.4. An end of 5 below the start of 10 makes 12 count as
    // past the end.
    const Case cases[] = {
        {"below_the_start", 5, 30, false, "3", 3.0, {"setPosition 5"}, "5"},
        {"at_the_start", 5, 30, false, "5", 5.0, {}, "5"},
        {"first_tick_of_a_new_file", 0, 0, false, "-1", std::nullopt, {"setPosition 0"}, "0"},
        {"not_a_number", 5, 30, true, "abc", 40.0, {}, "40"},
        {"end_shown_with_loop", 10, 30, true, "30", 30.2, {"setPosition 10"}, "10"},
        {"end_shown_without_loop", 10, 30, false, "30", 30.2, {}, "30"},
        {"end_shown_but_playback_at_the_start", 10, 30, true, "30", 10.4, {}, "10"},
        {"end_below_the_start", 10, 5, true, "12", 12.0, {"setPosition 10"}, "10"},
        // The floor's seek already shows the start: the loop seeks no more.
        {"below_the_start_and_past_the_end", 10, 5, true, "7", 7.0, {"setPosition 10"}, "10"},
    };
    for (const Case& c : cases) {
        Rows rows;
        rows.positions.changeValue(SelectStart, c.start);
        rows.positions.changeValue(SelectEnd, c.end);
        rows.positions.setLoop(c.loop);
        rows.settle();
        rows.positions.changeFieldText(Progress, c.shown);
        rows.player.scriptedPosition = c.position;
        rows.positions.tick();
        EXPECT_EQ(rows.seeks(), c.seeks) << c.what;
        EXPECT_EQ(rows.positions.fieldText(Progress), c.shownAfter) << c.what;
    }
}

TEST(PositionModel, TheTickComesWhenItsOutcomeCanChange) {
    struct Case {
        const char* what;
        int state;
        std::optional<double> position;
        int speed;  // hundredths
        std::optional<int> dueIn;
    };
    // The due times are in ms, checked within 5: at 10.2 the shown 10 changes about 301 ms later,
    // and at 10.6 with rate 2 about 451 ms later. A position of 10.5 and a speed of 0.01 both wait
    // kSlowestTickMs. 10.499 is raised to kFastTickMs, and an unreadable position retries after
    // kFastTickMs.
    const Case cases[] = {
        {"stopped", Player::Stopped, 10.2, 100, std::nullopt},
        {"paused", Player::Paused, 10.2, 100, std::nullopt},
        {"next_second_shown_at_10.5", Player::Playing, 10.2, 100, 301},
        {"twice_the_speed", Player::Playing, 10.6, 200, 451},
        {"just_past_a_half_waits_at_most_a_second", Player::Playing, 10.5, 100, PositionModel::kSlowestTickMs},
        {"slowest_speed_waits_at_most_a_second", Player::Playing, 10.2, 1, PositionModel::kSlowestTickMs},
        {"just_before_a_half_waits_the_shortest", Player::Playing, 10.499, 100, PositionModel::kFastTickMs},
        {"unreadable_position_retries", Player::Playing, std::nullopt, 100, PositionModel::kFastTickMs},
    };
    for (const Case& c : cases) {
        Rows rows;
        // Speed is set before settle, so the tick it wakes has run before the scripted state is
        // applied.
        rows.positions.changeValue(Speed, c.speed);
        rows.settle();
        rows.player.state = c.state;
        rows.player.scriptedPosition = c.position;
        rows.positions.tick();
        if (!c.dueIn) {
            EXPECT_FALSE(rows.positions.nextTickIn().has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(rows.positions.nextTickIn().has_value()) << c.what;
        EXPECT_NEAR(*rows.positions.nextTickIn(), *c.dueIn, 5) << c.what;
    }
}

TEST(PositionModel, ANextTickThatSeeksComesWithinTheShortestSpacing) {
    struct Case {
        const char* what;
        int start, end;
        bool loop;
        double position;
    };
    // When the next tick is expected to seek, either from 10.2 below a start of 20 or from 29.6
    // about to show an end of 30 with loop on, it is due within kFastTickMs.
    for (const Case& c : {Case{"playback_below_the_start", 20, 30, false, 10.2},
                          Case{"loop_end_shown", 10, 30, true, 29.6}}) {
        Rows rows;
        rows.positions.changeValue(SelectStart, c.start);
        rows.positions.changeValue(SelectEnd, c.end);
        rows.positions.setLoop(c.loop);
        rows.settle();
        rows.player.state = Player::Playing;
        rows.player.scriptedPosition = c.position;
        rows.positions.tick();
        ASSERT_TRUE(rows.positions.nextTickIn().has_value()) << c.what;
        EXPECT_LE(*rows.positions.nextTickIn(), PositionModel::kFastTickMs) << c.what;
    }
}

TEST(PositionModel, OnlyAHeldProgressThumbDragsAndTheTickLeavesIt) {
    Rows rows;
    // dragProgress seeks only while the progress thumb is held; a held start thumb does not count.
    rows.positions.dragProgress(30);
    EXPECT_TRUE(rows.seeks().empty()) << "no thumb held";
    rows.positions.holdThumb(SelectStart, true);
    rows.positions.dragProgress(30);
    EXPECT_TRUE(rows.seeks().empty()) << "another bar's thumb";
    rows.positions.holdThumb(SelectStart, false);

    rows.positions.holdThumb(Progress, true);
    rows.positions.dragProgress(30);
    EXPECT_EQ(rows.seeks(), (Calls{"setPosition 30"}));
    rows.player.scriptedPosition = 40.0;
    // The tick leaves the held bar and its field at 0; letting go wakes a tick that shows 40.
    rows.positions.tick();
    EXPECT_EQ(rows.positions.value(Progress), 0) << "the held thumb stays";
    EXPECT_EQ(rows.positions.fieldText(Progress), "0");
    rows.positions.holdThumb(Progress, false);
    EXPECT_TRUE(rows.positions.nextTickIn().has_value()) << "a thumb let go wakes the tick";
    rows.positions.tick();
    EXPECT_EQ(rows.positions.value(Progress), 40);
}

TEST(PositionModel, TheModelsOwnWritesWakeNoTick) {
    // The model's own writes schedule nothing: the tick's 12, barSteps lowering progress to the
    // new maximum of 10, and text put into the progress field. Only poke wakes the tick.
    Rows rows;
    rows.player.scriptedPosition = 12.0;
    rows.positions.tick();
    EXPECT_EQ(rows.positions.value(Progress), 12);
    EXPECT_FALSE(rows.positions.nextTickIn().has_value()) << "the tick's own write";
    rows.player.scriptedDuration = 10.0;
    rows.positions.barSteps();
    EXPECT_EQ(rows.positions.value(Progress), 10) << "moved down by the maximum";
    rows.settle();
    rows.positions.changeFieldText(Progress, "3");
    EXPECT_FALSE(rows.positions.nextTickIn().has_value()) << "the progress field's text alone";
    rows.positions.poke();  // as the user's typing does
    EXPECT_TRUE(rows.positions.nextTickIn().has_value());
}

TEST(PositionModel, LoopIsAFlagThatWakesTheTickWhenItChanges) {
    Rows rows;
    QSignalSpy loops(&rows.positions, &PositionModel::loopChanged);
    // Setting the flag to its current value of false emits nothing and wakes nothing; only the
    // change to true does both.
    rows.positions.setLoop(false);
    EXPECT_FALSE(rows.positions.nextTickIn().has_value());
    rows.positions.setLoop(true);
    EXPECT_TRUE(rows.positions.loops());
    EXPECT_TRUE(rows.positions.nextTickIn().has_value());
    ASSERT_EQ(loops.count(), 1);
    EXPECT_TRUE(loops.at(0).at(0).toBool());
}

TEST(PositionModel, ShorterMediaMovesTheRowsIntoRangeAndRunsTheirRules) {
    Rows rows;
    // With a start of 50 and a 30-second duration, barSteps emits rangeChanged for progress, start
    // and end in that order, each with row, -1, 30. The start is clamped to 30 and its rule tells
    // the player, and the end moves to 30.
    rows.positions.changeValue(SelectStart, 50);
    rows.settle();
    QSignalSpy ranges(&rows.positions, &PositionModel::rangeChanged);
    rows.player.scriptedDuration = 30.0;
    rows.positions.barSteps();
    ASSERT_EQ(ranges.count(), 3);
    const PositionRow order[] = {Progress, SelectStart, SelectEnd};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ranges.at(i).at(0).value<PositionRow>(), order[i]);
        EXPECT_EQ(ranges.at(i).at(1).toInt(), -1);
        EXPECT_EQ(ranges.at(i).at(2).toInt(), 30);
    }
    EXPECT_EQ(rows.positions.value(SelectStart), 30);
    EXPECT_EQ(rows.positions.fieldText(SelectStart), "30");
    EXPECT_EQ(rows.player.selectionStart, 30.0) << "the start row's rule ran";
    EXPECT_EQ(rows.positions.value(SelectEnd), 30);
    rows.player.calls.clear();
    // A second barSteps with the same duration changes no range and tells the player nothing.
    rows.positions.barSteps();
    EXPECT_EQ(ranges.count(), 3) << "the same length changes no range";
    EXPECT_TRUE(rows.player.callsStartingWith("setSelection").empty());
}

TEST(PositionModel, ANestedSelectionEndChangeLetsNoEventsRunAndTheOuterRunReadsTheRowAgain) {
    Rows rows;
    QSignalSpy done(&rows.positions, &PositionModel::pendingEventsDone);
    std::optional<bool> nestedSawPendingEvents;
    // The timer uses the model as context and is queued before the outer change, so it runs only
    // when that change lets pending events run; it records that the model reports being inside
    // them.
    QTimer::singleShot(0, &rows.positions, [&] {
        nestedSawPendingEvents = rows.positions.inPendingEvents();
        rows.positions.changeValue(SelectEnd, 20);
    });
    rows.positions.changeValue(SelectEnd, 40);
    EXPECT_EQ(nestedSawPendingEvents, true);
    EXPECT_EQ(rows.player.callsStartingWith("setSelectionEnd"),
              (Calls{"setSelectionEnd 40", "setSelectionEnd 20", "setSelectionEnd 20"}));
    EXPECT_EQ(rows.positions.fieldText(SelectEnd), "20");
    // pendingEventsDone fires only once, from the outer change.
    EXPECT_EQ(done.count(), 1) << "only the outer run let events run";
    EXPECT_FALSE(rows.positions.inPendingEvents());
}
