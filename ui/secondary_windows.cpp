/*
 * Builds the Add Files, Load, Save and welcome windows on demand and keeps them in QPointer
 * fields. A field turns null once its window is destroyed, so the next request builds a new
 * window. The file windows are children of the main window. Load and Save are positioned beside it
 * once, when they are created. Showing a window also raises and activates it. The session hooks
 * drive the Load window without showing it, and closing reaches only the windows that still exist.
 */
#include "ui/secondary_windows.h"

#include "core/folder_path.h"
#include "ui/file_windows.h"
#include "ui/folder_browser.h"
#include "ui/placement.h"
#include "ui/welcome_window.h"

#include <QScreen>
#include <QWidget>

namespace tracktide {

SecondaryWindows::SecondaryWindows(Playlist& playlist, PlaylistLocation& location, QWidget& mainWindow,
                                   ShowName showName)
    : playlist_(playlist), location_(location), mainWindow_(mainWindow), showName_(std::move(showName)) {}

SecondaryWindows::~SecondaryWindows() {
    // A window never built or already destroyed leaves its QPointer null, and deleting null does
    // nothing, so the loop needs no checks.
    for (QWidget* window : std::initializer_list<QWidget*>{addFiles_, load_, save_, welcome_}) delete window;
}

// Built when first wanted, not at start-up: its list of every media pattern
// and its folder tree cost start-up time that most sessions never use.
AddFilesWindow* SecondaryWindows::addFilesWindow() {
    if (!addFiles_) {
        addFiles_ = new AddFilesWindow(playlist_, &mainWindow_);
        // Add Files is pointed at the home folder when it is built; unlike Load and Save, it is
        // not moved beside the main window.
        addFiles_->pointAt(homeFolder());
    }
    return addFiles_;
}

LoadWindow* SecondaryWindows::loadWindow() {
    if (!load_) {
        load_ = new LoadWindow(playlist_, location_, showName_, &mainWindow_);
        // Placement happens only at creation, so a window the user has moved keeps its spot when
        // shown again.
        placeBeside(load_);
    }
    return load_;
}

SaveWindow* SecondaryWindows::saveWindow() {
    if (!save_) {
        save_ = new SaveWindow(playlist_, &mainWindow_);
        placeBeside(save_);
    }
    return save_;
}

WelcomeWindow* SecondaryWindows::welcomeWindow() const { return welcome_; }

void SecondaryWindows::showAddFiles() { present(addFilesWindow()); }
void SecondaryWindows::showLoad() { present(loadWindow()); }
void SecondaryWindows::showSave() { present(saveWindow()); }

void SecondaryWindows::placeBeside(QWidget* window) const {
    const QScreen* screen = mainWindow_.screen();
    // With no screen, a 32768 by 32768 area from the origin is used as the room to fit within.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    window->move(placeBesideFrame(mainWindow_.frameGeometry(), mainWindow_.geometry().top(), window->size(), room));
}

void SecondaryWindows::present(QWidget* window) {
    // Showing alone can leave an already open window behind others; raising and activating bring
    // it to the front with focus.
    window->show();
    window->raise();
    window->activateWindow();
}

// Building the window is enough; it stays hidden until a show call.
void SecondaryWindows::openLoadWindowHidden() { loadWindow(); }

bool SecondaryWindows::pointLoadWindowAt(const std::string& folder) { return loadWindow()->pointAt(folder); }

bool SecondaryWindows::chooseLoadFile(const std::string& name) {
    // Always reports success: the name is only put in the file list, with no check that such a
    // file exists.
    loadWindow()->files()->setFileName(name);
    return true;
}

bool SecondaryWindows::loadChosenPlaylist() { return loadWindow()->loadChosenPlaylist(); }

void SecondaryWindows::showWelcome() {
    // The welcome window has no parent and deletes itself on close, so a later call after a close
    // builds a new one.
    if (!welcome_) welcome_ = new WelcomeWindow();
    present(welcome_);
}

void SecondaryWindows::closeOtherWindows() {
    // Closed, not deleted: the welcome window's WA_DeleteOnClose frees it, and the null fields are
    // skipped.
    for (QWidget* window : std::initializer_list<QWidget*>{addFiles_, load_, save_, welcome_})
        if (window) window->close();
}

}  // namespace tracktide
