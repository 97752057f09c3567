// The playlist view keeps the entry that plays in sight: each change of the
// current entry (Next, Previous, AutoPlay's advance) scrolls the view to it,
// and every row keeps one height, whether it is bold with the play mark or not.
#include "core/playlist.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "app/application.h"
#include "ui/command_runner.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

class PlaylistFollowTest : public ::testing::Test {
protected:
    PlaylistFollowTest() {
        StateFiles files(state.path().toStdString() + "/");
        files.writeMarker();
        auto fake = std::make_unique<FakePlayer>();
        player = fake.get();
        program = std::make_unique<Application>(std::move(fake), files);
        window = &program->window();
        program->startUp();
        for (int i = 0; i < 40; ++i) program->playlist().append(QStringLiteral("%1.mp3").arg(i, 2, 10, QLatin1Char('0')).toStdString(), "/m/");
        window->findChild<QCheckBox*>("showPlaylistBox")->setChecked(true);
        window->findChild<QCheckBox*>("clickToPlayBox")->setChecked(false);
        QSignalSpy notified(player, &Player::playStateChanged);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        view = window->findChild<QListView*>("playlistView");
        // The first show plays entry 0; its notification has been handled.
        EXPECT_TRUE(test::waitUntil([&] { return !notified.isEmpty(); }, 5000));
    }
    QRect rowRect(int row) const { return view->visualRect(view->model()->index(row, 0)); }
    bool inSight(int row) const {
        const QRect rect = rowRect(row);
        return rect.isValid() && view->viewport()->rect().contains(rect);
    }
    int lastRowInSight() const { return view->indexAt(QPoint(1, view->viewport()->height() - 2)).row(); }

    QTemporaryDir state;
    FakePlayer* player = nullptr;
    std::unique_ptr<Application> program;
    MainWindow* window = nullptr;
    QListView* view = nullptr;
};

}  // namespace

TEST_F(PlaylistFollowTest, NextPreviousAndTheAdvanceKeepTheCurrentEntryInSight) {
    const int lastShown = lastRowInSight();
    ASSERT_GT(lastShown, 0);
    ASSERT_LT(lastShown, 30) << "the test needs entries below the visible rows";
    // Next past the last visible row, one step at a time.
    while (program->playlist().currentIndex() <= lastShown + 2) {
        program->commands().action(Command::Next)->trigger();
        const int current = program->playlist().currentIndex();
        EXPECT_TRUE(test::waitUntil([&] { return inSight(current); }, 1000)) << "after Next to " << current;
    }
    // The advance at the end of an entry, down to the last and round to the first.
    window->findChild<QCheckBox*>("autoPlayBox")->setChecked(true);
    program->playlist().setCurrentIndex(36);
    program->commands().action(Command::Play)->trigger();
    for (int step = 0; step < 5; ++step) {
        const int before = program->playlist().currentIndex();
        player->finishMedia();
        ASSERT_TRUE(test::waitUntil([&] { return program->playlist().currentIndex() != before; }, 2000));
        const int current = program->playlist().currentIndex();
        EXPECT_TRUE(test::waitUntil([&] { return inSight(current); }, 1000))
            << "after the advance to " << current << ": row at y " << rowRect(current).y() << " height "
            << rowRect(current).height() << ", viewport height " << view->viewport()->height();
    }
    // Previous from the first goes round to the last.
    program->playlist().setCurrentIndex(0);
    program->commands().action(Command::Play)->trigger();
    EXPECT_TRUE(test::waitUntil([&] { return inSight(0); }, 1000));
    program->commands().action(Command::Previous)->trigger();
    EXPECT_EQ(program->playlist().currentIndex(), 39);
    EXPECT_TRUE(test::waitUntil([&] { return inSight(39); }, 1000)) << "after Previous to the last entry";
}

TEST_F(PlaylistFollowTest, EveryRowKeepsOneHeightWhateverItsMark) {
    const int plain = rowRect(1).height();
    ASSERT_GT(plain, 0);
    // Row 0 plays (bold, with the play mark) from the first show; then others.
    for (const int playing : {0, 5, 1}) {
        program->playlist().setCurrentIndex(playing);
        program->commands().action(Command::Play)->trigger();
        EXPECT_TRUE(test::settle()) << "the player's notifications are handled";
        for (int row = 0; row < 12; ++row)
            EXPECT_EQ(rowRect(row).height(), plain) << "row " << row << " while row " << playing << " plays";
        // Each row starts where the one above it ends.
        for (int row = 1; row < 12; ++row) EXPECT_EQ(rowRect(row).top(), rowRect(row - 1).bottom() + 1) << row;
    }
}
