#pragma once

#include "core/folder_listing.h"

#include <QAbstractListModel>
#include <QListView>
#include <QRegularExpression>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace tracktide {

// The folder tree of the file windows: the current folder's ancestors
// open down to it, and its subfolders below it. A click on a folder makes it
// the current one. Paths are the system's bytes, without a trailing '/'
// except the root.
class FolderTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit FolderTree(QWidget* parent = nullptr);

    const std::string& path() const { return path_; }
    // Fails, changing nothing, for a folder that cannot be listed. The tree
    // lists its subfolders when it is shown, or at once while it is.
    bool setPath(const std::string& path);

signals:
    void pathChanged(const std::string& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    std::string path_;
    bool stale_ = false;  // the folder changed while hidden
};

// The files a file list shows: one reset a listing.
class FileListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(std::vector<FolderEntry> entries);
    const FolderEntry& entry(int row) const { return entries_[static_cast<size_t>(row)]; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<FolderEntry> entries_;
};

// The pattern-filtered file list of the file windows, with extended
// selection. Patterns are separated by ';' and matched without regard to
// case; "*.*" matches every file.
class FileList : public QListView {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    const std::string& path() const { return path_; }
    // The list follows it when it is shown, or at once while it is.
    void setPath(const std::string& path);
    const QString& pattern() const { return pattern_; }
    // A pattern the list refuses (empty, or naming a folder) changes nothing.
    bool setPattern(const QString& pattern);

    // The file name of the current line, or the one set by setFileName.
    const std::string& fileName() const { return fileName_; }
    void setFileName(const std::string& name);
    // The names of the selected lines, in list order.
    std::vector<std::string> selectedNames() const;
    int count() const { return model_.rowCount(); }
    std::string nameAt(int row) const;
    QString shownAt(int row) const;
    void selectRow(int row);

signals:
    void fileClicked(const std::string& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void refreshIfShown();
    bool matches(const QString& name) const;

    FileListModel model_;
    bool stale_ = false;  // the folder or pattern changed while hidden
    std::string path_;
    QString pattern_ = QStringLiteral("*.*");
    std::vector<QRegularExpression> matchers_;
    std::string fileName_;
};

}  // namespace tracktide
