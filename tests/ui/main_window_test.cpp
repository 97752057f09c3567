/*
 * Drives the main window of an Application built over a FakePlayer and checks what reaches the
 * player, as recorded in its calls list and scripted fields. Most tests use MainWindowTest, which
 * starts the program over a temporary state folder, adds a.mp3, b.mp3 and c.mp3 under /m/, shows
 * and activates the window, and waits for the first play notification. It then clears the recorded
 * calls, so each test sees only the calls it causes. Controls are found by object name, and modal
 * questions are reached through QApplication::activeModalWidget and polled with test::waitUntil.
 * Window placement and the start-up settings are checked on their own, without the fixture.
 */
#include "app/application.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/file_windows.h"
#include "ui/main_window.h"
#include "ui/placement.h"
#include "ui/secondary_windows.h"
#include "ui/product.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tracktide;
using tracktide::test::FakePlayer;
using Calls = std::vector<std::string>;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each TEST_F, so every test starts from the same three entries
    // and a cleared call list.
    MainWindowTest() {
        StateFiles files(state.path().toStdString() + "/");
        files.writeMarker();  // not a first run: no welcome window
        auto fake = std::make_unique<FakePlayer>();
        player = fake.get();
        app = std::make_unique<Application>(std::move(fake), files);
        app->startUp();
        window = &app->window();
        // The three entries all lie under /m/, so the player is asked to open paths like
        // "/m/a.mp3".
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) app->playlist().append(name, "/m/");
        // The spy is made before the window shows, so the notification from the first activation
        // cannot be missed.
        QSignalSpy notified(player, &Player::playStateChanged);
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // The first activation plays entry 0; its notification has been handled.
        EXPECT_TRUE(test::waitUntil([&] { return !notified.isEmpty(); }, 5000));
        // Calls from starting up are dropped here, so each test sees only the calls it causes.
        player->calls.clear();
    }
    template <typename W = QWidget>
    W* control(const char* name) {
        auto* w = window->findChild<W*>(QString::fromLatin1(name));
        // A missing control is reported but null is still returned; callers such as the placement
        // loop check for null themselves.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QCheckBox* check(const char* name) { return control<QCheckBox>(name); }
    // The question whether to clear the playlist, once it shows.
    static QMessageBox* clearQuestion() {
        QMessageBox* box = nullptr;
        // This polls for up to 5 seconds and returns null if no modal message box appears.
        test::waitUntil([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }, 5000);
        return box;
    }
    // Answers the question whether to clear the playlist with `answer`.
    void answerClearQuestion(QMessageBox::StandardButton answer) {
        QMessageBox* box = clearQuestion();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Tracktide");
        EXPECT_EQ(box->text(), "Are you sure? This will remove every song from the playlist!");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        // Clicking the chosen button answers the question. The wait then makes sure the box is
        // gone before the test reads the playlist.
        box->button(answer)->click();
        EXPECT_TRUE(test::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    }

    QTemporaryDir state;
    FakePlayer* player = nullptr;
    std::unique_ptr<Application> app;
    MainWindow* window = nullptr;
};

struct Placement {
    const char* name;
    QRect geometry;  // in pixels, relative to the parent
};

}  // namespace

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThem) {
    // Each rectangle is relative to the control's parent. For example, playButton sits at (6, 14)
    // inside controlsFrame, not in the window.
    const Placement placements[] = {
        {"videoArea", {1, 4, 389, 245}}, {"controlsFrame", {396, 4, 157, 57}},    {"playButton", {6, 14, 37, 37}},
        {"nextButton", {114, 14, 37, 37}},    {"progressBar", {470, 64, 129, 17}}, {"progressField", {600, 64, 33, 17}},
        {"selectStartBar", {470, 87, 129, 17}},   {"selectEndField", {600, 112, 33, 17}},    {"speedBar", {470, 136, 129, 17}},
        {"aboutButton", {475, 226, 79, 49}},  {"exitButton", {554, 226, 79, 49}}, {"loopBox", {2, 250, 57, 19}},
        {"autoPlayBox", {64, 250, 65, 19}},      {"showPlaylistBox", {134, 250, 87, 19}},   {"clickToPlayBox", {226, 250, 117, 19}},
        {"playlistView", {0, 18, 343, 95}},        {"removeButton", {348, 18, 53, 25}},  {"moveUpButton", {12, 12, 29, 25}},
        {"moveDownButton", {12, 38, 29, 25}},     {"playlistToolsFrame", {406, 18, 213, 75}},   {"addFilesButton", {156, 14, 51, 55}},
    };
    for (const Placement& p : placements) {
        // A missing control is reported by control(); the rest are still checked.
        if (QWidget* w = control(p.name)) {
            EXPECT_EQ(w->geometry(), p.geometry) << p.name;
        }
    }
    EXPECT_EQ(window->windowTitle(), "Tracktide");
}

