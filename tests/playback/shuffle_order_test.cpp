// The shuffled order alone: laps, the history Previous walks, and the
// playlist's edits during a lap, each checked over many seeds.
#include "playback/shuffle_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tracktide;

namespace {

// Each property test below sweeps seeds 0 to 299, so a rule that holds only for some random draws
// shows up as a failing seed.
constexpr std::uint32_t kSeeds = 300;

// Calls next() n times and keeps each result. An empty optional is recorded as -100, which no
// entry index can equal, so running out of entries fails a later check instead of throwing here.
std::vector<int> takeNext(ShuffleOrder& order, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(order.next().value_or(-100));
    return out;
}

// True only when the sorted entries are exactly 0..count-1, each index once. Example with count 3:
// {2,0,1} passes, {0,0,2} fails at position 1, and {0,1,2,3} fails the final size check. The
// vector is taken by value because it is sorted.
bool isLapOf(std::vector<int> entries, int count) {
    std::sort(entries.begin(), entries.end());
    // The bound is checked before the read, so a vector shorter than count returns false instead
    // of reading past its end.
    for (int i = 0; i < count; ++i)
        if (i >= int(entries.size()) || entries[size_t(i)] != i) return false;
    return int(entries.size()) == count;
}

}  // namespace

// Count 1 leaves only one possible opener, so the not-the-last-played check is skipped for it.
// Count 2 leaves exactly one allowed opener for each new lap.
TEST(ShuffleOrder, EachEntryComesOnceALapAndANewLapNeverStartsWithTheLastPlayed) {
    for (int count : {1, 2, 3, 5, 17}) {
        for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
            ShuffleOrder order(seed);
            order.restart(count);
            // Starts at -1, which no entry equals, so the first lap's opener always passes the
            // comparison.
            int last = -1;
            for (int lap = 0; lap < 4; ++lap) {
                const auto entries = takeNext(order, count);
                ASSERT_TRUE(isLapOf(entries, count)) << "count " << count << " seed " << seed << " lap " << lap;
                if (count > 1) {
                    ASSERT_NE(entries.front(), last) << "count " << count << " seed " << seed;
                }
                // The lap's final entry is the one the following lap must not open with.
                last = entries.back();
            }
        }
    }
}

// Calling played(4) before any next() makes index 4 part of this lap. The five draws plus 4 must
// then form a lap of six. rest[4], the fifth draw, is the lap's last entry, so the next lap must
// open elsewhere.
TEST(ShuffleOrder, TheEntryPlayingWhenItStartsCountsAsPlayedThisLap) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        ShuffleOrder order(seed);
        order.restart(6);
        order.played(4);
        auto rest = takeNext(order, 5);
        rest.push_back(4);
        ASSERT_TRUE(isLapOf(rest, 6)) << seed;
        ASSERT_NE(order.next(), rest[4]) << "the new lap starts elsewhere; seed " << seed;
    }
}

TEST(ShuffleOrder, OrdersAreRandomAndEveryOtherEntryCanOpenTheNextLap) {
    std::set<std::vector<int>> firstLaps;
    std::map<int, int> openers;  // how often each entry opened the second lap
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        ShuffleOrder order(seed);
        order.restart(5);
        const auto first = takeNext(order, 5);
        firstLaps.insert(first);
        // Only seeds whose first lap ended on 0 feed the tally. This keeps the never-0 rule
        // checkable: every counted opener followed a lap that ended on 0.
        if (first.back() == 0) ++openers[order.next().value()];
    }
    EXPECT_GT(firstLaps.size(), 80u) << "of the 120 orders of five entries";
    EXPECT_EQ(openers.count(0), 0u);
    for (int entry : {1, 2, 3, 4}) EXPECT_GT(openers[entry], 3) << entry;
    // The same seed gives the same order.
    ShuffleOrder one(7), two(7);
    one.restart(20);
    two.restart(20);
    // 45 draws from 20 entries cross two lap boundaries, at 20 and 40, so the equality also covers
    // how later laps are drawn from the seed.
    EXPECT_EQ(takeNext(one, 45), takeNext(two, 45));
}

