// Help > How To Use and the welcome window's Help show something on a
// desktop whose opener fails: here no page is installed beside the tests
// and xdg-open fails, so the program's own help window must show.
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "app/application.h"
#include "ui/command_runner.h"
#include "ui/main_window.h"
#include "ui/welcome_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace tracktide;

namespace {

// Returns the first shown top-level widget named helpWindow, or null when none is shown.
QWidget* visibleHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpWindow" && w->isVisible()) return w;
    return nullptr;
}

// True only when a shown help window's text browser holds the page's heading; waitUntil polls it.
bool helpShown() {
    QWidget* window = visibleHelpWindow();
    auto* page = window ? window->findChild<QTextBrowser*>() : nullptr;
    return page && page->toPlainText().contains("How to use Tracktide");
}

}  // namespace

TEST(HelpCommands, HowToUseAndTheWelcomeWindowsHelpShowThePageWhenNoBrowserCan) {
    QTemporaryDir bin;
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH is restored at the end, so later tests find the usual tools again.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":/bin:/usr/bin");

    QTemporaryDir state;
    StateFiles files(state.path().toStdString() + "/");
    files.writeMarker();
    Application program(std::make_unique<test::FakePlayer>(), files);
    program.startUp();
    program.show();
    program.commands().action(Command::HowToUse)->trigger();
    EXPECT_TRUE(test::waitUntil(helpShown, 5000)) << "How To Use";
    // The help window is closed between the two checks, so the second check can only pass if the
    // welcome window's Help shows it again.
    if (QWidget* help = visibleHelpWindow()) help->close();
    EXPECT_TRUE(test::waitUntil([] { return !helpShown(); }, 2000));

    auto* welcome = new WelcomeWindow();  // deletes itself on closing
    welcome->show();
    welcome->findChild<QPushButton*>("helpButton")->click();
    EXPECT_TRUE(test::waitUntil(helpShown, 5000)) << "the welcome window's Help";
    if (QWidget* help = visibleHelpWindow()) help->close();
    qputenv("PATH", oldPath);
}
