/*
 * The tests drive the Sequencer against a FakePlayer and a three-entry Playlist, and they judge it
 * by the call strings the fake records. Each test sets up the playlist, acts on the sequencer or
 * raises the fake's notifications, then spins the event loop so queued notifications and scheduled
 * advances run before the checks. settle empties the record, so a later check sees only what the
 * step under test caused. Several tests rely on click-to-play being on by default and switch it
 * off where a selection must not open the entry.
 */
#include "core/playlist.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;
using tracktide::test::spin;
using Calls = std::vector<std::string>;

namespace {

class SequencerTest : public ::testing::Test {
protected:
    // Each name is appended to "/m/", so an open is recorded as, for example, "open /m/b.mp3".
    void SetUp() override {
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) playlist.append(name, "/m/");
        // What the window does with a move's request.
        QObject::connect(&playlist, &Playlist::autoPlayOffRequested, [this] { sequencer.setAutoPlay(false); });
    }
    // Lets queued notifications run, then forgets what was called so far.
    void settle() {
        spin(20);
        player.calls.clear();
    }
    // Only the opens are kept, so play, pause and stop calls do not disturb these checks.
    Calls opens() const { return player.callsStartingWith("open"); }

    Playlist playlist;
    FakePlayer player;
    // The sequencer is declared after the playlist and the player, so both exist when it is built
    // and are destroyed after it.
    Sequencer sequencer{playlist, player};
};

}  // namespace

TEST_F(SequencerTest, PlayOpensAndPlaysTheCurrentEntry) {
    playlist.setCurrentIndex(1);
    sequencer.play();
    EXPECT_EQ(player.calls, (Calls{"open /m/b.mp3", "play"}));
}

// The indices -1, 3 and 40 all lie outside the three entries. A separate empty playlist covers the
// case with no entries at all.
TEST_F(SequencerTest, PlayWithoutACurrentEntryDoesNothing) {
    for (int track : {-1, 3, 40}) {
        playlist.setCurrentIndex(track);
        sequencer.play();
        EXPECT_TRUE(player.calls.empty()) << track;
    }
    Playlist empty;
    FakePlayer idle;
    Sequencer onEmpty(empty, idle);
    onEmpty.play();
    EXPECT_TRUE(idle.calls.empty());
}

// The current index moves out of range after playing, so when the media ends there is no entry to
// advance from.
TEST_F(SequencerTest, EndOfMediaWithoutACurrentEntryDoesNotAdvance) {
    sequencer.play();
    settle();
    playlist.setCurrentIndex(3);
    player.finishMedia();
    spin(20);
    EXPECT_TRUE(opens().empty());
}

// Click-to-play is off so the selection change opens nothing by itself. For example, next from
// index 2 wraps to 0, and previous from 0 wraps back to 2.
TEST_F(SequencerTest, NextAndPreviousWrapAroundAndSelectTheEntry) {
    sequencer.setClickToPlay(false);
    playlist.setCurrentIndex(2);
    sequencer.next();
    EXPECT_EQ(player.calls, (Calls{"open /m/a.mp3", "play"}));
    EXPECT_EQ(playlist.currentIndex(), 0);
    EXPECT_EQ(playlist.selection(), 0);
    settle();

    sequencer.previous();
    EXPECT_EQ(player.calls, (Calls{"open /m/c.mp3", "play"}));
    EXPECT_EQ(playlist.currentIndex(), 2);
    EXPECT_EQ(playlist.selection(), 2);
}

// After a clear, next leaves the index at 0 and previous at -1. Any open that does happen carries
// no path.
TEST_F(SequencerTest, NextAndPreviousOnAnEmptyPlaylistOpenNothingPlayable) {
    playlist.clear();
    sequencer.next();
    EXPECT_EQ(playlist.currentIndex(), 0);
    sequencer.previous();
    EXPECT_EQ(playlist.currentIndex(), -1);
    for (const auto& call : opens()) EXPECT_EQ(call, "open");
}

TEST_F(SequencerTest, ClickToPlayPlaysTheClickedEntryAtOnce) {
    playlist.select(1);
    EXPECT_EQ(playlist.currentIndex(), 1);
    EXPECT_EQ(player.calls, (Calls{"open /m/b.mp3", "play"}));
}

// With click-to-play off, the open comes only with the later play.
TEST_F(SequencerTest, WithoutClickToPlayAClickOnlyMakesTheEntryCurrent) {
    sequencer.setClickToPlay(false);
    playlist.select(2);
    EXPECT_EQ(playlist.currentIndex(), 2);
    EXPECT_TRUE(player.calls.empty());
    sequencer.play();
    EXPECT_EQ(opens(), (Calls{"open /m/c.mp3"}));
}

