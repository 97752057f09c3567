/*
 * Provides the folder tree and the file list that the file windows browse with. FolderTree shows
 * the chain of folders from the root down to its path, with the path's subfolders under the last
 * one, and emits pathChanged when a different listable folder is set. FileList shows, through
 * FileListModel, the files of its path that match a semicolon-separated wildcard pattern. Both put
 * off reading the disk while hidden: they mark themselves stale and rebuild in showEvent. Names
 * are kept as raw bytes beside the text shown, so a file is reached by its bytes whatever its
 * shown text.
 */
#include "folder_browser.h"

#include "core/folder_listing.h"
#include "core/display_text.h"
#include "core/folder_path.h"
#include "ui/icons.h"

#include <dirent.h>

#include <QRegularExpression>

#include <algorithm>

namespace tracktide {

namespace {

// Each tree item stores its folder's bytes under this role, so clicking it sets the exact path
// even when the shown text differs.
constexpr int kPathRole = Qt::UserRole;

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(10);
    // Clicks and activation both go to the item's folder, and setPath rebuilds the tree around it.
    const auto open = [this](QTreeWidgetItem* item) {
        setPath(item->data(0, kPathRole).toByteArray().toStdString());
    };
    connect(this, &QTreeWidget::itemClicked, this, open);
    connect(this, &QTreeWidget::itemActivated, this, open);
}

bool FolderTree::setPath(const std::string& requested) {
    const std::string path = normalizedFolder(requested);
    // Empty or relative paths are refused, and the tree stays as it was.
    if (path.empty() || path[0] != '/') return false;
    // Only whether it can be listed, without listing it.
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return false;
    ::closedir(dir);
    // Setting the same folder again still rebuilds, picking up changes on disk, but emits nothing.
    const bool changed = path != path_;
    path_ = path;
    if (isVisible())
        rebuild();
    else
        stale_ = true;
    if (changed) emit pathChanged(path_);
    return true;
}

void FolderTree::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    if (stale_) rebuild();
}

void FolderTree::rebuild() {
    stale_ = false;
    // A folder that cannot be read gives an empty list of subfolders rather than a failure.
    const std::vector<FolderEntry> subfolders = listFolder(path_, EntryKind::Folders).value_or(std::vector<FolderEntry>{});
    clear();
    const QIcon open = themedIcon("folder-open", QStyle::SP_DirOpenIcon);
    const QIcon closed = themedIcon("folder", QStyle::SP_DirClosedIcon);
    auto* item = new QTreeWidgetItem(this, QStringList{"/"});
    item->setData(0, kPathRole, QByteArray("/"));
    item->setIcon(0, open);
    std::string sofar = "/";
    size_t start = 1;
    // Walks the path one component at a time: for /usr/share, the items /, usr and share each
    // become the child of the one before.
    while (start < path_.size()) {
        const size_t slash = path_.find('/', start);
        const std::string name = path_.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        sofar = childPath(sofar, name);
        item = new QTreeWidgetItem(item, QStringList{shown(name)});
        item->setData(0, kPathRole, QByteArray::fromStdString(sofar));
        item->setIcon(0, open);
        // A path with no slash after its last component ends the walk on that component.
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    QTreeWidgetItem* current = item;
    for (const FolderEntry& folder : subfolders) {
        auto* child = new QTreeWidgetItem(current, QStringList{folder.shown});
        child->setData(0, kPathRole, QByteArray::fromStdString(childPath(path_, folder.bytes)));
        child->setIcon(0, closed);
    }
    // Everything is expanded, so the chain and the subfolders show without clicking.
    expandAll();
    setCurrentItem(current);
    scrollToItem(current);
}

void FileListModel::setEntries(std::vector<FolderEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // Rows past the end give no data, so an index that outlived a reset reads nothing.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return entry(index.row()).shown;
    return {};
}

FileList::FileList(QWidget* parent) : QListView(parent), model_(this) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);  // a folder of thousands lays out at once
    // Runs the pattern held at construction through setPattern, so the matchers agree with it.
    setPattern(pattern_);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Keyboard moves change the chosen name as clicks do, but only a click emits fileClicked.
        if (current.isValid()) fileName_ = nameAt(current.row());
    });
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        fileName_ = nameAt(index.row());
        emit fileClicked(fileName_);
    });
}

std::string FileList::nameAt(int row) const {
    // Out of range gives an empty string.
    return row >= 0 && row < count() ? model_.entry(row).bytes : std::string();
}

QString FileList::shownAt(int row) const { return row >= 0 && row < count() ? model_.entry(row).shown : QString(); }

void FileList::selectRow(int row) {
    selectionModel()->select(model_.index(row), QItemSelectionModel::Select);
}

void FileList::setPath(const std::string& path) {
    path_ = normalizedFolder(path);
    refreshIfShown();
}

bool FileList::setPattern(const QString& pattern) {
    std::vector<QRegularExpression> matchers;
    const QStringList parts = pattern.split(';', Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        // A blank part or one holding a slash rejects the whole pattern and leaves the old filter
        // in place.
        if (part.isEmpty() || part.contains('/')) return false;
        if (part == "*.*") {
            // *.* wins: parts after it are never checked, so "*.mp3;*.*" shows every file.
            matchers.clear();  // every file
            break;
        }
        QRegularExpression re(QRegularExpression::wildcardToRegularExpression(part),
                              QRegularExpression::CaseInsensitiveOption);
        if (!re.isValid()) return false;
        matchers.push_back(std::move(re));
    }
    // A pattern of only semicolons has no parts and is refused.
    if (parts.isEmpty()) return false;
    pattern_ = pattern;
    matchers_ = std::move(matchers);
    refreshIfShown();
    return true;
}

bool FileList::matches(const QString& name) const {
    // No matchers means every file passes.
    if (matchers_.empty()) return true;
    return std::any_of(matchers_.begin(), matchers_.end(),
                       [&](const QRegularExpression& re) { return re.match(name).hasMatch(); });
}

void FileList::setFileName(const std::string& name) {
    fileName_ = name;
    // Linear search: the first row with these bytes becomes current. A name not in the list is
    // still kept in fileName_, with no current row set.
    for (int row = 0; row < count(); ++row) {
        if (nameAt(row) == name) {
            setCurrentIndex(model_.index(row));
            return;
        }
    }
}

std::vector<std::string> FileList::selectedNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < count(); ++row)
        if (selectionModel()->isRowSelected(row, {})) names.push_back(nameAt(row));
    return names;
}

void FileList::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (stale_) refresh();
}

void FileList::refreshIfShown() {
    // A hidden window lists nothing: the folder is read when it is shown.
    if (isVisible())
        refresh();
    else
        stale_ = true;
}

void FileList::refresh() {
    stale_ = false;
    std::vector<FolderEntry> shown;
    if (!path_.empty()) {
        // Filtered by the pattern as they come, sorted after: only what is shown is sorted.
        if (auto files = listFolder(path_, EntryKind::Files, [this](const QString& name) { return matches(name); }))
            shown = std::move(*files);
    }
    // The chosen name is kept across the reset, so a refresh selects it again if the file still
    // matches.
    const std::string keep = fileName_;
    model_.setEntries(std::move(shown));
    setFileName(keep);
}

}  // namespace tracktide
