// Options > ReplayGain: Off, Track and Album, one checked at a time, handed
// to the player and kept for the next start.
#include "app/application.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "ui/command_runner.h"
#include "ui/main_window.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// Each test gets its own temporary state folder, and start() may be called more than once on it,
// so a later start() reads whatever an earlier Application saved there.
class ReplayGainMenuTest : public ::testing::Test {
protected:
    // The marker is written once per test, before any start(), so every Application built on these
    // files finds it already present.
    ReplayGainMenuTest() { files.writeMarker(); }
    std::unique_ptr<Application> start() {
        auto fake = std::make_unique<FakePlayer>();
        // Points at the FakePlayer just handed to the newest Application, so after a second
        // start() it names the new player and not the earlier one.
        player = fake.get();
        return std::make_unique<Application>(std::move(fake), files);
    }
    // Yields an empty array while settings.ini does not exist yet, so a contains() check just
    // fails instead of needing a separate existence test.
    QByteArray settingsText() const {
        QFile file(state.path() + "/settings.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Matches the menu texts with their mnemonic ampersands, first "&Options" on the menu bar and
    // then "&ReplayGain" inside it; null if either is missing.
    static QMenu* levellingMenu(Application& app) {
        for (QAction* a : app.window().menuBar()->actions())
            if (a->menu() && a->text() == "&Options")
                for (QAction* item : a->menu()->actions())
                    if (item->menu() && item->text() == "&ReplayGain") return item->menu();
        return nullptr;
    }
    // Always in the order Off, Track, Album, so {true, false, false} means only Off is checked.
    static std::vector<bool> checks(Application& app) {
        std::vector<bool> checked;
        for (Command c : {Command::ReplayGainOff, Command::ReplayGainTrack, Command::ReplayGainAlbum})
            checked.push_back(app.commands().action(c)->isChecked());
        return checked;
    }

    QTemporaryDir state;
    StateFiles files{state.path().toStdString() + "/"};
    FakePlayer* player = nullptr;
};

}  // namespace

TEST_F(ReplayGainMenuTest, HoldsOffTrackAndAlbumWithOffCheckedAtFirst) {
    auto app = start();
    QMenu* menu = levellingMenu(*app);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> expected{app->commands().action(Command::ReplayGainOff),
                                   app->commands().action(Command::ReplayGainTrack),
                                   app->commands().action(Command::ReplayGainAlbum)};
    // QList equality checks the order too, and that the submenu holds no other items.
    EXPECT_EQ(menu->actions(), expected);
    EXPECT_EQ(checks(*app), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(player->replayGain, ReplayGainMode::Off);
}

TEST_F(ReplayGainMenuTest, EachItemChecksItselfAloneSetsThePlayerAndIsKeptForTheNextStart) {
    struct Case {
        Command command;
        ReplayGainMode mode;
        const char* line;
        std::vector<bool> checked;
    };
    // Off runs last, after Album has been saved, so its case proves that choosing Off rewrites the
    // setting to "replaygain=off" instead of leaving the default.
    for (const Case& c : {Case{Command::ReplayGainTrack, ReplayGainMode::Track, "replaygain=track\r\n", {false, true, false}},
                          Case{Command::ReplayGainAlbum, ReplayGainMode::Album, "replaygain=album\r\n", {false, false, true}},
                          Case{Command::ReplayGainOff, ReplayGainMode::Off, "replaygain=off\r\n", {true, false, false}}}) {
        {
            // This inner Application is destroyed at the closing brace, before the fresh start
            // below reads the same state folder.
            auto app = start();
            app->commands().action(c.command)->trigger();
            EXPECT_EQ(checks(*app), c.checked) << c.line;
            EXPECT_EQ(player->replayGain, c.mode) << c.line;
            EXPECT_TRUE(settingsText().contains(c.line)) << settingsText().toStdString();
        }
        // For the Track case this new Application, with no trigger, must show {false, true, false}
        // and hand Track to its new FakePlayer.
        auto app = start();
        EXPECT_EQ(checks(*app), c.checked) << "after a fresh start: " << c.line;
        EXPECT_EQ(player->replayGain, c.mode) << "after a fresh start: " << c.line;
    }
}