TEST(MainWindowAtStart, ControlsStartWithTheirSettings) {
    QTemporaryDir state;
    // No marker is written and startUp() is not called, so the controls are read just as
    // construction leaves them.
    Application fresh(std::make_unique<FakePlayer>(), StateFiles(state.path().toStdString() + "/"));
    const auto check = [&](const char* name) { return fresh.window().findChild<QCheckBox*>(name); };
    const auto control = [&](const char* name) { return fresh.window().findChild<QLineEdit*>(name); };
    EXPECT_FALSE(check("loopBox")->isChecked());
    EXPECT_TRUE(check("autoPlayBox")->isChecked());
    EXPECT_FALSE(check("showPlaylistBox")->isChecked());
    EXPECT_TRUE(check("clickToPlayBox")->isChecked());
    struct Bar {
        const char* name;
        int min, max, small, large, value;
    };
    for (const Bar& b : {Bar{"progressBar", -1, 32767, 5, 20, 0}, Bar{"selectStartBar", -1, 32767, 1, 1, 0},
                         Bar{"selectEndBar", -1, 32767, 1, 1, 0}, Bar{"speedBar", 1, 200, 1, 10, 100}}) {
        auto* bar = fresh.window().findChild<QScrollBar*>(b.name);
        EXPECT_EQ(bar->minimum(), b.min) << b.name;
        EXPECT_EQ(bar->maximum(), b.max) << b.name;
        EXPECT_EQ(bar->singleStep(), b.small) << b.name;
        EXPECT_EQ(bar->pageStep(), b.large) << b.name;
        EXPECT_EQ(bar->value(), b.value) << b.name;
    }
    EXPECT_EQ(control("progressField")->text(), "-1");
    EXPECT_EQ(control("selectStartField")->text(), "0");
    EXPECT_EQ(control("selectEndField")->text(), "0");
    EXPECT_EQ(control("speedField")->text(), "1");
}

TEST_F(MainWindowTest, ShowPlaylistGrowsTheWindowBy115Pixels) {
    QWidget* panel = control("playlistPanel");
    const int compact = window->height();
    // 278 is the compact height; showing the playlist adds 115, for 393, and the panel starts at y
    // 280.
    EXPECT_EQ(window->centralWidget()->height(), 278);
    EXPECT_FALSE(panel->isVisible());

    check("showPlaylistBox")->setChecked(true);
    // The resize can arrive after setChecked returns, so the check waits for the height to change.
    EXPECT_TRUE(test::waitUntil([&] { return window->height() != compact; }, 2000)) << "the window kept its size";
    EXPECT_EQ(window->centralWidget()->height(), 393);
    EXPECT_EQ(window->height() - compact, 115);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->y(), 280);

    check("showPlaylistBox")->setChecked(false);
    EXPECT_TRUE(test::waitUntil([&] { return window->height() == compact; }, 2000));
    EXPECT_EQ(window->height(), compact);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(MainWindowTest, ShowPlaylistWhileMinimizedTakesEffectOnRestore) {
    window->showMinimized();
    ASSERT_TRUE(test::waitUntil([&] { return window->isMinimized(); }, 2000));
    check("showPlaylistBox")->setChecked(true);
    // A minimised window keeps its old height until showNormal() applies the change.
    EXPECT_EQ(window->centralWidget()->height(), 278) << "a minimised window keeps its size";
    window->showNormal();
    EXPECT_TRUE(test::waitUntil([&] { return window->centralWidget()->height() == 393; }, 2000));
    EXPECT_EQ(window->centralWidget()->height(), 393);
}

TEST_F(MainWindowTest, ShortcutsReachTheTransportCommands) {
    check("clickToPlayBox")->setChecked(false);
    // F5 first opens the current entry, a.mp3, and then plays it.
    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_EQ(player->calls, (Calls{"open /m/a.mp3", "play"}));
    player->calls.clear();
    QTest::keyClick(window, Qt::Key_F6);
    EXPECT_EQ(player->calls, (Calls{"stop"}));
    player->calls.clear();
    // Ctrl+N moves to b.mp3 and Ctrl+P back to a.mp3. Only the open calls are compared, so any
    // other calls the moves make do not matter.
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(player->callsStartingWith("open"), (Calls{"open /m/b.mp3"}));
    player->calls.clear();
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(player->callsStartingWith("open"), (Calls{"open /m/a.mp3"}));
}

