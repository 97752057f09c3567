#pragma once

#include "lifecycle/session.h"

#include <QPointer>

#include <functional>
#include <string>

class QWidget;

namespace tracktide {

class AddFilesWindow;
class LoadWindow;
class Playlist;
struct PlaylistLocation;
class SaveWindow;
class WelcomeWindow;

// The Add Files, Load, Save and welcome windows: each made when first asked
// for, the Load and Save windows placed beside the main window, and all of
// them what start-up and closing ask for (SessionWindows).
class SecondaryWindows : public SessionWindows {
public:
    using ShowName = std::function<void(const std::string& playlistName)>;

    // `mainWindow` is the file windows' parent and where they are placed;
    // `showName` shows a loaded playlist's name.
    SecondaryWindows(Playlist& playlist, PlaylistLocation& location, QWidget& mainWindow, ShowName showName);
    ~SecondaryWindows() override;
    SecondaryWindows(const SecondaryWindows&) = delete;
    SecondaryWindows& operator=(const SecondaryWindows&) = delete;

    AddFilesWindow* addFilesWindow();
    LoadWindow* loadWindow();
    SaveWindow* saveWindow();
    // The welcome window, once a first run has shown it.
    WelcomeWindow* welcomeWindow() const;

    // Shown, raised and given focus; the main window stays usable.
    void showAddFiles();
    void showLoad();
    void showSave();

    // SessionWindows
    void openLoadWindowHidden() override;
    bool pointLoadWindowAt(const std::string& folder) override;
    bool chooseLoadFile(const std::string& name) override;
    bool loadChosenPlaylist() override;
    void showWelcome() override;
    void closeOtherWindows() override;

private:
    static void present(QWidget* window);
    void placeBeside(QWidget* window) const;

    Playlist& playlist_;
    PlaylistLocation& location_;
    QWidget& mainWindow_;
    ShowName showName_;
    QPointer<AddFilesWindow> addFiles_;
    QPointer<LoadWindow> load_;
    QPointer<SaveWindow> save_;
    QPointer<WelcomeWindow> welcome_;
};

}  // namespace tracktide
