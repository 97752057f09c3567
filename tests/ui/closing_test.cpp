// What reaches the program between its main window's close and its end: a
// second start's hand-off that was still being read, or the desktop's media
// interface. Showing the window again would call off the end the close asked
// for, and the program would play on.
#include "support/files.h"
#include "support/program_run.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/media_opener.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace tracktide;
using tracktide::test::ProgramRun;

namespace {

class ClosingTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
        test::writeBytes(media(), "not really sound, but a file with a media name");
    }
    std::string media() const { return (home.path() + "/late.mp3").toStdString(); }
    static bool anyWindowShown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) return true;
        return false;
    }

    QTemporaryDir home;
};

struct LateRequest {
    const char* name;
    std::function<void(CommandRunner&, const std::string& media)> send;
};

}  // namespace

TEST_F(ClosingTest, RequestsAfterTheCloseNeitherShowTheWindowNorOpenMedia) {
    const LateRequest requests[] = {
        {"a raise", [](CommandRunner& c, const std::string&) { c.raiseWindow(); }},
        {"an open that plays", [](CommandRunner& c, const std::string& m) { c.openPaths({m}, "/", true); }},
        {"an open and a raise, as a hand-off ends",
         [](CommandRunner& c, const std::string& m) {
             c.openPaths({m}, "/", true);
             c.raiseWindow();
         }},
    };
    for (const LateRequest& request : requests) {
        SCOPED_TRACE(request.name);
        ProgramRun run;
        run.close();
        ASSERT_FALSE(anyWindowShown());
        const auto entries = run.app->playlist().count();
        const auto opens = run.opens().size();
        QSignalSpy opened(&run.app->opener(), &MediaOpener::opened);

        request.send(run.app->commands(), media());
        // An open that went ahead would be read on a worker and come back
        // within this wait; one that is ignored never does.
        EXPECT_FALSE(opened.wait(2000)) << "the late open was applied";
        EXPECT_FALSE(run.window->isVisible()) << "the closed main window shows again";
        EXPECT_FALSE(anyWindowShown());
        EXPECT_EQ(run.app->playlist().count(), entries);
        EXPECT_EQ(run.opens().size(), opens) << "the player opened media after the close";
    }
}
