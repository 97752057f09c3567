// What plays now, as the window and the desktop's media interface read it.
#include "app/application.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/now_playing.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

// An Application with no shown window is enough: the model is read straight from the program.
TEST(NowPlayingModel, FollowsTheLoadedMediaAndTellsOnlyRealChanges) {
    QTemporaryDir state;
    StateFiles files(state.path().toStdString() + "/");
    files.writeMarker();
    auto fake = std::make_unique<FakePlayer>();
    FakePlayer* player = fake.get();
    Application program(std::move(fake), files);
    // With click to play off, selecting an entry only selects it, which the select(1) below relies
    // on.
    program.sequencer().setClickToPlay(false);
    program.playlist().append("a.mp3", "/m/");
    program.playlist().append("b.mp3", "/m/");
    NowPlaying& now = program.nowPlaying();
    QSignalSpy changed(&now, &NowPlaying::changed);

    EXPECT_EQ(now.status(), NowPlaying::Status::Stopped);
    EXPECT_TRUE(now.path().empty());
    EXPECT_EQ(now.index(), -1);
    EXPECT_TRUE(now.title().isEmpty());
    // length() is empty until media is loaded; afterwards it is the length the FakePlayer reports.
    EXPECT_FALSE(now.length()) << "no length without media";

    program.commands().run(Command::Play);
    ASSERT_TRUE(test::waitUntil([&] { return changed.count() == 1; }, 2000));
    EXPECT_EQ(now.status(), NowPlaying::Status::Playing);
    EXPECT_EQ(now.path(), "/m/a.mp3");
    EXPECT_EQ(now.index(), 0);
    EXPECT_EQ(now.title(), "a.mp3") << "the file name where there is no title tag";
    EXPECT_EQ(now.length(), 60.0);

    // What changes nothing tells nothing.
    player->raise(Player::Playing, Player::Playing);
    program.commands().setRate(1.0);
    program.playlist().select(1);  // a click without Click to play: a.mp3 still plays
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(now.path(), "/m/a.mp3");

    program.commands().setRate(1.5);
    // A rate change emits at once, so no wait is needed here, unlike the player's state changes.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(now.rate(), 1.5);

    program.commands().run(Command::Pause);
    ASSERT_TRUE(test::waitUntil([&] { return changed.count() == 3; }, 2000));
    EXPECT_EQ(now.status(), NowPlaying::Status::Paused);

    program.commands().run(Command::Stop);
    ASSERT_TRUE(test::waitUntil([&] { return changed.count() == 4; }, 2000));
    EXPECT_EQ(now.status(), NowPlaying::Status::Stopped);
    // Stop changes only the status; the path and index still name the loaded entry.
    EXPECT_EQ(now.path(), "/m/a.mp3") << "stopped media stays loaded";
}