TEST_F(MainWindowTest, MenuShortcutsWinOverATextFieldsOwnKeys) {
    for (const char* name : {"selectStartField", "selectEndField", "progressField", "speedField"}) {
        auto* field = control<QLineEdit>(name);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus()) << name;
        const QString before = field->text();
        player->scriptedVolume = -1000;
        // In a line edit Ctrl+U would clear the line, but the menu shortcut must win: the volume
        // goes from -1000 to -500 and the text stays as it was.
        QTest::keyClick(field, Qt::Key_U, Qt::ControlModifier);  // a field's "delete line"
        EXPECT_EQ(player->scriptedVolume, -500) << name;
        EXPECT_EQ(field->text(), before) << name;
        // Ctrl+D lowers the volume by the same 500, back to -1000.
        QTest::keyClick(field, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(player->scriptedVolume, -1000) << name;
        QTest::keyClick(field, Qt::Key_F6);
        EXPECT_EQ(player->calls.back(), "stop") << name;
    }
}

TEST_F(MainWindowTest, FileWindowsAreToolWindowsWithAPlace) {
    AddFilesWindow* add = app->windows().addFilesWindow();
    // The Add Files window opens at a fixed place, (180, 93).
    EXPECT_EQ(add->pos(), QPoint(180, 93));
    for (QWidget* w : {static_cast<QWidget*>(add), static_cast<QWidget*>(app->windows().loadWindow()),
                       static_cast<QWidget*>(app->windows().saveWindow())}) {
        // These are tool windows without minimise or maximise buttons.
        EXPECT_TRUE(w->windowFlags() & Qt::Tool) << w->objectName().toStdString();
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    }
    // The Load and Save windows have a place of their own, not the window manager's choice.
    for (QWidget* w : {static_cast<QWidget*>(app->windows().loadWindow()), static_cast<QWidget*>(app->windows().saveWindow())})
        EXPECT_TRUE(w->testAttribute(Qt::WA_Moved)) << w->objectName().toStdString();
}

TEST(WindowPlacement, BesideTheMainWindowAndOnTheScreen) {
    struct Case {
        const char* what;
        QRect outer;
        QRect room;
        QPoint expected;
    };
    const QSize size(240, 300);
    // Right of the frame: 100 + 640 + 8 = 748. Left of it: 600 - 8 - 240 = 352. With no room on
    // either side, x is held at the screen's left edge, 0. Too low: 700 + 27 + 300 = 1027 passes
    // 1024, so y becomes 1024 - 300 = 724.
    for (const Case& c : {Case{"room_on_the_right", {100, 150, 640, 320}, {0, 0, 1280, 1024}, {748, 177}},
                          Case{"no_room_on_the_right", {600, 150, 640, 320}, {0, 0, 1280, 1024}, {352, 177}},
                          Case{"no_room_on_either_side", {20, 150, 640, 320}, {0, 0, 800, 600}, {0, 177}},
                          Case{"too_low", {100, 700, 640, 320}, {0, 0, 1280, 1024}, {748, 724}}}) {
        // top is 27 below the frame's top, so the y is 177 in the first three cases.
        const int top = c.outer.top() + 27;  // below the title bar
        const QPoint at = placeBesideFrame(c.outer, top, size, c.room);
        EXPECT_EQ(at, c.expected) << c.what;
        // Whichever side is chosen, the whole window must lie inside the room.
        EXPECT_TRUE(c.room.contains(QRect(at, size))) << c.what;
    }
}

TEST_F(MainWindowTest, AboutNamesTheVersionAndHomePageAndNoPathOfThisMachine) {
    control<QAbstractButton>("aboutButton")->click();
    QMessageBox* box = nullptr;
    test::waitUntil([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }, 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    // The text is copied before accept() closes the box, so the checks below still have it.
    const QString text = box->text();
    box->accept();
    EXPECT_TRUE(text.contains(QString::fromLatin1(kVersion))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(kHomePage))) << text.toStdString();
    EXPECT_TRUE(QString::fromLatin1(kHomePage).startsWith("https://"));
    // The message must hold no folder of this machine: neither the program's folder nor the home
    // folder.
    EXPECT_FALSE(text.contains(QCoreApplication::applicationDirPath())) << text.toStdString();
    EXPECT_FALSE(text.contains(QDir::homePath())) << text.toStdString();
}

