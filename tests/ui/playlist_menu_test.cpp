// The Playlist menu as the program builds it: jump, sort, tidy, undo, redo.
#include "app/application.h"
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "core/playlist_history.h"
#include "lifecycle/state_files.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "support/message_catcher.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/jump_window.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// Fixture that runs a whole Application over a FakePlayer, with HOME and XDG_CONFIG_HOME pointed
// into a temporary folder. It shows the main window, makes it active and fills the playlist with
// three entries, so each test starts from the same rows 0 to 2.
class PlaylistMenuTest : public ::testing::Test {
protected:
    // The environment is changed before StateFiles::defaultFolder() is called, so whatever that
    // folder is derived from is read with the temporary HOME already in place.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
        // Ownership of the player moves into the Application; the raw pointer kept here stays
        // usable only while app lives.
        auto fake = std::make_unique<FakePlayer>();
        player = fake.get();
        app = std::make_unique<Application>(std::move(fake), StateFiles(StateFiles::defaultFolder()));
        app->startUp();
        // The spy is attached before show(), so a firstShown emitted during show() is not missed;
        // wait() then gives it up to five seconds.
        QSignalSpy firstShown(&app->window(), &MainWindow::firstShown);
        app->window().show();
        ASSERT_TRUE(firstShown.wait(5000));
        // Simulated key clicks such as Ctrl+J and Ctrl+Z reach the window's shortcuts only while
        // it is the active window.
        QApplication::setActiveWindow(&app->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
        // The leading numbers let the sort test check that "2 ..." comes before "10 ...", with the
        // entries in rows 0, 1 and 2 in this order.
        for (const char* path : {"/m/Beyonce - Halo.mp3", "/m/10 Sigur Ros - Glosoli.ogg", "/m/2 Sigur Ros - Hoppipolla.ogg"})
            ASSERT_TRUE(appendEntryFromPath(path, app->playlist()));
        // Drops the calls made while starting up and appending, so each test sees only the player
        // calls it causes.
        player->calls.clear();
    }
    // Finds the top-level menu by its exact text, mnemonic ampersand included; returns nullptr if
    // no such menu exists.
    QMenu* playlistMenu() const {
        for (QAction* top : app->window().menuBar()->actions())
            if (top->text() == "&Playlist") return top->menu();
        return nullptr;
    }

    // Declared before app, so it is destroyed after app; anything the program writes while
    // shutting down still finds the folder.
    QTemporaryDir home;
    // Non-owning; points at the player that app owns.
    FakePlayer* player = nullptr;
    std::unique_ptr<Application> app;
    // Gathers the texts of messages the program shows; the Remove Missing test reads them through
    // texts.
    test::MessageCatcher messages;
};

// Flattens a menu depth-first and skips separators: each item is added before the items of its own
// submenu, so "Sort" comes right before "By File Name".
void collect(const QMenu* menu, QList<QAction*>& into) {
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        into << item;
        if (item->menu()) collect(item->menu(), into);
    }
}

}  // namespace

TEST_F(PlaylistMenuTest, EveryItemHasAMnemonicAndANameAndTheOtherMenusStay) {
    QStringList menus;
    for (QAction* top : app->window().menuBar()->actions()) menus << top->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Controls", "&Playlist", "&Video", "&Options", "&Help"}));
    QMenu* menu = playlistMenu();
    ASSERT_NE(menu, nullptr);
    QList<QAction*> items;
    collect(menu, items);
    QStringList names;
    for (QAction* item : items) {
        // Every item, submenu items included, must carry a mnemonic; the failure message names the
        // item.
        EXPECT_TRUE(item->text().contains('&')) << item->text().toStdString();
        // Strips every '&' from a copy, so the names compare without their mnemonics.
        names << QString(item->text()).remove('&');
    }
    EXPECT_EQ(names, (QStringList{"Jump to Entry...", "Sort", "By File Name", "By Full Path", "By Title",
                                  "By Artist, Album and Track", "Reverse Order", "Remove Duplicates",
                                  "Remove Missing Files", "Undo", "Redo"}));
    // The shortcuts are read from the command runner's actions, the same ones the menu items are
    // expected to use.
    const CommandRunner& commands = app->commands();
    EXPECT_EQ(commands.action(Command::JumpToEntry)->shortcut(), QKeySequence("Ctrl+J"));
    EXPECT_EQ(commands.action(Command::Undo)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(commands.action(Command::Redo)->shortcut(), QKeySequence("Ctrl+Shift+Z"));
}

TEST_F(PlaylistMenuTest, CtrlJNarrowsAsWordsAreTypedAndEnterPlaysTheChosenEntry) {
    QTest::keyClick(&app->window(), Qt::Key_J, Qt::ControlModifier);
    JumpWindow* jump = app->window().findChild<JumpWindow*>("jumpWindow");
    ASSERT_NE(jump, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return jump->isVisible(); }, 2000));
    // Before anything is typed, all three entries are listed.
    EXPECT_EQ(jump->rows().size(), 3u);
    QTest::keyClicks(jump->field(), "sigur");
    // Lower-case "sigur" matches "Sigur" in rows 1 and 2, so matching ignores case.
    EXPECT_EQ(jump->rows(), (std::vector<int>{1, 2}));
    // The field now reads "sigur hopp"; each word must match, which leaves only row 2.
    QTest::keyClicks(jump->field(), " hopp");
    EXPECT_EQ(jump->rows(), std::vector<int>{2});
    jump->field()->clear();
    // "ROS" matches rows 1 and 2; Down moves the choice from the first match to the second, and
    // Return plays row 2.
    QTest::keyClicks(jump->field(), "ROS");
    QTest::keyClick(jump->field(), Qt::Key_Down);
    QTest::keyClick(jump->field(), Qt::Key_Return);
    EXPECT_EQ(app->playlist().currentIndex(), 2);
    EXPECT_EQ(player->opened, "/m/2 Sigur Ros - Hoppipolla.ogg");
    EXPECT_GE(player->count("play"), 1);
    // The window is polled for up to two seconds until it no longer exists as a child of the main
    // window.
    EXPECT_TRUE(test::waitUntil([&] { return !app->window().findChild<JumpWindow*>("jumpWindow"); }, 2000));
}

