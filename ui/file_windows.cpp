#include "file_windows.h"

#include "core/folder_path.h"
#include "core/playlist.h"
#include "ui/folder_browser.h"
#include "ui/icons.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>


namespace tracktide {

namespace {

QString shown(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

void showFailure(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Tracktide"), text);
}

}  // namespace

FileWindow::FileWindow(const QString& caption, const QString& pattern, QWidget* parent)
    : QWidget(parent, Qt::Tool), dir1_(new FolderTree(this)), file1_(new FileList(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setWindowIcon(toolWindowIcon());
    dir1_->setObjectName("Dir1");
    file1_->setObjectName("File1");
    file1_->setPattern(pattern);
    connect(dir1_, &FolderTree::pathChanged, file1_, &FileList::setPath);
}

bool FileWindow::pointAt(const std::string& folder) { return dir1_->setPath(folder); }

void FileWindow::placeBrowserAtTopLeft() {
    dir1_->setGeometry(2, 2, fromTwips(1695), fromTwips(3240));
    file1_->setGeometry(2 + fromTwips(1695) + 4, 2, fromTwips(1950), fromTwips(3210));
}

void FileWindow::startInCurrentDirectory() {
    if (!pointAt(currentFolder())) pointAt("/");
}

const QStringList& AddFilesWindow::patterns() {
    static const QStringList list = {"*.mp3", "*.wav", "*.mid", "*.avi", "*.mpg", "*.mpeg", "*.mov",
                                     "*.au",  "*.asf", "*.wm",  "*.wma", "*.qt",  "*.*"};
    return list;
}

AddFilesWindow::AddFilesWindow(Playlist& playlist, QWidget* parent)
    : FileWindow("Add Files", "*.mp3", parent), playlist_(playlist), combo1_(new QComboBox(this)) {
    setObjectName("Form2");
    setFixedSize(fromTwips(3735), fromTwips(3840));
    combo1_->setObjectName("Combo1");
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->addItems(patterns());
    combo1_->setCurrentIndex(0);
    combo1_->setGeometry(twips(30, 120, 1245, 315));
    auto* addButton = new QPushButton("Add", this);
    addButton->setObjectName("Command2");
    addButton->setGeometry(twips(1770, 90, 825, 375));
    auto* done = new QPushButton("Done", this);
    done->setObjectName("Command1");
    done->setGeometry(twips(2580, 90, 825, 375));
    dir1_->setGeometry(twips(30, 480, 1695, 3240));
    file1_->setGeometry(twips(1770, 480, 1935, 3210));
    for (auto* button : {addButton, done}) button->setAutoDefault(false);

    // A pattern chosen from the list and one typed both apply at once.
    connect(combo1_, &QComboBox::currentTextChanged, file1_, &FileList::setPattern);
    connect(addButton, &QPushButton::clicked, this, &AddFilesWindow::add);
    connect(done, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(addButton, dir1_);
    setTabOrder(dir1_, combo1_);
    setTabOrder(combo1_, done);
    setTabOrder(done, file1_);
    addButton->setFocus();
    startInCurrentDirectory();
}

int AddFilesWindow::add() {
    const std::string folder = file1_->path() + '/';
    int added = 0;
    for (const std::string& name : file1_->selectedNames()) added += playlist_.append(name, folder);
    return added;
}

LoadWindow::LoadWindow(Playlist& playlist, PlaylistLocation& location, ShowName showName, QWidget* parent)
    : FileWindow("Load", "*.ttp", parent),
      playlist_(playlist),
      location_(location),
      showName_(std::move(showName)) {
    setObjectName("Form3");
    auto* button = new QPushButton("Load Playlist", this);
    button->setObjectName("Command1");
    button->setAutoDefault(false);
    placeBrowserAtTopLeft();
    button->setGeometry(2, 2 + fromTwips(3240) + 4, fromTwips(3615), fromTwips(435));
    setFixedSize(file1_->geometry().right() + 3, button->geometry().bottom() + 3);
    connect(button, &QPushButton::clicked, this, &LoadWindow::loadPlaylist);
    setTabOrder(dir1_, button);
    setTabOrder(button, file1_);
    if (!pointAt(homeFolder())) startInCurrentDirectory();
}

LoadResult LoadWindow::load() {
    const LoadResult result = tracktide::loadPlaylist(dir1_->path(), file1_->fileName(), playlist_, location_,
                                                      showName_);
    if (result.ok()) close();
    return result;
}

bool LoadWindow::fredtemp() { return load().ok(); }

bool LoadWindow::loadPlaylist() {
    const std::string file = dir1_->path() + '/' + file1_->fileName();
    const LoadResult result = load();
    if (!result.ok())
        showFailure(this, "Could not load the playlist " + shown(file) + ".\n" + shown(result.describe()));
    return result.ok();
}

SaveWindow::SaveWindow(const Playlist& playlist, QWidget* parent)
    : FileWindow("Save", "*.ttp", parent), playlist_(playlist), text1_(new QLineEdit("default.ttp", this)) {
    setObjectName("Form4");
    text1_->setObjectName("Text1");
    auto* button = new QPushButton("Save", this);
    button->setObjectName("Command1");
    button->setAutoDefault(false);
    placeBrowserAtTopLeft();
    const int bottom = 2 + fromTwips(3240) + 4;
    text1_->setGeometry(2, bottom + 4, fromTwips(1725), fromTwips(315));
    button->setGeometry(file1_->geometry().right() + 1 - fromTwips(1575), bottom, fromTwips(1575), fromTwips(435));
    setFixedSize(file1_->geometry().right() + 3, button->geometry().bottom() + 3);
    connect(file1_, &FileList::fileClicked, this,
            [this](const std::string& name) {
                clickedName_ = name;
                text1_->setText(shown(name));
            });
    connect(button, &QPushButton::clicked, this, &SaveWindow::save);
    setTabOrder(dir1_, file1_);
    setTabOrder(file1_, button);
    setTabOrder(button, text1_);
    startInCurrentDirectory();
}

bool SaveWindow::save() {
    // A name taken from the list keeps its bytes, even if they are not UTF-8.
    const std::string name = text1_->text() == shown(clickedName_) ? clickedName_
                                                                   : text1_->text().toLocal8Bit().toStdString();
    const WriteResult result = savePlaylist(dir1_->path(), name, playlist_);
    if (result.ok) {
        close();
        return true;
    }
    showFailure(this, "Could not save the playlist " + shown(dir1_->path() + '/' + name) + ".\n" +
                          shown(result.error) + ".");
    return false;
}

}  // namespace tracktide
