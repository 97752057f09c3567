// The seek and segment planner as a table: what each ask needs, given where
// playback is, the selection end, the duration, the rate and the bound the
// playing segment holds.
#include "playback/seek_plan.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tracktide;

namespace {

// An infinite selection end marks an end that bounds nothing.
constexpr double kOpen = std::numeric_limits<double>::infinity();
// The empty optional is the default for stop and bound, used where a case expects neither.
constexpr std::optional<double> kNone;

// seeks says whether planSeek returns a plan at all. stop and bound are compared only when it
// does.
struct PlanCase {
    const char* what;
    SeekAsk ask;
    SeekInputs in;
    bool seeks;
    std::optional<double> stop = kNone;   // when it seeks
    std::optional<double> bound = kNone;  // when it seeks
};

// gtest prints the case's label instead of the struct's bytes.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.what; }

class SeekPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SeekPlan, GivesTheSeekTheAskNeeds) {
    const PlanCase& c = GetParam();
    const auto seek = planSeek(c.ask, c.in);
    // This is an ASSERT so that a missing plan ends the test before it is dereferenced.
    ASSERT_EQ(seek.has_value(), c.seeks);
    if (!seek) return;
    // In every case the plan starts at the asked position and keeps the asked rate, both
    // unchanged.
    EXPECT_EQ(seek->start, c.in.from);
    EXPECT_EQ(seek->rate, c.in.rate);
    // With no duration known there is no open stop to compute. For example,
    // move_with_nothing_known expects no stop.
    EXPECT_EQ(seek->stop, c.stop);
    EXPECT_EQ(seek->bound, c.bound);
}

// The open stop lies well past the duration: 2 d + 3600.
INSTANTIATE_TEST_SUITE_P(
    Table, SeekPlan,
    ::testing::Values(
        PlanCase{"move_with_nothing_known", SeekAsk::MoveTo, {.from = 1}, true},
        PlanCase{"move_sets_an_open_stop_past_the_duration", SeekAsk::MoveTo, {.from = 1, .duration = 3}, true, 3606.0},
        PlanCase{"move_keeps_the_selection_end", SeekAsk::MoveTo,
                 {.from = 1, .selectionEnd = 2, .duration = 3}, true, 2.0, 2.0},
        PlanCase{"move_past_the_selection_end_is_unbounded", SeekAsk::MoveTo,
                 {.from = 2.5, .selectionEnd = 2, .duration = 3}, true, 3606.0},
        PlanCase{"move_carries_the_rate", SeekAsk::MoveTo, {.from = 1, .rate = 0.5, .duration = 3}, true, 3606.0},
        PlanCase{"start_at_zero_plain_needs_none", SeekAsk::Start, {.from = 0, .duration = 3}, false},
        PlanCase{"start_later_seeks", SeekAsk::Start, {.from = 1, .duration = 3}, true, 3606.0},
        PlanCase{"start_at_another_rate_seeks", SeekAsk::Start, {.from = 0, .rate = 2, .duration = 3}, true, 3606.0},
        PlanCase{"start_with_an_end_inside_seeks", SeekAsk::Start,
                 {.from = 0, .selectionEnd = 2, .duration = 3}, true, 2.0, 2.0},
        PlanCase{"start_with_an_open_end_needs_none", SeekAsk::Start,
                 {.from = 0, .selectionEnd = kOpen, .duration = 3}, false},
        PlanCase{"start_with_an_end_at_the_duration_needs_none", SeekAsk::Start,
                 {.from = 0, .selectionEnd = 3, .duration = 3}, false},
        PlanCase{"open_end_while_open_needs_none", SeekAsk::SelectionEnd,
                 {.from = 0.3, .selectionEnd = kOpen, .duration = 2.9}, false},
        PlanCase{"open_end_after_a_refined_duration_needs_none", SeekAsk::SelectionEnd,
                 {.from = 0.3, .selectionEnd = kOpen, .duration = 4.05}, false},
        PlanCase{"end_past_an_estimated_duration_needs_none", SeekAsk::SelectionEnd,
                 {.from = 0.3, .selectionEnd = 3.5, .duration = 3.4}, false},
        PlanCase{"end_moved_inside_seeks", SeekAsk::SelectionEnd,
                 {.from = 0.3, .selectionEnd = 2, .duration = 3}, true, 2.0, 2.0},
        PlanCase{"same_end_again_needs_none", SeekAsk::SelectionEnd,
                 {.from = 0.3, .selectionEnd = 2, .duration = 3, .appliedBound = 2}, false},
        PlanCase{"end_opened_again_seeks", SeekAsk::SelectionEnd,
                 {.from = 0.3, .selectionEnd = kOpen, .duration = 3, .appliedBound = 2}, true, 3606.0},
        PlanCase{"end_behind_the_position_bounds_nothing", SeekAsk::SelectionEnd,
                 {.from = 2, .selectionEnd = 1, .duration = 3}, false},
        PlanCase{"end_behind_with_a_bound_applied_lifts_it", SeekAsk::SelectionEnd,
                 {.from = 2, .selectionEnd = 1, .duration = 3, .appliedBound = 2.5}, true, 3606.0}),
    [](const auto& info) { return std::string(info.param.what); });

// The first argument is the position, the second the selection end and the third the duration. The
// end comes back only when it lies after the position and before a known duration, or after the
// position when the duration is unknown. An end equal to the position or the duration, an infinite
// end, or no end gives none.
TEST(SelectionBound, IsTheEndOnlyWhereItStopsPlaybackEarly) {
    EXPECT_EQ(selectionBound(0, 2.0, 3.0), 2.0);
    EXPECT_EQ(selectionBound(0, 2.0, std::nullopt), 2.0) << "before the duration is known";
    EXPECT_EQ(selectionBound(2.0, 2.0, 3.0), kNone) << "at the position";
    EXPECT_EQ(selectionBound(0, 3.0, 3.0), kNone) << "at the end";
    EXPECT_EQ(selectionBound(0, kOpen, 3.0), kNone);
    EXPECT_EQ(selectionBound(0, std::nullopt, 3.0), kNone);
}

}  // namespace