TEST_F(MainWindowTest, ThePlayerMakesFramesAtTheAreasSizeAndNoneWhileMinimised) {
    auto* area = control<QWidget>("videoArea");
    // Frames are sized in device pixels; at a ratio of 2, a 389x245 area asks for 778x490.
    EXPECT_EQ(player->videoSize, area->size() * area->devicePixelRatio());
    EXPECT_TRUE(player->videoShown);
    window->showMinimized();
    // The result of the wait is not checked here; the EXPECT below reports any failure.
    test::waitUntil([&] { return !player->videoShown; }, 2000);
    EXPECT_FALSE(player->videoShown) << "frames made for a minimised window";
    window->showNormal();
    test::waitUntil([&] { return player->videoShown; }, 2000);
    EXPECT_TRUE(player->videoShown);
}

TEST_F(MainWindowTest, TransportButtonsRunTheSameCommands) {
    check("clickToPlayBox")->setChecked(false);
    control<QAbstractButton>("nextButton")->click();
    EXPECT_EQ(player->callsStartingWith("open"), (Calls{"open /m/b.mp3"}));
    player->calls.clear();
    control<QAbstractButton>("stopButton")->click();
    EXPECT_EQ(player->calls, (Calls{"stop"}));
}

TEST_F(MainWindowTest, NewAnsweredNoKeepsThePlaylistAndYesEmptiesIt) {
    // The current entry is set to 2 before clearing. After Yes the playlist is empty, but the
    // current index must still read 2.
    app->playlist().setCurrentIndex(2);
    control<QAbstractButton>("newButton")->click();
    answerClearQuestion(QMessageBox::No);
    EXPECT_EQ(app->playlist().count(), 3);

    // The menu action reaches the same question as the button.
    app->commands().action(Command::New)->trigger();
    answerClearQuestion(QMessageBox::Yes);
    EXPECT_EQ(app->playlist().count(), 0);
    EXPECT_EQ(app->playlist().currentIndex(), 2);
}

TEST_F(MainWindowTest, MediaEndingWhileClearIsAskedAdvancesOutsideTheQuestion) {
    // A question left open too long is closed, so a question that holds the
    // command in a loop of its own fails here instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    });
    // The timer starts before the command, so it can still fire while the command is running.
    giveUp.start(3000);
    // Play opens the first entry, which the ASSERT makes sure of before New is asked.
    app->commands().run(Command::Play);
    ASSERT_EQ(player->opened, "/m/a.mp3");

    app->commands().run(Command::New);
    ASSERT_NE(clearQuestion(), nullptr) << "the command waited for the answer in a loop of its own";
    // With AutoPlay on, the end of a.mp3 moves to b.mp3, entry 1, while the question is still
    // open.
    player->finishMedia();  // the media ends while the question is open
    EXPECT_TRUE(test::waitUntil([&] { return player->opened == "/m/b.mp3"; }, 2000))
        << "AutoPlay moves on while the question waits, as at any other time";
    EXPECT_EQ(app->playlist().currentIndex(), 1);
    EXPECT_EQ(app->playlist().count(), 3) << "nothing is cleared before the answer";

    // The calls are cleared so that only what the answer causes is checked.
    player->calls.clear();
    answerClearQuestion(QMessageBox::Yes);
    EXPECT_EQ(app->playlist().count(), 0);
    EXPECT_TRUE(player->callsStartingWith("open").empty()) << "the answer starts nothing";
}

TEST_F(MainWindowTest, MovesUncheckAutoPlayAndClicksSelect) {
    check("clickToPlayBox")->setChecked(false);
    // Entry 1 (b.mp3) is selected and then moved up to row 0. The move must also switch AutoPlay
    // off, in both the box and the sequencer.
    app->playlist().select(1);
    control<QPushButton>("moveUpButton")->click();
    EXPECT_FALSE(check("autoPlayBox")->isChecked());
    EXPECT_FALSE(app->sequencer().autoPlay());
    EXPECT_EQ(app->playlist().name(0), "b.mp3");
    EXPECT_EQ(app->playlist().currentIndex(), 0);

    // Remove takes the selected entry out and leaves nothing selected (-1).
    control<QPushButton>("removeButton")->click();  // Remove
    EXPECT_EQ(app->playlist().count(), 2);
    EXPECT_EQ(app->playlist().selection(), -1);
}

