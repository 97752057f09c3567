#include "folder_browser.h"

#include "core/folder_path.h"
#include "ui/icons.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace tracktide {

namespace {

constexpr int kPathRole = Qt::UserRole;

QString display(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

std::string childPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

enum class Kind { Folders, Files };

bool isKind(const std::string& folder, const dirent& entry, Kind kind) {
    const bool wantFolder = kind == Kind::Folders;
    if (entry.d_type == DT_DIR) return wantFolder;
    if (entry.d_type == DT_REG) return !wantFolder;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    // A link counts as what it leads to.
    struct stat st {};
    if (::stat(childPath(folder, entry.d_name).c_str(), &st) != 0) return false;
    return wantFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// The folders or the files of a folder, hidden entries left out, sorted as
// file managers sort them: by the locale's rules, ignoring case, with numbers
// in numeric order. Nothing when the folder cannot be read.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& path, Kind kind) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '\0' || entry->d_name[0] == '.') continue;
        if (isKind(path, *entry, kind)) entries.push_back({entry->d_name, display(entry->d_name)});
    }
    ::closedir(dir);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(entries.begin(), entries.end(),
              [&collator](const FolderEntry& a, const FolderEntry& b) { return collator.compare(a.shown, b.shown) < 0; });
    return entries;
}

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(10);
    const auto open = [this](QTreeWidgetItem* item) {
        setPath(item->data(0, kPathRole).toByteArray().toStdString());
    };
    connect(this, &QTreeWidget::itemClicked, this, open);
    connect(this, &QTreeWidget::itemActivated, this, open);
}

bool FolderTree::setPath(const std::string& requested) {
    const std::string path = normalizedFolder(requested);
    if (path.empty() || path[0] != '/') return false;
    const auto subfolders = listFolder(path, Kind::Folders);
    if (!subfolders) return false;
    const bool changed = path != path_;
    path_ = path;
    rebuild(*subfolders);
    if (changed) emit pathChanged(path_);
    return true;
}

void FolderTree::rebuild(const std::vector<FolderEntry>& subfolders) {
    clear();
    const QIcon open = themedIcon("folder-open", QStyle::SP_DirOpenIcon);
    const QIcon closed = themedIcon("folder", QStyle::SP_DirClosedIcon);
    auto* item = new QTreeWidgetItem(this, QStringList{"/"});
    item->setData(0, kPathRole, QByteArray("/"));
    item->setIcon(0, open);
    std::string sofar = "/";
    size_t start = 1;
    while (start < path_.size()) {
        const size_t slash = path_.find('/', start);
        const std::string name = path_.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        sofar = childPath(sofar, name);
        item = new QTreeWidgetItem(item, QStringList{display(name)});
        item->setData(0, kPathRole, QByteArray::fromStdString(sofar));
        item->setIcon(0, open);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    QTreeWidgetItem* current = item;
    for (const FolderEntry& folder : subfolders) {
        auto* child = new QTreeWidgetItem(current, QStringList{folder.shown});
        child->setData(0, kPathRole, QByteArray::fromStdString(childPath(path_, folder.bytes)));
        child->setIcon(0, closed);
    }
    expandAll();
    setCurrentItem(current);
    scrollToItem(current);
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setPattern(pattern_);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) fileName_ = nameAt(row);
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        fileName_ = nameAt(row(item));
        emit fileClicked(fileName_);
    });
}

std::string FileList::nameAt(int row) const {
    const QListWidgetItem* line = item(row);
    return line ? line->data(kPathRole).toByteArray().toStdString() : std::string();
}

void FileList::setPath(const std::string& path) {
    path_ = normalizedFolder(path);
    refresh();
}

bool FileList::setPattern(const QString& pattern) {
    std::vector<QRegularExpression> matchers;
    const QStringList parts = pattern.split(';', Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part.isEmpty() || part.contains('/')) return false;
        if (part == "*.*") {
            matchers.clear();  // every file
            break;
        }
        QRegularExpression re(QRegularExpression::wildcardToRegularExpression(part),
                              QRegularExpression::CaseInsensitiveOption);
        if (!re.isValid()) return false;
        matchers.push_back(std::move(re));
    }
    if (parts.isEmpty()) return false;
    pattern_ = pattern;
    matchers_ = std::move(matchers);
    refresh();
    return true;
}

bool FileList::matches(const QString& name) const {
    if (matchers_.empty()) return true;
    return std::any_of(matchers_.begin(), matchers_.end(),
                       [&](const QRegularExpression& re) { return re.match(name).hasMatch(); });
}

void FileList::setFileName(const std::string& name) {
    fileName_ = name;
    for (int row = 0; row < count(); ++row) {
        if (nameAt(row) == name) {
            setCurrentRow(row);
            return;
        }
    }
}

std::vector<std::string> FileList::selectedNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected()) names.push_back(nameAt(row));
    return names;
}

void FileList::refresh() {
    clear();
    if (path_.empty()) return;
    const auto files = listFolder(path_, Kind::Files);
    if (!files) return;  // an unreadable folder shows no files
    for (const FolderEntry& file : *files) {
        if (!matches(file.shown)) continue;
        auto* line = new QListWidgetItem(file.shown, this);
        line->setData(kPathRole, QByteArray::fromStdString(file.bytes));
    }
}

}  // namespace tracktide
