// Every menu, submenu and item of the main window can be reached with the
// keyboard alone: each carries an underlined letter that no other item of
// the same menu uses, and the texts read as they always did.
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "app/application.h"
#include "ui/command_runner.h"
#include "ui/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// The items of a menu bar or menu, separators left out.
QList<QAction*> items(const QWidget* menu) {
    // Only visible actions count, so an item hidden for the moment neither needs a letter nor
    // blocks one from another item of its menu.
    QList<QAction*> out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible()) out << a;
    return out;
}

// Each menu's path ("Options > Volume") with the texts of its items, & marks and all.
void collect(const QWidget* menu, const QString& path, std::map<QString, QStringList>& out) {
    for (QAction* a : items(menu)) {
        // Texts keep their & so the letter checks can read the underline; an item that opens a
        // submenu is listed in its parent menu as well.
        out[path] << a->text();
        // A submenu is keyed by its parent's path plus its own text with & removed: "&Options" on
        // the bar becomes "Options" and its "&Volume" becomes "Options > Volume", while the bar
        // itself is keyed by the empty string.
        if (a->menu()) collect(a->menu(), (path.isEmpty() ? "" : path + " > ") + QString(a->text()).remove('&'), out);
    }
}

// Builds the whole program over a fake player and records the menu tree once, in English, before
// any test changes the language; each test gets a fresh temporary state directory.
class MenuKeysTest : public ::testing::Test {
protected:
    MenuKeysTest() {
        StateFiles files(state.path().toStdString() + "/");
        files.writeMarker();
        program = std::make_unique<Application>(std::make_unique<FakePlayer>(), files);
        collect(program->window().menuBar(), "", menus);
    }
    QTemporaryDir state;
    std::unique_ptr<Application> program;
    std::map<QString, QStringList> menus;
};

}  // namespace

// Each item of each menu has an underlined letter that no other item of that menu uses.
void expectLettersOfTheirOwn(const std::map<QString, QStringList>& menus, const char* language) {
    // The floor stops a collect that found nothing, or only the bar, from passing just because
    // there was nothing to compare.
    ASSERT_GE(menus.size(), 8u) << "the menu bar, four menus and three submenus";
    for (const auto& [menu, texts] : menus) {
        // Letters are compared within one menu only, so the same letter in two different menus is
        // allowed.
        std::map<QKeySequence, QString> taken;
        for (const QString& text : texts) {
            // QKeySequence::mnemonic gives Alt plus the letter after a single &, and an empty
            // sequence when the text has none, so "E&xit" yields Alt+X.
            const QKeySequence key = QKeySequence::mnemonic(text);
            EXPECT_FALSE(key.isEmpty()) << "\"" << text.toStdString() << "\" in \"" << menu.toStdString()
                                        << "\" has no underlined letter in " << language;
            if (key.isEmpty()) continue;
            // emplace keeps the first holder of a key and, on a clash, returns that entry, so the
            // message can name both texts.
            const auto [other, fresh] = taken.emplace(key, text);
            EXPECT_TRUE(fresh) << "\"" << text.toStdString() << "\" and \"" << other->second.toStdString()
                               << "\" in \"" << menu.toStdString() << "\" share " << key.toString().toStdString()
                               << " in " << language;
        }
    }
}

// English is the language the fixture recorded its menus in.
TEST_F(MenuKeysTest, EveryItemHasAnUnderlinedLetterOfItsOwnInItsMenu) { expectLettersOfTheirOwn(menus, "en"); }

TEST_F(MenuKeysTest, EveryItemHasAnUnderlinedLetterOfItsOwnInEachLanguage) {
    for (const auto& [language, command] :
         {std::pair{"de", Command::German}, std::pair{"fr", Command::French}, std::pair{"es", Command::Spanish}}) {
        // The language commands run in turn without going back to English, and each result is
        // compared with the English tree recorded by the fixture.
        program->commands().run(command);
        std::map<QString, QStringList> translated;
        collect(program->window().menuBar(), "", translated);
        // If switching changed no text, the next check would only repeat the English one, so an
        // unchanged tree stops the test.
        ASSERT_NE(translated, menus) << language;
        expectLettersOfTheirOwn(translated, language);
    }
}

TEST_F(MenuKeysTest, TheUnderlinesLeaveTheTextsAsTheyRead) {
    // std::map orders its keys, so the order of the entries here is free, but the order of the
    // texts within each menu is checked.
    const std::map<QString, QStringList> expected = {
        {"", {"File", "Controls", "Playlist", "Video", "Options", "Help"}},
        {"Video > Subtitles", {"Off", "Open Subtitles..."}},
        {"Video > Audio Track", {"No Audio Tracks"}},
        {"File", {"New", "Load", "Save", "Add Files", "Exit"}},
        {"Controls",
         {"Play", "Pause", "Stop", "Next Track", "Previous Track", "Seek Back 5 s", "Seek Forward 5 s"}},
        {"Options", {"Volume", "Speed", "Show Titles", "Shuffle", "ReplayGain", "Notifications", "Language"}},
        {"Options > ReplayGain", {"Off", "Track", "Album"}},
        {"Options > Volume", {"Up", "Down", "Mute"}},
        {"Options > Speed", {"Fast", "Normal", "Slow"}},
        {"Options > Language", {"English", "Deutsch", "Français", "Español"}},
        {"Help", {"How To Use", "About"}},
        {"Video", {"Full Screen", "Subtitles", "Audio Track"}},
        {"Playlist", {"Jump to Entry...", "Sort", "Remove Duplicates", "Remove Missing Files", "Undo", "Redo"}},
        {"Playlist > Sort",
         {"By File Name", "By Full Path", "By Title", "By Artist, Album and Track", "Reverse Order"}},
    };
    std::map<QString, QStringList> shown;
    for (const auto& [menu, texts] : menus)
        for (const QString& text : texts) shown[menu] << QString(text).remove('&');
    EXPECT_EQ(shown, expected);
}