// A click on a line of the playlist view, as the user makes it.
void clickRow(QListView* view, int row) {
    // The click goes to the viewport at the centre of the row's rectangle, in the viewport's
    // coordinates.
    const QRect line = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, line.center());
}

TEST_F(MainWindowTest, RemoveOnlyEditsTheListWhereverTheHighlightWas) {
    // Click to play on: the clicked entry plays, then Remove must start nothing.
    check("showPlaylistBox")->setChecked(true);
    auto* view = control<QListView>("playlistView");
    // The wait lasts until row 2 has a valid rectangle, that is, until the list is laid out and
    // clickable.
    ASSERT_TRUE(test::waitUntil([&] { return view->isVisible() && view->visualRect(view->model()->index(2, 0)).isValid(); }, 2000));
    // Each round removes one entry, so the list is filled back up to three before the click.
    for (int row : {1, 0, 2}) {
        while (app->playlist().count() < 3) app->playlist().append("x.mp3", "/m/");
        // With Click to play on, the click makes the row current; the ASSERT checks this before
        // Remove.
        clickRow(view, row);
        ASSERT_EQ(app->playlist().currentIndex(), row);
        player->calls.clear();
        control<QPushButton>("removeButton")->click();
        EXPECT_EQ(app->playlist().count(), 2) << row;
        EXPECT_TRUE(player->callsStartingWith("open").empty()) << "row " << row << ": another entry started";
        // Removing the clicked entry must leave the current index as it was, with no highlight and
        // no new open call.
        EXPECT_EQ(app->playlist().currentIndex(), row) << "the current index stays";
        EXPECT_EQ(app->playlist().selection(), -1);
        EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty()) << "no line stays highlighted";
    }
    // Clearing and loading leave no highlight and start nothing either.
    clickRow(view, 1);
    player->calls.clear();
    // After a click on row 1, clearing must also start nothing and leave no highlight.
    app->commands().action(Command::New)->trigger();
    answerClearQuestion(QMessageBox::Yes);
    EXPECT_TRUE(player->calls.empty());
    EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());
}