TEST(ShuffleOrder, PreviousRetracesWhatPlayedAndNextWalksForwardAgain) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        ShuffleOrder order(seed);
        order.restart(4);
        EXPECT_EQ(order.previous(), std::nullopt) << "nothing played yet";
        // 10 draws from 4 entries make two whole laps plus two entries of a third.
        const auto played = takeNext(order, 10);  // across laps
        // Starting from played[9], each previous() steps back one entry of the history, down to
        // played[0].
        for (int i = 8; i >= 0; --i) ASSERT_EQ(order.previous(), played[size_t(i)]) << seed;
        // At the start of the history, previous() returns the first entry again rather than
        // nullopt.
        EXPECT_EQ(order.previous(), played[0]) << "nothing before the first: it starts again";
        // After walking back, next() replays the recorded history in order instead of drawing new
        // entries.
        for (int i = 1; i < 10; ++i) ASSERT_EQ(order.next(), played[size_t(i)]) << seed;
        // Past the history the lap goes on: 10 played = two laps and two.
        auto rest = takeNext(order, 2);
        // The two new draws plus played[8] and played[9] must be a whole lap of 4. This shows the
        // third lap resumes where it was left.
        rest.insert(rest.end(), played.begin() + 8, played.end());
        ASSERT_TRUE(isLapOf(rest, 4)) << seed;
    }
}

TEST(ShuffleOrder, AnEntryChosenOutsideTheOrderLeavesTheLapAndCutsTheWayForward) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        ShuffleOrder order(seed);
        order.restart(6);
        const auto played = takeNext(order, 3);
        // previous() moves the position back to played[1], so the click below happens while the
        // position is behind the end of the history.
        EXPECT_EQ(order.previous(), played[1]);
        const auto toCome = order.toCome();
        // Marks an entry still to come as played while the position is at played[1].
        order.played(toCome.back());  // a click on an entry still to come
        EXPECT_EQ(order.previous(), played[1]) << "it follows the entry it was chosen at";
        EXPECT_EQ(order.next(), toCome.back()) << "what was forward of that entry is gone";
        // played[2] is not drawn again: the two draws are the remaining entries of toCome, and
        // together with the four named entries they must make the lap of 6.
        auto rest = takeNext(order, 2);
        rest.insert(rest.end(), {played[0], played[1], played[2], toCome.back()});
        ASSERT_TRUE(isLapOf(rest, 6)) << seed;
    }
}

// A playlist of names mirrored in the order: each edit applied to both, the
// lap then checked by name.
namespace {
// Keeps single-letter names beside a ShuffleOrder and applies each edit to both. The order's
// indices can then be mapped back to names and checked by name after the order renumbers them.
struct Mirror {
    std::vector<std::string> names;
    ShuffleOrder order;

    explicit Mirror(std::uint32_t seed, int count) : order(seed) {
        for (int i = 0; i < count; ++i) names.push_back(std::string(1, char('a' + i)));
        order.restart(count);
    }
    // Maps the drawn index through names. value() throws on an empty result and at() throws on an
    // index past the names, so a renumbering error fails the test as an exception.
    std::string next() { return names.at(size_t(order.next().value())); }
    void insert(int first, std::vector<std::string> added) {
        names.insert(names.begin() + first, added.begin(), added.end());
        // The order gets the same position and count as the vector insert, so index i means the
        // same name in both.
        order.inserted(first, int(added.size()));
    }
    void remove(int first, int count) {
        names.erase(names.begin() + first, names.begin() + first + count);
        order.removed(first, count);
    }
    // Moves one row to before the old row `destination`, as the model tells it.
    void move(int row, int destination) {
        // The name is copied first because the insert below can reallocate the vector. Inserting
        // before the erase shifts the old row down by one when destination < row. Example on a..f:
        // move(0,2) gives a b a c d e f, then erasing index 0 leaves b a c d e f. move(4,0) gives
        // e a b c d e f, then erasing index 5 leaves e a b c d f.
        const std::string name = names[size_t(row)];
        names.insert(names.begin() + destination, name);
        names.erase(names.begin() + (destination < row ? row + 1 : row));
        order.moved(row, 1, destination);
    }
};

// A case name for the trace, plus the edit to apply after three draws. The edit receives the names
// played so far, so it can target one of them.
struct EditCase {
    const char* what;
    std::function<void(Mirror&, const std::vector<std::string>& played)> edit;
};
}  // namespace