// With click-to-play on, the selection made by next plays b, and next plays it too, so there are
// two opens and two plays.
TEST_F(SequencerTest, NextWithClickToPlayOpensTheEntryTwice) {
    sequencer.next();
    EXPECT_EQ(opens(), (Calls{"open /m/b.mp3", "open /m/b.mp3"}));
    EXPECT_EQ(player.count("play"), 2);
    EXPECT_EQ(playlist.currentIndex(), 1);
    EXPECT_EQ(player.state, Player::Playing);
}

// From a, three ends of media give b, c, and then a again after the wrap.
TEST_F(SequencerTest, AutoPlayMovesOnAtTheEndAndWrapsToTheFirst) {
    sequencer.setClickToPlay(false);
    sequencer.play();
    for (const char* expected : {"open /m/b.mp3", "open /m/c.mp3", "open /m/a.mp3"}) {
        settle();
        player.finishMedia();
        spin(20);
        EXPECT_EQ(opens(), (Calls{expected}));
        EXPECT_EQ(player.state, Player::Playing);
    }
}

TEST_F(SequencerTest, WithoutAutoPlayTheEndStopsAndCurtrackStays) {
    sequencer.setAutoPlay(false);
    playlist.setCurrentIndex(1);
    sequencer.play();
    settle();
    player.finishMedia();
    spin(20);
    EXPECT_TRUE(opens().empty());
    EXPECT_EQ(playlist.currentIndex(), 1);
}

// The spin lets any scheduled advance run, so the single recorded stop shows that none was
// scheduled.
TEST_F(SequencerTest, StopStaysStoppedWithAutoPlayOn) {
    sequencer.play();
    settle();
    sequencer.stop();
    spin(50);
    EXPECT_EQ(player.calls, (Calls{"stop"}));
    EXPECT_EQ(player.state, Player::Stopped);
}

// The Playing-to-Stopped notification stands for the old media's stop arriving after the new load.
// It must not trigger an advance.
TEST_F(SequencerTest, LateNotificationFromReplacedMediaStartsNothing) {
    sequencer.play();
    settle();
    // An Open replaced the media: its stop is told after the new load began.
    player.open("/m/b.mp3");
    player.calls.clear();
    spin(20);
    player.raise(Player::Playing, Player::Stopped);
    spin(20);
    EXPECT_TRUE(player.calls.empty());
}

// select(1) with click-to-play off opens nothing. moveDown carries b to index 2, the auto-play-off
// request reaches the sequencer, and with click-to-play on b is opened once. moveUp with
// click-to-play off switches auto-play off again but opens nothing.
TEST_F(SequencerTest, MovesSwitchAutoPlayOffAndPlayTheMovedEntry) {
    sequencer.setClickToPlay(false);
    playlist.select(1);
    sequencer.setClickToPlay(true);
    ASSERT_TRUE(playlist.moveDown());
    EXPECT_FALSE(sequencer.autoPlay());
    EXPECT_EQ(playlist.currentIndex(), 2);
    EXPECT_EQ(playlist.selection(), 2);
    EXPECT_EQ(opens(), (Calls{"open /m/b.mp3"}));

    sequencer.setAutoPlay(true);
    settle();
    sequencer.setClickToPlay(false);
    ASSERT_TRUE(playlist.moveUp());
    EXPECT_FALSE(sequencer.autoPlay());
    EXPECT_EQ(playlist.currentIndex(), 1);
    EXPECT_TRUE(opens().empty());
}

// Each turn opens an entry twice, as in the click-to-play case above. After one failure per entry
// nothing more is scheduled, and a fresh next starts six opens over again.
TEST_F(SequencerTest, AllUnplayableGivesEachEntryOneTurnThenStops) {
    player.unplayable = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};
    playlist.setCurrentIndex(2);
    sequencer.next();
    spin(200);
    EXPECT_EQ(opens(), (Calls{"open /m/a.mp3", "open /m/a.mp3", "open /m/b.mp3", "open /m/b.mp3",
                              "open /m/c.mp3", "open /m/c.mp3"}));
    player.calls.clear();
    spin(200);
    EXPECT_TRUE(player.calls.empty()) << "nothing left scheduled";

    // A command of the user starts the count again.
    sequencer.next();
    spin(200);
    EXPECT_EQ(opens().size(), 6u);
}

// Entries that end without playing are each opened once, and after a lap in which none played, the
// advance stops.
TEST_F(SequencerTest, EntriesThatEndWithoutPlayingGetOneLapThenTheAdvanceRests) {
    sequencer.setClickToPlay(false);
    player.empty = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};
    sequencer.play();
    spin(200);
    EXPECT_EQ(opens(), (Calls{"open /m/a.mp3", "open /m/b.mp3", "open /m/c.mp3"}));
    player.calls.clear();
    spin(200);
    EXPECT_TRUE(player.calls.empty()) << "the advance rests after a lap in which nothing played";
}

