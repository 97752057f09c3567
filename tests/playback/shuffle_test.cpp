// Shuffle on the sequencer, against the test double: which entries Next,
// Previous and the advance open, lap by lap, while the playlist is edited.
#include "core/playlist.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace tracktide;
using tracktide::test::FakePlayer;
using tracktide::test::waitUntil;
using Names = std::vector<std::string>;

namespace {

// Each case here runs seeds 0 to 39.
constexpr std::uint32_t kSeeds = 40;

// Six entries a..f, Shuffle on with a fixed seed, the first entry playing.
struct Shuffled {
    // Builds entries a..f under "/m/" and sets click-to-play. seedShuffle comes before
    // setShuffle(true), and play() comes last.
    explicit Shuffled(std::uint32_t seed, bool clickToPlay = false) {
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) playlist.append(name, "/m/");
        sequencer.setClickToPlay(clickToPlay);
        sequencer.seedShuffle(seed);
        sequencer.setShuffle(true);
        sequencer.play();
    }
    // The entry whose media is loaded now, by name.
    std::string playing() const { return player.opened.substr(player.opened.rfind('/') + 1); }
    // step() compares this with playing() to check that the opened media is the playlist's current
    // entry.
    std::string current() const { return std::string(playlist.name(playlist.currentIndex())); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int i = 0; i < playlist.count(); ++i) out.emplace_back(playlist.name(i));
        return out;
    }
    // The step of the way under test; returns the entry it started.
    std::string step(const std::function<void(Shuffled&)>& how) {
        // Counts opens before the step and waits up to 2000 ms for a new one. A step that opens
        // nothing therefore fails here instead of returning the previous entry's name.
        const int opensBefore = player.count("open");
        how(*this);
        EXPECT_TRUE(waitUntil([&] { return player.count("open") > opensBefore; }, 2000)) << "nothing was opened";
        EXPECT_EQ(player.state, Player::Playing);
        EXPECT_EQ(current(), playing()) << "the entry opened is the current one";
        EXPECT_EQ(playlist.selection(), playlist.currentIndex()) << "and highlighted";
        return playing();
    }
    std::string next() {
        return step([](Shuffled& s) { s.sequencer.next(); });
    }
    std::string previous() {
        return step([](Shuffled& s) { s.sequencer.previous(); });
    }
    // Returns the row of the name. A name that is missing gives the entry count, since find
    // returns the end.
    int indexOf(const std::string& name) const {
        const auto all = names();
        return int(std::find(all.begin(), all.end(), name) - all.begin());
    }

    Playlist playlist;
    FakePlayer player;
    // Declared after playlist and player because members are built in declaration order and the
    // sequencer is given both.
    Sequencer sequencer{playlist, player};
};

// A multiset, so a lap that plays one entry twice and skips another does not compare equal to the
// playlist.
std::multiset<std::string> asSet(const Names& names) { return {names.begin(), names.end()}; }

// One way to move forward, with the click-to-play setting it is tried under.
struct WayCase {
    const char* what;
    bool clickToPlay;
    std::function<void(Shuffled&)> step;
};

// Next and the advance at the end of media (the player's finishMedia), each with click-to-play off
// and on.
const std::vector<WayCase> kWaysForward = {
    {"Next", false, [](Shuffled& s) { s.sequencer.next(); }},
    {"Next with Click to play", true, [](Shuffled& s) { s.sequencer.next(); }},
    {"the advance at the end", false, [](Shuffled& s) { s.player.finishMedia(); }},
    {"the advance with Click to play", true, [](Shuffled& s) { s.player.finishMedia(); }},
};

}  // namespace

// Of the five calls true, true, false, false, true, only the first, third and fifth change the
// value. So exactly three signals come, carrying true, false and true.
TEST(Shuffle, IsOffAtFirstAndTellsOnlyRealChanges) {
    Playlist playlist;
    FakePlayer player;
    Sequencer sequencer(playlist, player);
    EXPECT_FALSE(sequencer.shuffle());
    QSignalSpy told(&sequencer, &Sequencer::shuffleChanged);
    for (bool on : {true, true, false, false, true}) sequencer.setShuffle(on);
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told[0][0].toBool(), true);
    EXPECT_EQ(told[1][0].toBool(), false);
    EXPECT_EQ(told[2][0].toBool(), true);
}

