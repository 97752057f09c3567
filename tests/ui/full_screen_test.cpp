// Full screen in the window, on Qt's offscreen platform: only the picture
// shows, at the window's whole size; the table's shortcuts live on the
// window, so they work with the menu bar hidden; the pointer hides after two
// seconds still; leaving gives back the geometry and every control; the
// media interface reads it.
#include "app/application.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/full_screen.h"
#include "ui/main_window.h"
#include "ui/mpris.h"
#include "ui/video_widget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// The names of the window's shown widgets, in their order.
QStringList shownWidgets(const QWidget* window) {
    QStringList names;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && !w->objectName().isEmpty()) names << w->objectName();
    return names;
}

TEST(FullScreenWindow, ShowsOnlyThePictureKeepsTheShortcutsAndGivesTheWindowBack) {
    QTemporaryDir state;
    StateFiles files(state.path().toStdString() + "/");
    files.writeMarker();
    Application app(std::make_unique<FakePlayer>(), files);
    app.startUp();
    MainWindow& window = app.window();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* picture = window.findChild<VideoWidget*>("videoArea");
    ASSERT_TRUE(picture);
    FullScreenView* view = window.fullScreenView();
    ASSERT_TRUE(view);

    for (const bool withPlaylist : {false, true}) {
        SCOPED_TRACE(withPlaylist ? "with the playlist" : "without the playlist");
        window.findChild<QCheckBox*>("showPlaylistBox")->setChecked(withPlaylist);
        ASSERT_TRUE(test::settle());  // the window has taken the layout's size
        const QRect geometry = window.geometry();
        const QRect pictureGeometry = picture->geometry();
        const QStringList shown = shownWidgets(&window);
        ASSERT_TRUE(shown.contains("playButton"));

        app.commands().action(Command::FullScreen)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen(); }));
        EXPECT_TRUE(app.commands().fullScreen());
        EXPECT_TRUE(app.mediaInterface().fullScreen());
        EXPECT_TRUE(app.commands().action(Command::FullScreen)->isChecked());
        EXPECT_TRUE(window.menuBar()->isHidden());
        ASSERT_TRUE(QTest::qWaitFor([&] { return picture->size() == window.size(); }))
            << picture->width() << "x" << picture->height() << " in " << window.width() << "x" << window.height();
        EXPECT_EQ(shownWidgets(&window), (QStringList{"client", "videoArea"}));
        // Every shortcut of the table is the window's own too, so it fires
        // with the menu bar hidden.
        for (const CommandInfo& info : commandTable())
            if (!info.shortcut.isEmpty())
                EXPECT_TRUE(window.actions().contains(app.commands().action(info.command))) << info.caption;

        // The pointer hides after two seconds still, and comes back on motion.
        EXPECT_FALSE(view->pointerHidden());
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->pointerHidden(); }, 3000));
        EXPECT_EQ(window.cursor().shape(), Qt::BlankCursor);
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), picture->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &move);
        EXPECT_FALSE(view->pointerHidden());
        EXPECT_NE(window.cursor().shape(), Qt::BlankCursor);

        // Escape leaves: the same place, size, picture and controls.
        QTest::keyClick(&window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isFullScreen(); }));
        EXPECT_FALSE(app.commands().fullScreen());
        EXPECT_FALSE(app.commands().action(Command::FullScreen)->isChecked());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry() == geometry; }))
            << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
        EXPECT_EQ(picture->geometry(), pictureGeometry);
        EXPECT_EQ(shownWidgets(&window), shown);
        EXPECT_FALSE(window.menuBar()->isHidden());
    }

    // Escape does nothing in the window; the media interface enters and leaves.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreen());
    app.mediaInterface().setFullScreen(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen(); }));
    app.mediaInterface().setFullScreen(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isFullScreen(); }));
}

}  // namespace