// b and c end without playing, but a plays to its end in every lap. That resets the count, so
// three full laps go round.
TEST_F(SequencerTest, MediaThatPlaysToItsEndStartsTheLapCountAgain) {
    sequencer.setClickToPlay(false);
    player.empty = {"/m/b.mp3", "/m/c.mp3"};
    sequencer.play();
    settle();
    for (int lap = 0; lap < 3; ++lap) {
        player.finishMedia();  // a.mp3 played through
        spin(100);
        EXPECT_EQ(opens(), (Calls{"open /m/b.mp3", "open /m/c.mp3", "open /m/a.mp3"})) << "lap " << lap;
        EXPECT_EQ(player.state, Player::Playing);
        player.calls.clear();
    }
}

// The single-shot connection runs stop on the first state change, the reported failure of a,
// before the advance is processed. So b is never opened and a stays current.
TEST_F(SequencerTest, StopCancelsTheAdvancePendingAfterAFailedLoad) {
    sequencer.setClickToPlay(false);
    player.unplayable = {"/m/a.mp3"};
    // The user's Stop arrives after the failure was told, before its advance runs.
    QObject::connect(&player, &Player::playStateChanged, &player, [this] { sequencer.stop(); },
                     Qt::SingleShotConnection);
    sequencer.play();
    spin(200);
    EXPECT_EQ(opens(), (Calls{"open /m/a.mp3"}));
    EXPECT_EQ(playlist.currentIndex(), 0);
}

// Pausing and resuming record only pause and play, and they emit no bar steps. Stop from paused
// emits one bar step and does not advance. A toggle while stopped records nothing.
TEST_F(SequencerTest, PauseAndResumeKeepTheMediaAndRunNoBarSteps) {
    sequencer.setClickToPlay(false);
    int barSteps = 0;
    QObject::connect(&sequencer, &Sequencer::barStepsDue, [&] { ++barSteps; });
    sequencer.play();
    settle();
    barSteps = 0;
    sequencer.togglePause();
    spin(20);
    EXPECT_EQ(player.state, Player::Paused);
    sequencer.togglePause();
    spin(20);
    EXPECT_EQ(player.state, Player::Playing);
    EXPECT_EQ(player.calls, (Calls{"pause", "play"})) << "resumed, not opened again";
    EXPECT_EQ(barSteps, 0) << "pausing and resuming keep Select End";
    sequencer.pause();
    sequencer.stop();
    spin(20);
    EXPECT_EQ(barSteps, 1) << "a stop runs the bar steps";
    EXPECT_TRUE(opens().empty()) << "Stop from paused does not advance";
    player.calls.clear();
    sequencer.togglePause();
    EXPECT_TRUE(player.calls.empty()) << "Pause from stopped does nothing";
}

// One turn of the event loop at a time shows that b and c are each skipped on a separate turn,
// ending with a playing at index 0.
TEST_F(SequencerTest, UnplayableEntriesAreSkippedOnePerTurn) {
    sequencer.setClickToPlay(false);
    player.unplayable = {"/m/b.mp3", "/m/c.mp3"};
    sequencer.play();
    settle();
    player.finishMedia();
    size_t seen = 0;
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
        EXPECT_LE(opens().size(), seen + 1) << "one entry per event-loop turn";
        seen = opens().size();
    }
    EXPECT_EQ(opens(), (Calls{"open /m/b.mp3", "open /m/c.mp3", "open /m/a.mp3"}));
    EXPECT_EQ(player.state, Player::Playing);
    EXPECT_EQ(playlist.currentIndex(), 0);
}

// The order {2, 1, 0} puts a last, and the loaded index follows it to 2 with no player calls. Next
// from 2 then wraps to index 0, which now holds c.
TEST_F(SequencerTest, AReorderKeepsTheLoadedEntryLoadedAndNextGoesOnFromIt) {
    playlist.setCurrentIndex(0);  // a
    sequencer.play();
    settle();
    ASSERT_TRUE(playlist.reorder({2, 1, 0}));  // c b a
    EXPECT_EQ(sequencer.loadedIndex(), 2);
    EXPECT_EQ(sequencer.loadedPath(), "/m/a.mp3");
    EXPECT_EQ(playlist.currentIndex(), 2);
    EXPECT_TRUE(player.calls.empty()) << "a sort neither stops nor restarts playback";
    sequencer.next();
    ASSERT_FALSE(opens().empty());
    EXPECT_EQ(opens().back(), "open /m/c.mp3") << "after the last comes the first";
}