// The first lap already holds the entry play() opened, so it needs five steps. Later laps start
// empty and need six. Each new opener must differ from the last entry of the lap before.
TEST(Shuffle, EachWayForwardPlaysEveryEntryOnceALap) {
    for (const WayCase& way : kWaysForward) {
        for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
            SCOPED_TRACE(std::string(way.what) + ", seed " + std::to_string(seed));
            Shuffled s(seed, way.clickToPlay);
            Names lap = {s.playing()};  // the entry playing when it began
            std::string last;
            for (int laps = 0; laps < 3; ++laps) {
                while (lap.size() < 6) lap.push_back(s.step(way.step));
                ASSERT_EQ(asSet(lap), asSet(s.names()));
                // last is empty only during the first lap, so the opener check starts with the
                // second lap.
                if (!last.empty()) {
                    ASSERT_NE(lap.front(), last) << "a new lap starts with another entry";
                }
                last = lap.back();
                lap.clear();
            }
        }
    }
}

// first and second are six steps each taken after the opening entry. Across 40 seeds, more than 37
// of the firsts must differ, and at most one seed may repeat its six steps.
TEST(Shuffle, TheOrderDiffersFromSeedToSeedAndFromLapToLap) {
    std::set<Names> firstLaps;
    int lapsRepeated = 0;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        Shuffled s(seed);
        Names first, second;
        for (int i = 0; i < 6; ++i) first.push_back(s.next());
        for (int i = 0; i < 6; ++i) second.push_back(s.next());
        firstLaps.insert(first);
        lapsRepeated += first == second;
    }
    EXPECT_GT(firstLaps.size(), size_t(kSeeds) - 3);
    EXPECT_LT(lapsRepeated, 2);
}

TEST(Shuffle, PreviousRetracesWhatPlayedAndNextComesBackTheSameWay) {
    for (bool clickToPlay : {false, true}) {
        for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
            SCOPED_TRACE("Click to play " + std::to_string(clickToPlay) + ", seed " + std::to_string(seed));
            Shuffled s(seed, clickToPlay);
            Names played = {s.playing()};
            // The opening entry plus eight steps make a whole first lap of six and two entries of
            // the second lap.
            for (int i = 0; i < 8; ++i) played.push_back(s.next());  // into the second lap
            // Each previous() must open media (step waits for an open), so walking back reopens
            // entries rather than only moving the current index.
            for (int i = 7; i >= 0; --i) ASSERT_EQ(s.previous(), played[size_t(i)]);
            // An extra previous() at the start reopens the first entry, since step requires an
            // open.
            ASSERT_EQ(s.previous(), played[0]) << "before the first, the first starts again";
            for (int i = 1; i <= 8; ++i) ASSERT_EQ(s.next(), played[size_t(i)]);
            // Then the second lap goes on with what it has not played.
            Names secondLap(played.begin() + 6, played.end());
            while (secondLap.size() < 6) secondLap.push_back(s.next());
            ASSERT_EQ(asSet(secondLap), asSet(s.names()));
        }
    }
}

// With click-to-play, selecting an entry not yet played this lap must open exactly that entry
// once, then the lap goes on with the others. Calls are cleared first so only the click's open is
// counted.
TEST(Shuffle, AClickedEntryPlaysAndLeavesTheRestOfTheLap) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Shuffled s(seed, true);
        Names lap = {s.playing(), s.next()};
        std::string clicked;
        // The last name in playlist order not yet in the lap is chosen; four of the six are
        // candidates.
        for (const auto& name : s.names())
            if (std::count(lap.begin(), lap.end(), name) == 0) clicked = name;
        s.player.calls.clear();
        ASSERT_EQ(s.step([&](Shuffled& t) { t.playlist.select(t.indexOf(clicked)); }), clicked);
        EXPECT_EQ(s.player.callsStartingWith("open"), (Names{"open /m/" + clicked})) << "as without Shuffle";
        lap.push_back(clicked);
        while (lap.size() < 6) lap.push_back(s.next());
        ASSERT_EQ(asSet(lap), asSet(s.names()));
    }
}

