// The help page reaches the user even on a desktop without a browser: when
// xdg-open is missing or fails, or the page is not installed, it shows in
// the program's own help window.
#include "support/wait.h"
#include "ui/help.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <optional>

using namespace tracktide;

namespace {

// A PATH holding only a stand-in xdg-open that notes its argument and ends
// with the given status (or no xdg-open at all), for the test's length.
class StandInOpener {
public:
    // The old PATH is read in the initializer, before the body changes it, so the destructor can
    // put it back. dir_ is declared first, so the temporary folder already exists when the body
    // writes into it.
    explicit StandInOpener(std::optional<int> status) : oldPath_(qgetenv("PATH")) {
        if (status) {
            QFile script(dir_.filePath("xdg-open"));
            script.open(QIODevice::WriteOnly);
            // The script writes its first argument into the file noted() names and then ends with
            // the case's status. For example, status 3 gives "exit 3". The single quotes around %1
            // keep a folder path that holds spaces as one word.
            script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n")
                             .arg(noted(), QString::number(*status))
                             .toUtf8());
            script.close();
            // Without the owner's execute bit the script could not be run from PATH.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The temporary folder comes first, so its xdg-open is found before any installed one;
        // /bin and /usr/bin stay reachable after it.
        qputenv("PATH", QFile::encodeName(dir_.path()) + ":/bin:/usr/bin");
        // With no status the folder stays empty, so a PATH of that folder alone leaves no xdg-open
        // to find anywhere.
        if (!status) qputenv("PATH", QFile::encodeName(dir_.path()));
    }
    // PATH is put back whenever the object goes out of scope, including when an ASSERT leaves the
    // test early.
    ~StandInOpener() { qputenv("PATH", oldPath_); }
    QString noted() const { return dir_.filePath("noted"); }
    QString argument() const {
        QFile f(noted());
        // A file that is missing or unreadable gives an empty string, which the waits read as
        // "xdg-open has not run yet". trimmed() drops the newline that echo adds.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

// Only a visible window named "helpWindow" counts, so a closed window that has not yet been
// deleted reads as none.
QWidget* helpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpWindow" && w->isVisible()) return w;
    return nullptr;
}

// The page counts as shown only when its text holds both phrases, so an empty or different
// document in the window does not pass.
bool helpWindowShowsThePage() {
    QWidget* window = helpWindow();
    auto* page = window ? window->findChild<QTextBrowser*>("helpPage") : nullptr;
    return page && page->toPlainText().contains("How to use Tracktide") &&
           page->toPlainText().contains("Playing");
}

// close() may not hide the window at once, so the wait lets the next case start with no help
// window visible. It gives up after 2000 ms without failing.
void closeHelpWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpWindow") w->close();
    test::waitUntil([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "helpWindow" && w->isVisible()) return false;
        return true;
    }, 2000);
}

// The test takes an application object with no QProcess children as meaning the opener's process
// has ended and been removed.
bool openersDone() { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }

// TRACKTIDE_SOURCE_DIR is defined by the build, so the help page is read from data/ in the source
// tree.
const QString kInstalledPage = QStringLiteral(TRACKTIDE_SOURCE_DIR "/data/tracktide-help.html");

}  // namespace

TEST(Help, AFailingOrMissingOpenerShowsThePageInTheProgramsOwnWindow) {
    struct Case {
        const char* what;
        std::optional<int> status;  // of xdg-open; none: not installed
        bool ownWindow;
    };
    // Statuses 3 and 4 both lead to the program's own window. Status 0 means xdg-open took the
    // page, so no help window may appear.
    const Case cases[] = {{"no_handler_for_the_type", 3, true},
                          {"the_browser_failed", 4, true},
                          {"a_browser_took_it", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInOpener opener(c.status);
        showHelp(kInstalledPage);
        // Both conditions must hold: the URL has been noted and the process object is gone. Only
        // then is the window checked, in either direction.
        ASSERT_TRUE(test::waitUntil([&] { return !opener.argument().isEmpty() && openersDone(); }, 5000));
        EXPECT_EQ(opener.argument(), QUrl::fromLocalFile(kInstalledPage).toString()) << "xdg-open gets the page's URL";
        if (c.ownWindow)
            EXPECT_TRUE(test::waitUntil(helpWindowShowsThePage, 3000));
        else
            EXPECT_EQ(helpWindow(), nullptr);
        closeHelpWindows();
    }
}

TEST(Help, NoOpenerAtAllShowsThePageInTheProgramsOwnWindow) {
    // Nothing runs here, so there is no argument to check, only the window.
    StandInOpener none(std::nullopt);
    showHelp(kInstalledPage);
    EXPECT_TRUE(test::waitUntil(helpWindowShowsThePage, 3000));
    closeHelpWindows();
}

TEST(Help, ShownAgainTheHelpWindowIsTheSameOne) {
    // Two calls return the same pointer, so the help window is kept and shown again rather than
    // made anew.
    QWidget* first = showHelpWindow();
    QWidget* second = showHelpWindow();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(helpWindowShowsThePage());
    EXPECT_FALSE(first->testAttribute(Qt::WA_QuitOnClose)) << "it must not keep the program running";
    closeHelpWindows();
}
