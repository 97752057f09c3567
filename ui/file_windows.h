#pragma once

#include "core/playlist_file.h"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tracktide {

class FileList;
class FolderTree;
class Playlist;

// What the three file windows share: a small tool window with a folder tree
// and a file list that follows it. Each is destroyed when
// closed.
class FileWindow : public QWidget {
    Q_OBJECT

public:
    FolderTree* folders() const { return folderTree_; }
    FileList* files() const { return fileList_; }
    // Points the folder tree (and so the file list) at `folder`; false, with
    // nothing changed, for a folder that cannot be listed.
    bool pointAt(const std::string& folder);

protected:
    // `caption` is the English title, marked with QT_TRANSLATE_NOOP("tracktide::FileWindow", ...).
    FileWindow(const char* caption, const QString& pattern, QWidget* parent);
    // Where the window starts when nothing else points it: the process's
    // current directory.
    void startInCurrentDirectory();
    // The Load and Save windows: the folder tree and the file list side by
    // side in the top left corner.
    void placeBrowserAtTopLeft();

    FolderTree* folderTree_;
    FileList* fileList_;
};

// "Add Files": appends the selected files to the playlist.
class AddFilesWindow : public FileWindow {
    Q_OBJECT

public:
    // The thirteen patterns, in their order.
    static const QStringList& patterns();
    // One pattern for every media type the program plays (the types the
    // desktop entry declares, and the thirteen patterns' own): offered first
    // and chosen when the window opens.
    static const QString& everyMediaPattern();

    AddFilesWindow(Playlist& playlist, QWidget* parent);
    QComboBox* patternBox() const { return patternBox_; }
    // Appends every selected line, in list order; returns how many were taken.
    int add();

private:
    Playlist& playlist_;
    QComboBox* patternBox_;
};

// "Load": replaces the playlist with a playlist file.
class LoadWindow : public FileWindow {
    Q_OBJECT

public:
    using ShowName = std::function<void(const std::string& playlistName)>;
    LoadWindow(Playlist& playlist, PlaylistLocation& location, ShowName showName, QWidget* parent);

    // "Load Playlist": a failure is shown in a message box and the window
    // stays open; success closes it.
    bool loadPlaylist();
    // The same without a message, for the restore at start-up.
    bool loadChosenPlaylist();

private:
    LoadResult load();

    Playlist& playlist_;
    PlaylistLocation& location_;
    ShowName showName_;
};

// "Save": writes the playlist to a file.
class SaveWindow : public FileWindow {
    Q_OBJECT

public:
    SaveWindow(const Playlist& playlist, QWidget* parent);
    QLineEdit* nameField() const { return nameField_; }
    // "Save": overwrites without asking; a failure is shown in a message box
    // and the window stays open; success closes it.
    bool save();

private:
    const Playlist& playlist_;
    QLineEdit* nameField_;
    std::string clickedName_;  // the bytes behind a name taken from the list
};

}  // namespace tracktide
