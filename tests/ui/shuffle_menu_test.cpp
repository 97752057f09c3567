// Options > Shuffle and the media interface's Shuffle: both set the
// sequencer's Shuffle, each shows what the other set, and the choice is kept.
#include "app/application.h"
#include "lifecycle/state_files.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "ui/command_runner.h"
#include "ui/main_window.h"
#include "ui/mpris.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// Each test gets a temporary state folder, and every start() builds a new Application over it, so
// later starts read what earlier ones saved.
class ShuffleMenuTest : public ::testing::Test {
protected:
    ShuffleMenuTest() { files.writeMarker(); }
    std::unique_ptr<Application> start() { return std::make_unique<Application>(std::make_unique<FakePlayer>(), files); }
    QByteArray settingsText() const {
        QFile file(state.path() + "/settings.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Matches "&Options" with its mnemonic ampersand; null if the menu bar has no such submenu.
    static QMenu* optionsMenu(Application& app) {
        for (QAction* a : app.window().menuBar()->actions())
            if (a->menu() && a->text() == "&Options") return a->menu();
        return nullptr;
    }

    QTemporaryDir state;
    StateFiles files{state.path().toStdString() + "/"};
};

}  // namespace

TEST_F(ShuffleMenuTest, IsACheckableItemOfTheOptionsMenuWithItsName) {
    auto app = start();
    QMenu* options = optionsMenu(*app);
    ASSERT_NE(options, nullptr);
    QAction* shuffle = app->commands().action(Command::Shuffle);
    ASSERT_TRUE(options->actions().contains(shuffle));
    EXPECT_TRUE(shuffle->isCheckable());
    EXPECT_FALSE(shuffle->isChecked()) << "off at first";
    EXPECT_FALSE(app->sequencer().shuffle());
    // mnemonic() turns the letter marked with '&' in the text into its Alt shortcut, so the text
    // must mark H.
    EXPECT_EQ(QKeySequence::mnemonic(shuffle->text()), QKeySequence(Qt::ALT | Qt::Key_H));
    // Accessible names carry no ampersands, so the item must be found as plain "Shuffle" among the
    // menu's children.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(options);
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i) names << menu->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(names.contains("Shuffle")) << names.join(", ").toStdString();
}

// Three starts over one state folder: the first turns Shuffle on and saves "shuffle=1", the second
// finds it checked and turns it off, saving "shuffle=0", and the third starts unchecked.
TEST_F(ShuffleMenuTest, TheMenuItemTogglesShuffleAndAFreshStartKeepsIt) {
    {
        auto app = start();
        app->commands().action(Command::Shuffle)->trigger();
        EXPECT_TRUE(app->sequencer().shuffle());
        EXPECT_TRUE(settingsText().contains("shuffle=1\r\n")) << settingsText().toStdString();
    }
    {
        auto app = start();
        EXPECT_TRUE(app->commands().action(Command::Shuffle)->isChecked());
        EXPECT_TRUE(app->sequencer().shuffle());
        app->commands().action(Command::Shuffle)->trigger();
        EXPECT_FALSE(app->sequencer().shuffle());
        EXPECT_TRUE(settingsText().contains("shuffle=0\r\n"));
    }
    auto app = start();
    EXPECT_FALSE(app->commands().action(Command::Shuffle)->isChecked());
    EXPECT_FALSE(app->sequencer().shuffle());
}

TEST_F(ShuffleMenuTest, TheMediaInterfaceReadsAndSetsItAsTheMenuDoes) {
    auto app = start();
    // The adaptor is searched among the children of the media interface object.
    auto* control = app->mediaInterface().findChild<MprisPlayerAdaptor*>();
    ASSERT_NE(control, nullptr);
    QAction* menuItem = app->commands().action(Command::Shuffle);
    // On, off, then on again tests both directions and a change back, and it ends on, so the
    // trigger below turns it off.
    for (bool on : {true, false, true}) {
        control->setShuffle(on);
        EXPECT_EQ(app->sequencer().shuffle(), on);
        EXPECT_EQ(menuItem->isChecked(), on) << "the menu shows it";
        EXPECT_TRUE(settingsText().contains(on ? "shuffle=1\r\n" : "shuffle=0\r\n")) << "and it is kept";
        EXPECT_EQ(control->shuffle(), on);
    }
    // Triggering a checkable action flips its checked state, here from true to false.
    menuItem->trigger();
    EXPECT_FALSE(control->shuffle()) << "the interface reads what the menu set";
}