TEST_F(MainWindowTest, MenusCarryTheirItemsAndEnglishDoesNothing) {
    QStringList menus;
    for (QAction* a : window->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Controls", "&Playlist", "&Video", "&Options", "&Help"}));
    EXPECT_EQ(app->commands().action(Command::Next)->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(app->commands().action(Command::VolumeDown)->shortcut(), QKeySequence("Ctrl+D"));
    EXPECT_TRUE(app->commands().action(Command::Mute)->isCheckable());
    // English is already the language, so triggering it must make no calls and leave the playlist
    // alone.
    app->commands().action(Command::English)->trigger();
    EXPECT_TRUE(player->calls.empty());
    EXPECT_EQ(app->playlist().count(), 3);
}

// What a screen reader says of a control that takes focus: its name and kind.
QString spoken(QWidget* control) {
    // With no accessible interface the entry reads "unnamed " plus the object name, so a mismatch
    // still names the control.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face) return "unnamed " + control->objectName();
    const std::map<QAccessible::Role, QString> kinds = {
        {QAccessible::ScrollBar, " bar"}, {QAccessible::EditableText, " field"}, {QAccessible::CheckBox, " box"},
        {QAccessible::Button, " button"}, {QAccessible::List, " list"}};
    // Only the five roles listed add a kind; any other role adds nothing, so the video area reads
    // just "Video".
    const auto kind = kinds.find(face->role());
    return face->text(QAccessible::Name) + (kind != kinds.end() ? kind->second : QString());
}

// Presses Tab (or Shift+Tab) `count` times from `start`; what got focus, in turn.
QStringList walkFocus(QWidget* start, int count, bool forward = true) {
    // Focus is set first, and each round records the focused widget before pressing Tab. A count
    // of N therefore gives the start and up to N - 1 widgets after it.
    start->setFocus(Qt::OtherFocusReason);
    QStringList met;
    for (int i = 0; i < count; ++i) {
        QWidget* focused = QApplication::focusWidget();
        // If no widget has focus the walk stops early, and the shorter list fails the comparison.
        if (!focused) break;
        met << spoken(focused);
        QTest::keyClick(focused, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }
    return met;
}

TEST_F(MainWindowTest, FocusOrderFollowsTheLayout) {
    // What a keyboard user meets, Tab after Tab, with the playlist shown: the
    // right-hand rows' bars and then their fields, the bottom row's boxes, the
    // transport buttons from the right, Exit, Click to play, the speed row,
    // About, and the playlist panel from its tools to the list.
    const QStringList expected = {
        "Video",         "Progress bar",         "Select Start bar", "Select End bar",    "Progress field",
        "Select Start field", "Select End field", "Loop box",        "Show Playlist box", "AutoPlay box",
        "Previous Track button", "Next Track button", "Stop button", "Play button",       "Exit button",
        "Click to play box", "Speed field",       "Speed bar",        "About button",      "New button",
        "Load button",   "Save button",          "Add Files button", "Move Down button",  "Move Up button",
        "Remove button", "Playlist list"};
    check("showPlaylistBox")->setChecked(true);
    QWidget* video = control("videoArea");
    ASSERT_TRUE(test::waitUntil([&] { return control("playlistView")->isVisible(); }, 2000));
    ASSERT_TRUE(window->isActiveWindow());

    // One entry more than expected shows where Tab goes after the playlist.
    const QStringList forward = walkFocus(video, expected.size() + 1);
    EXPECT_EQ(forward.mid(0, expected.size()), expected);
    EXPECT_EQ(forward.value(expected.size()), "Video") << "after the playlist Tab comes back to the start";

    // The walk starts at the playlist and goes backwards, so reversing its list must give the
    // forward order again.
    QStringList backward = walkFocus(control("playlistView"), expected.size(), false);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, expected) << "Shift+Tab walks the same way back";

    // A hidden playlist panel takes no focus: About leads back to the start.
    check("showPlaylistBox")->setChecked(false);
    ASSERT_TRUE(test::waitUntil([&] { return !control("playlistView")->isVisible(); }, 2000));
    // The hidden panel is skipped, so Tab after About goes straight back to Video.
    EXPECT_EQ(walkFocus(control("aboutButton"), 2), (QStringList{"About button", "Video"}));
}

TEST_F(MainWindowTest, VolumeShortcutsAndMuteReachThePlayer) {
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
    // Ctrl+D lowers the volume by 500, from -90 to -590; Ctrl+U raises it back to -90.
    EXPECT_EQ(player->scriptedVolume, -590);
    QTest::keyClick(window, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(player->scriptedVolume, -90);
    QTest::keyClick(window, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(player->scriptedVolume, -90) << "louder than the loudest is refused";

    QAction* mute = app->commands().action(Command::Mute);
    mute->trigger();
    EXPECT_TRUE(mute->isChecked());
    EXPECT_EQ(player->scriptedMute, true);
    mute->trigger();
    EXPECT_FALSE(mute->isChecked());
    EXPECT_EQ(player->scriptedMute, false);
}

TEST_F(MainWindowTest, SpeedPresetsSetTheRateOnly) {
    app->commands().action(Command::SpeedFast)->trigger();
    // The presets change only the player's rate, 2.0 and then 0.5; the speed bar stays at 100 and
    // its field at "1".
    EXPECT_EQ(player->rate, 2.0);
    app->commands().action(Command::SpeedSlow)->trigger();
    EXPECT_EQ(player->rate, 0.5);
    EXPECT_EQ(control<QScrollBar>("speedBar")->value(), 100);
    EXPECT_EQ(control<QLineEdit>("speedField")->text(), "1");
}

TEST_F(MainWindowTest, CloseDuringTheSelectionEndsPendingEventsWaitsForIt) {
    // A zero-delay single shot queues the close on the event loop, so the close is already pending
    // when setValue runs the handler.
    QTimer::singleShot(0, window, [this] { window->close(); });
    control<QScrollBar>("selectEndBar")->setValue(30);
    EXPECT_TRUE(window->isVisible()) << "the close waits for the handler";
    EXPECT_EQ(player->count("close"), 0);
    test::waitUntil([&] { return !window->isVisible(); }, 2000);
    EXPECT_FALSE(window->isVisible());
    const auto& calls = player->calls;
    const auto closed = std::find(calls.begin(), calls.end(), "close");
    // The reverse search finds the last "setSelectionEnd 30", and base() - 1 turns it into a
    // forward index. For example, with that call at 4 and "close" at 6, 5 - 1 = 4 is less than 6.
    const auto lastEnd = std::find(calls.rbegin(), calls.rend(), "setSelectionEnd 30");
    ASSERT_NE(closed, calls.end());
    ASSERT_NE(lastEnd, calls.rend());
    EXPECT_LT(std::distance(calls.begin(), lastEnd.base()) - 1, std::distance(calls.begin(), closed))
        << "the player closes after the handler's last write";
}
