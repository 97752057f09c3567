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

struct Listing {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// Lists a folder, hidden entries left out; nothing when it cannot be read.
std::optional<Listing> listFolder(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return std::nullopt;
    Listing listing;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat st {};
        const std::string full = (path == "/" ? path : path + "/") + name;
        if (::stat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            listing.folders.push_back(name);
        else if (S_ISREG(st.st_mode))
            listing.files.push_back(name);
    }
    ::closedir(dir);
    // As file managers show them: by the locale's rules, ignoring case, with
    // numbers in numeric order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    const auto byName = [&collator](const std::string& a, const std::string& b) {
        return collator.compare(QString::fromLocal8Bit(a), QString::fromLocal8Bit(b)) < 0;
    };
    std::sort(listing.folders.begin(), listing.folders.end(), byName);
    std::sort(listing.files.begin(), listing.files.end(), byName);
    return listing;
}

std::string childPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

QString display(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(10);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        setPath(item->data(0, kPathRole).toByteArray().toStdString());
    });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        setPath(item->data(0, kPathRole).toByteArray().toStdString());
    });
}

bool FolderTree::setPath(const std::string& requested) {
    const std::string path = normalizedFolder(requested);
    if (path.empty() || path[0] != '/') return false;
    const auto listing = listFolder(path);
    if (!listing) return false;
    const bool changed = path != path_;
    path_ = path;
    rebuild(listing->folders);
    if (changed) emit pathChanged(path_);
    return true;
}

void FolderTree::rebuild(const std::vector<std::string>& subfolders) {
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
    for (const std::string& name : subfolders) {
        auto* child = new QTreeWidgetItem(current, QStringList{display(name)});
        child->setData(0, kPathRole, QByteArray::fromStdString(childPath(path_, name)));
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
    const auto listing = listFolder(path_);
    if (!listing) return;  // an unreadable folder shows no files
    for (const std::string& name : listing->files) {
        const QString shown = display(name);
        if (!matches(shown)) continue;
        auto* line = new QListWidgetItem(shown, this);
        line->setData(kPathRole, QByteArray::fromStdString(name));
    }
}

}  // namespace tracktide