TEST_F(PlaylistMenuTest, EscapeClosesTheJumpWindowAndPlaysNothing) {
    // Opens the jump window through the command runner instead of a key press.
    app->commands().run(Command::JumpToEntry);
    JumpWindow* jump = app->window().findChild<JumpWindow*>("jumpWindow");
    ASSERT_NE(jump, nullptr);
    QTest::keyClick(jump->field(), Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return !app->window().findChild<JumpWindow*>("jumpWindow"); }, 2000));
    // No "open" call means that Escape did not load any entry.
    EXPECT_TRUE(player->callsStartingWith("open").empty());
}

TEST_F(PlaylistMenuTest, UndoAfterClearBringsEveryEntryBackWithoutTouchingPlayback) {
    Playlist& playlist = app->playlist();
    // Row 1 is both selected and current and is playing, so the undo below must restore the
    // selection and the current index, not just the rows.
    playlist.select(1);
    playlist.setCurrentIndex(1);
    app->commands().run(Command::Play);
    // Calls made from here on come only from clear() and the undo, so the check below covers both.
    player->calls.clear();
    playlist.clear();
    ASSERT_EQ(playlist.count(), 0);
    EXPECT_TRUE(app->commands().action(Command::Undo)->isEnabled());
    // Makes the window active again so that the Ctrl+Z click reaches its shortcut.
    QApplication::setActiveWindow(&app->window());
    QTest::keyClick(&app->window(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(playlist.count(), 3);
    EXPECT_EQ(playlist.fullPath(0), "/m/Beyonce - Halo.mp3");
    EXPECT_EQ(playlist.selection(), 1);
    EXPECT_EQ(playlist.currentIndex(), 1);
    EXPECT_TRUE(player->calls.empty()) << "no stop, no open, no play";
    // Ctrl+Shift+Z redoes the clear.
    QTest::keyClick(&app->window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(playlist.count(), 0);
}

TEST_F(PlaylistMenuTest, SortFromTheMenuKeepsThePlayingEntryAndUndoPutsTheOrderBack) {
    Playlist& playlist = app->playlist();
    playlist.setCurrentIndex(0);
    app->commands().run(Command::Play);
    // The expected order puts "2 ..." before "10 ..." and "Beyonce ..." after both, so the playing
    // entry moves from row 0 to row 2.
    app->commands().run(Command::SortByFileName);
    EXPECT_EQ(playlist.fullPath(0), "/m/2 Sigur Ros - Hoppipolla.ogg");
    EXPECT_EQ(playlist.fullPath(1), "/m/10 Sigur Ros - Glosoli.ogg");
    // The current index follows the playing entry to its new row rather than staying at 0.
    EXPECT_EQ(playlist.fullPath(playlist.currentIndex()), "/m/Beyonce - Halo.mp3");
    // The sequencer still has the same file loaded, so the sort did not reload it.
    EXPECT_EQ(app->sequencer().loadedPath(), "/m/Beyonce - Halo.mp3");
    // Undo brings back the order from before the sort and moves the current index back to 0 with
    // its entry.
    app->commands().run(Command::Undo);
    EXPECT_EQ(playlist.fullPath(0), "/m/Beyonce - Halo.mp3");
    EXPECT_EQ(playlist.currentIndex(), 0);
}

TEST_F(PlaylistMenuTest, RemoveMissingFilesSaysHowManyItRemoved) {
    app->commands().run(Command::RemoveMissing);
    // The result comes as a message that may appear later, so the test polls for up to five
    // seconds; none of the three /m paths is expected to exist on the test machine, so all three
    // are removed.
    ASSERT_TRUE(test::waitUntil([&] { return !messages.texts.empty(); }, 5000));
    EXPECT_TRUE(messages.texts.back().contains("Removed 3")) << messages.texts.back().toStdString();
    EXPECT_EQ(app->playlist().count(), 0);
}
