/*
 * Opens the main window's message boxes without a nested event loop. Each box is made on the heap,
 * deleted on close, and opened with open() or show(), so the caller returns at once. The clear
 * question is kept unique by an object name that askToClearPlaylist looks for among the parent's
 * direct children.
 */
#include "ui/dialogs.h"

#include "ui/product.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace tracktide {

namespace {
const QString kProductName = QStringLiteral("Tracktide");
}

void tellWithoutWaiting(QWidget* parent, const QString& text) {
    QPointer<QWidget> owner(parent);
    // Queued on the parent, so the box is built only once the event loop runs, after the caller
    // has returned.
    QMetaObject::invokeMethod(
        parent,
        [owner, text] {
            auto* box = new QMessageBox(QMessageBox::Warning, kProductName, text, QMessageBox::Ok, owner);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        },
        Qt::QueuedConnection);
}

void askToClearPlaylist(QWidget* parent, std::function<void()> clear) {
    static const char* const kOpenQuestion = "tracktideClearQuestion";
    // Only direct children of this parent are searched, so a question opened under another parent
    // is not found.
    if (auto* open = parent->findChild<QMessageBox*>(QLatin1String(kOpenQuestion), Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* question = new QMessageBox(QMessageBox::NoIcon, kProductName,
                                     QCoreApplication::translate(
                                         "Dialogs", "Are you sure? This will remove every song from the playlist!"),
                                     QMessageBox::Yes | QMessageBox::No, parent);
    // The name is what the search above finds while this question is open.
    question->setObjectName(QLatin1String(kOpenQuestion));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::ApplicationModal);  // as modal as a question that waited
    // The parent is the context: if it is destroyed first, the connection goes with it and clear
    // never runs.
    QObject::connect(question, &QMessageBox::finished, parent, [question, clear = std::move(clear)](int) {
        // Taken out of the search at once: a new question may open before
        // this one is deleted.
        question->setObjectName({});
        // Any answer but Yes, including closing the box, leaves the playlist as it is.
        if (question->clickedButton() == question->button(QMessageBox::Yes)) clear();
    });
    question->show();
}

void showAbout(QWidget* parent) {
    auto* about = new QMessageBox(QMessageBox::Information, kProductName,
                                  QCoreApplication::translate("Dialogs",
                                                              "Tracktide %1, a small playlist player for the Linux "
                                                              "desktop.\n\nWritten by the Tracktide developers, "
                                                              "with Qt and GStreamer.\n\n%2")
                                      .arg(QString::fromLatin1(kVersion), QString::fromLatin1(kHomePage)),
                                  QMessageBox::Ok, parent);
    // Deleted on close, so no box is left behind after each About.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

}  // namespace tracktide
