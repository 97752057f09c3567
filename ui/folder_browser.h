#pragma once

#include "core/folder_listing.h"

#include <QListWidget>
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
    // Fails, changing nothing, for a folder that cannot be listed.
    bool setPath(const std::string& path);

signals:
    void pathChanged(const std::string& path);

private:
    void rebuild(const std::vector<FolderEntry>& subfolders);
    std::string path_;
};

// The pattern-filtered file list of the file windows, with extended
// selection. Patterns are separated by ';' and matched without regard to
// case; "*.*" matches every file.
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    const std::string& path() const { return path_; }
    void setPath(const std::string& path);
    const QString& pattern() const { return pattern_; }
    // A pattern the list refuses (empty, or naming a folder) changes nothing.
    bool setPattern(const QString& pattern);

    // The file name of the current line, or the one set by setFileName.
    const std::string& fileName() const { return fileName_; }
    void setFileName(const std::string& name);
    // The names of the selected lines, in list order.
    std::vector<std::string> selectedNames() const;
    std::string nameAt(int row) const;

signals:
    void fileClicked(const std::string& name);

private:
    void refresh();
    bool matches(const QString& name) const;

    std::string path_;
    QString pattern_ = QStringLiteral("*.*");
    std::vector<QRegularExpression> matchers_;
    std::string fileName_;
};

}  // namespace tracktide
