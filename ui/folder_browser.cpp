#include "folder_browser.h"

#include "core/folder_listing.h"
#include "core/folder_path.h"
#include "ui/icons.h"

#include <QRegularExpression>

#include <algorithm>

namespace tracktide {

namespace {

constexpr int kPathRole = Qt::UserRole;

QString display(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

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
    const auto subfolders = listFolder(path, EntryKind::Folders);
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
    const auto files = listFolder(path_, EntryKind::Files);
    if (!files) return;  // an unreadable folder shows no files
    for (const FolderEntry& file : *files) {
        if (!matches(file.shown)) continue;
        auto* line = new QListWidgetItem(file.shown, this);
        line->setData(kPathRole, QByteArray::fromStdString(file.bytes));
    }
}

}  // namespace tracktide
