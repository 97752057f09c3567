// The main window comes back where it was closed, kept on a screen there is.
#include "app/application.h"
#include "lifecycle/settings.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/files.h"
#include "support/message_catcher.h"
#include "support/wait.h"
#include "ui/main_window.h"
#include "ui/placement.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

// Each case places a 640x360 window. A window off its screen is clamped into the screen it
// overlaps most: at 1800 it covers 120 columns of wide and 520 of right, so x becomes 1920. With
// no overlap it goes to the first screen listed: right in the last case, where y is clamped to
// 1024 - 360 = 664.
TEST(KeptWindowPosition, StaysWhereItWasOrComesBackOntoAScreen) {
    struct Case {
        const char* what;
        QPoint wanted;
        QList<QRect> screens;
        QPoint expected;
    };
    const QSize size(640, 360);
    const QRect wide(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);   // a second screen to the right
    const QRect panel(0, 32, 1920, 1048);     // a screen whose top 32 rows a panel takes
    for (const Case& c : {
             Case{"on_the_screen", {300, 200}, {wide}, {300, 200}},
             Case{"touching_the_far_corner", {1280, 720}, {wide}, {1280, 720}},
             Case{"on_the_second_screen", {2200, 500}, {wide, right}, {2200, 500}},
             Case{"second_screen_gone", {2200, 500}, {wide}, {1280, 500}},
             Case{"far_left_and_above", {-5000, -4000}, {wide, right}, {0, 0}},
             Case{"far_right_and_below", {90000, 90000}, {wide}, {1280, 720}},
             Case{"partly_off_the_left_edge", {-100, 300}, {wide}, {0, 300}},
             Case{"partly_off_the_bottom", {300, 1000}, {wide}, {300, 720}},
             Case{"under_the_panel", {300, 10}, {panel}, {300, 32}},
             Case{"mostly_on_the_second_screen", {1800, 100}, {wide, right}, {1920, 100}},
             Case{"mostly_on_the_first_screen", {1500, 100}, {wide, right}, {1280, 100}},
             Case{"off_every_screen_goes_to_the_first", {1000, 5000}, {right, wide}, {1920, 664}},
         }) {
        const QPoint at = keepOnScreens(c.wanted, size, c.screens);
        EXPECT_EQ(at, c.expected) << c.what;
        bool onOne = false;
        // Besides the exact position, the window must lie wholly inside at least one of the
        // screens.
        for (const QRect& screen : c.screens) onOne = onOne || screen.contains(QRect(at, size));
        EXPECT_TRUE(onOne) << c.what;
    }
}

// The 500x300 screen is smaller than the 640x360 window, so any position gives its top-left
// corner; an empty screen list returns the position unchanged.
TEST(KeptWindowPosition, AWindowLargerThanItsScreenGoesToItsTopLeftCorner) {
    const QRect small(100, 50, 500, 300);
    EXPECT_EQ(keepOnScreens({-50, 400}, QSize(640, 360), {small}), QPoint(100, 50));
    EXPECT_EQ(keepOnScreens({120, 60}, QSize(640, 360), {small}), QPoint(100, 50));
    EXPECT_EQ(keepOnScreens({7, 9}, QSize(640, 360), {}), QPoint(7, 9)) << "no screen known: left as it was";
}

namespace {

class WindowPositionTest : public ::testing::Test {
protected:
    WindowPositionTest() { files.writeMarker(); }

    // One run of the program, shown as at a start.
    std::unique_ptr<Application> start() {
        // The spy is made before show(), so a firstShown emitted during show() is not missed; the
        // wait allows up to 5 s.
        auto app = std::make_unique<Application>(std::make_unique<FakePlayer>(), files);
        app->startUp();
        QSignalSpy firstShown(&app->window(), &MainWindow::firstShown);
        app->show();
        EXPECT_TRUE(firstShown.wait(5000));
        return app;
    }
    void close(Application& app) {
        app.window().close();
        // Closing may hide the window asynchronously, so the check polls for up to 2 s.
        EXPECT_TRUE(test::waitUntil([&] { return !app.window().isVisible(); }, 2000));
    }
    // Available geometry leaves out the space that desktop panels take.
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // state is declared before files, so the temporary folder exists when files is built from its
    // path; each test gets a fresh folder.
    QTemporaryDir state;
    StateFiles files{state.path().toStdString() + "/"};
    test::MessageCatcher messages;
};

}  // namespace

TEST_F(WindowPositionTest, TheWindowComesBackWhereItWasClosed) {
    // The offset leaves room for the frame above the client area, so placement code has no reason
    // to move the window.
    const QPoint chosen = screen().topLeft() + QPoint(37, 61);  // room for a title bar above
    {
        auto app = start();
        app->window().setGeometry(QRect(chosen, app->window().size()));  // as a window manager's move does
        // A window manager may apply the move later, so the test waits until the geometry reports
        // it.
        ASSERT_TRUE(test::waitUntil([&] { return app->window().geometry().topLeft() == chosen; }, 2000));
        close(*app);
    }
    EXPECT_EQ(Settings::read(files.folder()).windowPosition, chosen) << "kept in settings.ini";
    auto app = start();
    EXPECT_EQ(app->window().geometry().topLeft(), chosen);
    const QSize kept = app->window().size();
    close(*app);
    // With settings.ini removed, the next start has no kept position, and its size must match the
    // size seen when a position was restored.
    QFile::remove(QString::fromStdString(files.folder()) + "settings.ini");
    app = start();
    EXPECT_FALSE(Settings::read(files.folder()).windowPosition);
    EXPECT_EQ(kept, app->window().size()) << "the size is the same as without a kept position";
}

TEST_F(WindowPositionTest, APositionOffEveryScreenIsBroughtBackOntoTheScreen) {
    // Each far point is written to settings.ini before a start; the frame must then overlap the
    // primary screen and the client area must lie inside it.
    for (const QPoint far : {QPoint(-30000, -30000), QPoint(30000, 200), QPoint(100, 30000)}) {
        Settings settings = Settings::read(files.folder());
        settings.windowPosition = far;
        ASSERT_TRUE(settings.write(files.folder()).ok);
        auto app = start();
        EXPECT_TRUE(screen().intersects(app->window().frameGeometry()))
            << far.x() << "," << far.y() << " shown at " << app->window().pos().x() << ","
            << app->window().pos().y();
        EXPECT_TRUE(screen().contains(app->window().geometry())) << far.x() << "," << far.y();
    }
}

TEST_F(WindowPositionTest, ExitKeepsNoPosition) {
    auto app = start();
    app->window().move(screen().topLeft() + QPoint(50, 60));
    // Destroying the Application without closing the window must leave settings.ini without a
    // position.
    app.reset();  // Exit: the program ends without a close
    EXPECT_FALSE(Settings::read(files.folder()).windowPosition);
}