// Every case is checked for every seed. After the edit, three things must hold: the rest of the
// lap plus the surviving played names equals the playlist, previous() walks the history by name
// skipping removed names, and the following lap is whole.
TEST(ShuffleOrder, EditsDuringALapKeepEachEntryOnceAndTheHistoryByEntry) {
    // Six entries a..f; three have played when the edit comes.
    const std::vector<EditCase> cases = {
        {"add two at the start", [](Mirror& m, auto&) { m.insert(0, {"x", "y"}); }},
        {"add one in the middle", [](Mirror& m, auto&) { m.insert(3, {"x"}); }},
        {"add three at the end", [](Mirror& m, auto&) { m.insert(6, {"x", "y", "z"}); }},
        {"remove one that played",
         [](Mirror& m, auto& p) { m.remove(int(std::find(m.names.begin(), m.names.end(), p[0]) - m.names.begin()), 1); }},
        {"remove the one playing",
         [](Mirror& m, auto& p) { m.remove(int(std::find(m.names.begin(), m.names.end(), p[2]) - m.names.begin()), 1); }},
        {"remove two rows", [](Mirror& m, auto&) { m.remove(2, 2); }},
        {"move the first down", [](Mirror& m, auto&) { m.move(0, 2); }},
        {"move the last up", [](Mirror& m, auto&) { m.move(5, 4); }},
        {"move one to the top", [](Mirror& m, auto&) { m.move(4, 0); }},
        {"clear, then add", [](Mirror& m, auto&) {
             // Mirror has no clear, so the names and the order are emptied directly with
             // restart(0), and then p, q and r are inserted into the empty order.
             m.names.clear();
             m.order.restart(0);
             m.insert(0, {"p", "q", "r"});
         }},
    };
    for (const EditCase& c : cases) {
        for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            Mirror m(seed, 6);
            // Elements of a braced list are evaluated left to right, so played[0..2] are in draw
            // order.
            std::vector<std::string> played = {m.next(), m.next(), m.next()};
            const auto before = m.names;
            c.edit(m, played);
            // The entry count must follow every edit. For example, it is 8 after adding two and 5
            // after removing one.
            ASSERT_EQ(m.order.entryCount(), int(m.names.size()));
            // The rest of the lap: every entry now in the playlist that has not
            // played, once each.
            const bool fresh = std::string(c.what).rfind("clear", 0) == 0;
            std::multiset<std::string> lap;
            // For the other cases, names that played and are still present count as already played
            // this lap. Removing the playing entry drops played[2] from this set.
            if (!fresh)
                for (const auto& name : played)
                    if (std::count(m.names.begin(), m.names.end(), name)) lap.insert(name);
            std::vector<std::string> after;
            // toCome().size() is read once, when the loop starts, so exactly the rest of this lap
            // is drawn without crossing into the next.
            for (size_t i = m.order.toCome().size(); i > 0; --i) after.push_back(m.next());
            lap.insert(after.begin(), after.end());
            // The comparison uses a multiset, so a name drawn twice counts twice and fails.
            ASSERT_EQ(lap, std::multiset<std::string>(m.names.begin(), m.names.end()));
            // Previous walks back by entry over what is still there.
            std::vector<std::string> history = fresh ? std::vector<std::string>{} : played;
            // The expected history is the played names and then the drained ones, minus any name
            // no longer in the playlist.
            history.insert(history.end(), after.begin(), after.end());
            std::erase_if(history, [&](const std::string& n) { return !std::count(m.names.begin(), m.names.end(), n); });
            // From the last history entry, each previous() must give the one before, down to
            // history[0]. A removed entry is skipped, not returned.
            for (size_t i = history.size() - 1; i > 0; --i)
                ASSERT_EQ(m.names.at(size_t(m.order.previous().value())), history[i - 1]);
            // And the next lap holds the whole playlist again.
            for (size_t i = history.size() - 1; i > 0; --i) m.next();
            std::multiset<std::string> nextLap;
            // Exactly names.size() draws make up the next lap.
            for (size_t i = 0; i < m.names.size(); ++i) nextLap.insert(m.next());
            ASSERT_EQ(nextLap, std::multiset<std::string>(m.names.begin(), m.names.end()));
        }
    }
}

