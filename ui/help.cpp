#include "help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tracktide {

namespace {

const QString kWindowName = QStringLiteral("helpWindow");
// The copy built into the program, for when the page is not installed.
const QString kBuiltInPage = QStringLiteral("qrc:/help/tracktide-help.html");

}  // namespace

QString helpPagePath() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {dir + "/../share/tracktide/tracktide-help.html",
                                     dir + "/data/tracktide-help.html"}) {
        if (QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

QWidget* showHelpWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != kWindowName) continue;
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(kWindowName);
    window->setWindowTitle(QStringLiteral("How to use Tracktide"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window still ends the program
    auto* page = new QTextBrowser(window);
    page->setObjectName("helpPage");
    page->setAccessibleName(window->windowTitle());
    page->setOpenExternalLinks(true);
    const QString installed = helpPagePath();
    page->setSource(installed.isEmpty() ? QUrl(kBuiltInPage) : QUrl::fromLocalFile(installed));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QWidget::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(page);
    layout->addWidget(buttons);
    window->resize(640, 560);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void showHelp() { showHelp(helpPagePath()); }

void showHelp(const QString& page) {
    if (page.isEmpty()) {
        showHelpWindow();
        return;
    }
    const QUrl url = QUrl::fromLocalFile(page);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url)) showHelpWindow();
        return;
    }
    // xdg-open says by its status whether a browser took the page; it is
    // watched without waiting, and a failure shows the page here.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.toString()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        showHelpWindow();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process](int status, QProcess::ExitStatus how) {
        if (how != QProcess::NormalExit || status != 0) showHelpWindow();
        process->deleteLater();
    });
    process->start();
}

}  // namespace tracktide