TEST(Shuffle, EditsDuringALapChangeWhatIsStillToCome) {
    struct EditCase {
        const char* what;
        std::function<void(Shuffled&, const Names& played)> edit;
        bool fresh;  // the edit starts a new order
    };
    // The user's edits, as the window makes them (a click only highlights:
    // Click to play is off).
    const auto removeEntry = [](Shuffled& s, const std::string& name) {
        s.playlist.select(s.indexOf(name));
        ASSERT_TRUE(s.playlist.remove());
    };
    const std::vector<EditCase> cases = {
        {"add two",
         [](Shuffled& s, auto&) {
             s.playlist.append("x", "/m/");
             s.playlist.append("y", "/m/");
         },
         false},
        {"remove one that played", [&](Shuffled& s, auto& p) { removeEntry(s, p[1]); }, false},
        {"remove the one playing", [&](Shuffled& s, auto& p) { removeEntry(s, p.back()); }, false},
        {"remove one still to come",
         [&](Shuffled& s, auto& p) {
             // Removes the first name in playlist order that has not played among the three.
             for (const auto& name : s.names())
                 if (std::count(p.begin(), p.end(), name) == 0) return removeEntry(s, name);
         },
         false},
        {"move one that played",
         [](Shuffled& s, auto& p) {
             s.playlist.select(s.indexOf(p[0]));
             // The last row, 5, can only move up; any other row moves down.
             ASSERT_TRUE(s.playlist.selection() < 5 ? s.playlist.moveDown() : s.playlist.moveUp());
         },
         false},
        {"move one up",
         [](Shuffled& s, auto&) {
             s.playlist.select(3);
             ASSERT_TRUE(s.playlist.moveUp());
         },
         false},
        {"clear, then add",
         [](Shuffled& s, auto&) {
             s.playlist.clear();
             // Playlist order starts afresh, so all four new entries count as still to come.
             for (const char* name : {"p", "q", "r", "s"}) s.playlist.append(name, "/n/");
         },
         true},
        {"load another playlist",
         [](Shuffled& s, auto&) {
             s.playlist.replaceAll({PlaylistEntry("p", "/n/"), PlaylistEntry("q", "/n/"), PlaylistEntry("r", "/n/")});
             s.playlist.resetCurrentIndex();
         },
         true},
    };
    for (const EditCase& c : cases) {
        for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            Shuffled s(seed);
            // The opening entry and two steps.
            Names played = {s.playing(), s.next(), s.next()};
            c.edit(s, played);
            // The rest of this lap: each entry of the playlist now that has not
            // played in it, once.
            const Names now = s.names();
            // With "add two", for example, this holds the three unplayed originals plus x and y,
            // five in all.
            Names toCome;
            for (const auto& name : now)
                if (c.fresh || std::count(played.begin(), played.end(), name) == 0) toCome.push_back(name);
            Names rest;
            while (rest.size() < toCome.size()) rest.push_back(s.next());
            ASSERT_EQ(asSet(rest), asSet(toCome));
            // The next lap is the whole playlist.
            Names lap;
            while (lap.size() < now.size()) lap.push_back(s.next());
            ASSERT_EQ(asSet(lap), asSet(now));
            // The next lap's opener must differ from the last entry of this lap.
            ASSERT_NE(lap.front(), rest.back());
        }
    }
}

TEST(Shuffle, SwitchedOffNextAndPreviousStepThroughThePlaylistAgain) {
    Shuffled s(5);
    s.next();
    s.next();
    s.sequencer.setShuffle(false);
    const int at = s.playlist.currentIndex();
    // With Shuffle off, next() moves one row down, wrapping at six. previous() returns to row at,
    // and then to the row above it: (at + 5) % 6 is at - 1 wrapped, so at = 0 gives 5.
    EXPECT_EQ(s.next(), s.names()[size_t((at + 1) % 6)]);
    EXPECT_EQ(s.previous(), s.names()[size_t(at)]);
    EXPECT_EQ(s.previous(), s.names()[size_t((at + 5) % 6)]);
}

TEST(Shuffle, UnplayableEntriesDoNotKeepTheAdvanceFromThePlayableOne) {
    // Only "a" plays. A shuffled run of failures can try an entry twice (across
    // a lap's end) before another; the advance still rests only once every
    // entry failed, so it always comes back to "a".
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Shuffled s(seed);
        // Every entry but a fails to open.
        s.player.unplayable = {"/m/b", "/m/c", "/m/d", "/m/e", "/m/f"};
        // Three rounds, so the return to a is checked over more than one run through the failing
        // entries.
        for (int round = 0; round < 3; ++round) {
            ASSERT_EQ(s.playing(), "a");
            s.player.finishMedia();
            ASSERT_TRUE(waitUntil([&] { return s.playing() == "a" && s.player.state == Player::Playing; }, 3000));
        }
    }
}

TEST(Shuffle, AllUnplayableTriesEachEntryThenRests) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Shuffled s(seed);
        // Every entry fails, so the advance has nothing it can play.
        s.player.unplayable = {"/m/a", "/m/b", "/m/c", "/m/d", "/m/e", "/m/f"};
        s.player.calls.clear();
        s.sequencer.next();
        std::set<std::string> tried;
        ASSERT_TRUE(waitUntil(
            [&] {
                // A set, so an entry tried twice counts once; waiting stops at six distinct opens.
                for (const auto& call : s.player.callsStartingWith("open")) tried.insert(call);
                return tried.size() == 6;
            },
            3000));
        const auto opens = s.player.count("open");
        tracktide::test::spin(50);
        // Fifty more milliseconds bring no further open: the tries have stopped.
        EXPECT_EQ(s.player.count("open"), opens) << "the advance rests";
        // Eleven is two laps of six less one.
        EXPECT_LE(opens, 11) << "at most one entry short of two laps";
    }
}
