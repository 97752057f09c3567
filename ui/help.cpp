#include "help.h"

#include "ui/follow_language.h"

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
// The page's file name in `language`; English has none of its own.
QString pageName(const QString& language) {
    return language == QLatin1String("en") ? QStringLiteral("tracktide-help.html")
                                           : QStringLiteral("tracktide-help.%1.html").arg(language);
}

// The language of the help page to show: the one the program speaks, told
// by its translation as Qt's own layout direction is.
QString pageLanguage() {
    //: The language code of this translation (de, fr, es): the help page tracktide-help.CODE.html shows
    return QCoreApplication::translate("Help", "en");
}

// The copy built into the program, for when the page is not installed: the
// translated one where it exists, else the English one.
QUrl builtInPage() {
    const QString translated = QStringLiteral(":/help/") + pageName(pageLanguage());
    const QString page = QFileInfo::exists(translated) ? translated : QStringLiteral(":/help/tracktide-help.html");
    return QUrl(QStringLiteral("qrc") + page);
}

}  // namespace

QString helpPagePath() { return helpPagePath(pageLanguage()); }

QString helpPagePath(const QString& language) {
    const QString dir = QCoreApplication::applicationDirPath();
    return helpPageIn({dir + "/../share/tracktide", dir + "/data"}, language);
}

QString helpPageIn(const QStringList& folders, const QString& language) {
    // The page in the language asked for, else the English one.
    for (const QString& name : {pageName(language), pageName(QStringLiteral("en"))})
        for (const QString& folder : folders)
            if (const QFileInfo candidate(folder + '/' + name); candidate.exists()) return candidate.canonicalFilePath();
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

    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window still ends the program
    auto* page = new QTextBrowser(window);
    page->setObjectName("helpPage");
    page->setOpenExternalLinks(true);
    const QString installed = helpPagePath();
    page->setSource(installed.isEmpty() ? builtInPage() : QUrl::fromLocalFile(installed));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    followLanguage(window, [window, page, buttons] {
        window->setWindowTitle(QCoreApplication::translate("Help", "How to use Tracktide"));
        page->setAccessibleName(window->windowTitle());
        buttons->setStandardButtons(QDialogButtonBox::Close);  // made again, in Qt's words of the language
    });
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
