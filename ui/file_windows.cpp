/*
 * Builds the three tool windows that add media files to the playlist, load it and save it.
 * FileWindow owns the folder tree and the file list, connects the tree's path changes to the list,
 * and sets a translated title. Each subclass adds its buttons at fixed twip positions and sets the
 * tab order, then points the tree at a start folder. AddFilesWindow::add turns the selected names
 * into playlist entries in one edit. LoadWindow and SaveWindow pass the tree's folder and the
 * chosen file name to the playlist file functions, and they close only on success.
 */
#include "file_windows.h"

#include "core/display_text.h"
#include "core/folder_path.h"
#include "core/media_types.h"
#include "core/playlist.h"
#include "ui/folder_browser.h"
#include "ui/follow_language.h"
#include "ui/icons.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMessageBox>
#include <QPushButton>


namespace tracktide {

namespace {

void showFailure(QWidget* parent, const QString& text) {
    // A blocking warning: its own event loop runs until it is dismissed, and the file window stays
    // open behind it.
    QMessageBox::warning(parent, QStringLiteral("Tracktide"), text);
}

}  // namespace

FileWindow::FileWindow(const char* caption, const QString& pattern, QWidget* parent)
    // Tool windows: a title and a close button, no minimise or maximise.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      folderTree_(new FolderTree(this)),
      fileList_(new FileList(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The English caption is captured and passed to tr inside the lambda, so the title can be set
    // again in the current language.
    followLanguage(this, [this, caption] { setWindowTitle(tr(caption)); });
    setWindowIcon(toolWindowIcon());
    folderTree_->setObjectName("folderTree");
    fileList_->setObjectName("fileList");
    fileList_->setPattern(pattern);
    // From here the list follows every folder the tree accepts.
    connect(folderTree_, &FolderTree::pathChanged, fileList_, &FileList::setPath);
}

bool FileWindow::pointAt(const std::string& folder) { return folderTree_->setPath(folder); }

void FileWindow::placeBrowserAtTopLeft() {
    folderTree_->setGeometry(2, 2, fromTwips(1695), fromTwips(3240));
    fileList_->setGeometry(2 + fromTwips(1695) + 4, 2, fromTwips(1950), fromTwips(3210));
}

void FileWindow::startInCurrentDirectory() {
    // When the current directory cannot be listed the root is tried; if that fails too, the tree
    // keeps no path.
    if (!pointAt(currentFolder())) pointAt("/");
}

const QStringList& AddFilesWindow::patterns() {
    // Built once: the media patterns, with the catch-all *.* last.
    static const QStringList list = mediaPatterns() + QStringList{"*.*"};
    return list;
}

const QString& AddFilesWindow::everyMediaPattern() {
    static const QString pattern = [] {
        QStringList globs;
        const QMimeDatabase types;
        for (const QString& name : mediaMimeTypes())
            for (const QString& glob : types.mimeTypeForName(name).globPatterns())
                if (glob.startsWith("*.") && !globs.contains(glob, Qt::CaseInsensitive)) globs << glob;
        for (const QString& glob : patterns())
            if (glob != "*.*" && !globs.contains(glob, Qt::CaseInsensitive)) globs << glob;
        return globs.join(';');
    }();
    return pattern;
}

AddFilesWindow::AddFilesWindow(Playlist& playlist, QWidget* parent)
    : FileWindow(QT_TRANSLATE_NOOP("tracktide::FileWindow", "Add Files"), everyMediaPattern(), parent),
      playlist_(playlist),
      patternBox_(new QComboBox(this)) {
    setObjectName("addFilesWindow");
    setFixedSize(fromTwips(3735), fromTwips(3840));
    move(fromTwips(2700), fromTwips(1395));
    patternBox_->setObjectName("patternBox");
    patternBox_->setEditable(true);
    patternBox_->setInsertPolicy(QComboBox::NoInsert);
    // The joined pattern is item 0 and is chosen first, so the box agrees with the pattern the
    // base class gave the list.
    patternBox_->addItem(everyMediaPattern());
    patternBox_->addItems(patterns());
    patternBox_->setCurrentIndex(0);
    patternBox_->setGeometry(twips(30, 120, 1245, 315));
    auto* addButton = new QPushButton(this);
    addButton->setObjectName("addButton");
    addButton->setGeometry(twips(1770, 90, 825, 375));
    auto* done = new QPushButton(this);
    done->setObjectName("doneButton");
    done->setGeometry(twips(2580, 90, 825, 375));
    folderTree_->setGeometry(twips(30, 480, 1695, 3240));
    fileList_->setGeometry(twips(1770, 480, 1935, 3210));
    // Not auto-default, so neither button becomes the default and gets pressed by Enter just
    // because it has focus.
    for (auto* button : {addButton, done}) button->setAutoDefault(false);
    followLanguage(this, [=, this] {
        patternBox_->setToolTip(tr("Every media file"));
        addButton->setText(tr("Add"));
        done->setText(tr("Done"));
    });

    // A pattern chosen from the list and one typed both apply at once.
    connect(patternBox_, &QComboBox::currentTextChanged, fileList_, &FileList::setPattern);
    connect(addButton, &QPushButton::clicked, this, &AddFilesWindow::add);
    connect(done, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(addButton, folderTree_);
    setTabOrder(folderTree_, patternBox_);
    setTabOrder(patternBox_, done);
    setTabOrder(done, fileList_);
    addButton->setFocus();
    // Pointed last, once the pattern box and the layout are in place.
    startInCurrentDirectory();
}

int AddFilesWindow::add() {
    const std::string folder = fileList_->path() + '/';
    std::vector<PlaylistEntry> entries;
    QStringList refused;
    for (const std::string& name : fileList_->selectedNames()) {
        // Such a name goes to the warning instead of the playlist, as the message explains.
        if (holdsLineBreak(name)) {
            refused << shown(name);
            continue;
        }
        entries.emplace_back(name, folder);
    }
    // One edit, so that one Undo takes the whole Add back.
    const int added = playlist_.appendMany(std::move(entries));
    // The accepted entries are already added by now, so a refused name never holds back the
    // others.
    if (!refused.isEmpty())
        showFailure(this, tr("These files cannot be kept in a playlist, as their names hold a line break:") + '\n' +
                              refused.join('\n'));
    return added;
}

LoadWindow::LoadWindow(Playlist& playlist, PlaylistLocation& location, ShowName showName, QWidget* parent)
    : FileWindow(QT_TRANSLATE_NOOP("tracktide::FileWindow", "Load"), "*.ttp", parent),
      playlist_(playlist),
      location_(location),
      showName_(std::move(showName)) {
    setObjectName("loadWindow");
    auto* button = new QPushButton(this);
    button->setObjectName("loadPlaylistButton");
    followLanguage(button, [button] { button->setText(tr("Load Playlist")); });
    button->setAutoDefault(false);
    placeBrowserAtTopLeft();
    button->setGeometry(2, 2 + fromTwips(3240) + 4, fromTwips(3615), fromTwips(435));
    // The fixed size wraps the list's right edge and the button's bottom with a 3 pixel margin.
    setFixedSize(fileList_->geometry().right() + 3, button->geometry().bottom() + 3);
    connect(button, &QPushButton::clicked, this, &LoadWindow::loadPlaylist);
    setTabOrder(folderTree_, button);
    setTabOrder(button, fileList_);
    // The home folder first; failing that the current directory, then the root.
    if (!pointAt(homeFolder())) startInCurrentDirectory();
}

LoadResult LoadWindow::load() {
    const LoadResult result = tracktide::loadPlaylist(folderTree_->path(), fileList_->fileName(), playlist_, location_,
                                                      showName_);
    if (result.ok()) close();
    return result;
}

bool LoadWindow::loadChosenPlaylist() { return load().ok(); }

bool LoadWindow::loadPlaylist() {
    // Built only for the message text; load takes the folder and the file name separately.
    const std::string file = folderTree_->path() + '/' + fileList_->fileName();
    const LoadResult result = load();
    if (!result.ok())
        showFailure(this, tr("Could not load the playlist %1.").arg(shown(file)) + '\n' + shown(result.describe()));
    return result.ok();
}

SaveWindow::SaveWindow(const Playlist& playlist, QWidget* parent)
    : FileWindow(QT_TRANSLATE_NOOP("tracktide::FileWindow", "Save"), "*.ttp", parent), playlist_(playlist), nameField_(new QLineEdit("default.ttp", this)) {
    setObjectName("saveWindow");
    nameField_->setObjectName("nameField");
    auto* button = new QPushButton(this);
    button->setObjectName("saveButton");
    followLanguage(button, [button] { button->setText(tr("Save")); });
    button->setAutoDefault(false);
    placeBrowserAtTopLeft();
    const int bottom = 2 + fromTwips(3240) + 4;
    nameField_->setGeometry(2, bottom + 4, fromTwips(1725), fromTwips(315));
    // Right-aligned under the file list, so its right edge meets the list's.
    button->setGeometry(fileList_->geometry().right() + 1 - fromTwips(1575), bottom, fromTwips(1575), fromTwips(435));
    setFixedSize(fileList_->geometry().right() + 3, button->geometry().bottom() + 3);
    // A click keeps the name's bytes and shows the name in the field; save compares the field
    // against this text to tell a picked name from a typed one.
    connect(fileList_, &FileList::fileClicked, this,
            [this](const std::string& name) {
                clickedName_ = name;
                nameField_->setText(shown(name));
            });
    connect(button, &QPushButton::clicked, this, &SaveWindow::save);
    setTabOrder(folderTree_, fileList_);
    setTabOrder(fileList_, button);
    setTabOrder(button, nameField_);
    startInCurrentDirectory();
}

bool SaveWindow::save() {
    // A name taken from the list keeps its bytes, even if they are not UTF-8.
    const std::string name = nameField_->text() == shown(clickedName_) ? clickedName_
                                                                   : nameField_->text().toLocal8Bit().toStdString();
    const WriteResult result = savePlaylist(folderTree_->path(), name, playlist_);
    if (result.ok) {
        close();
        return true;
    }
    // The window stays open with the name as given, so it can be changed and saved again.
    showFailure(this, tr("Could not save the playlist %1.").arg(shown(folderTree_->path() + '/' + name)) + '\n' +
                          shown(result.error) + '.');
    return false;
}

}  // namespace tracktide