// After three draws of five, previous() sits on played[1], which is then removed. Indices above it
// shift down by one. For example, if played[1] is 2, then entry 4 becomes 3 and entries 0 and 1
// keep their numbers.
TEST(ShuffleOrder, RemovingTheEntryPlayingLeavesPreviousAndNextAroundIt) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        ShuffleOrder order(seed);
        order.restart(5);
        const auto played = takeNext(order, 3);
        const int forward = played[2];
        EXPECT_EQ(order.previous(), played[1]);
        order.removed(played[1], 1);  // the one playing now
        const auto renumbered = [&](int e) { return e > played[1] ? e - 1 : e; };
        // next() from the removed position goes to what was forward of it, played[2], under its
        // new index.
        EXPECT_EQ(order.next(), renumbered(forward)) << seed;
        // played[0] is the first entry of the history, so a second previous() stays on it.
        EXPECT_EQ(order.previous(), renumbered(played[0])) << "the removed entry is skipped; seed " << seed;
        EXPECT_EQ(order.previous(), renumbered(played[0])) << seed;
    }
}

// An empty order yields nothing in either direction. This holds both after restart(0) and after
// removing every entry once one has been drawn.
TEST(ShuffleOrder, AnEmptyPlaylistHasNoNextAndNoPrevious) {
    ShuffleOrder order(1);
    order.restart(0);
    EXPECT_EQ(order.next(), std::nullopt);
    EXPECT_EQ(order.previous(), std::nullopt);
    order.restart(2);
    order.next();
    order.removed(0, 2);
    EXPECT_EQ(order.next(), std::nullopt);
    EXPECT_EQ(order.previous(), std::nullopt);
    // An index past the entries must not add one; the count stays 0.
    order.played(0);  // out of range now: ignored
    EXPECT_EQ(order.entryCount(), 0);
}

// The second insert appends 12767 entries at the end, which makes 32767 in all. Together with the
// ten played, toCome must cover every index once.
TEST(ShuffleOrder, AFolderAddedAtOnceJoinsWhatIsToCome) {
    ShuffleOrder order(3);
    order.restart(20000);
    const auto played = takeNext(order, 10);
    order.inserted(20000, 12767);
    auto lap = order.toCome();
    lap.insert(lap.end(), played.begin(), played.end());
    EXPECT_TRUE(isLapOf(lap, 32767));
    const auto toCome = order.toCome();
    // The added entries are indices 20000 and up. They are 12767 of the 32757 still to come, about
    // 39%, so an even mix puts near 390 of them among the first 1000. Placing them last would put
    // none there.
    const auto soonAdded = std::count_if(toCome.begin(), toCome.begin() + 1000, [](int e) { return e >= 20000; });
    EXPECT_GT(soonAdded, 200) << "the added ones are spread through the lap, not put last";
}
