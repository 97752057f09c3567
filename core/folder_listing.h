#pragma once

#include "core/folder_path.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tracktide {

// A folder entry: the system's bytes, and the name as shown.
struct FolderEntry {
    std::string bytes;
    QString shown;
};

enum class EntryKind { Folders, Files };

// The folders or the regular files of a folder (a link counts as what it
// leads to), hidden entries left out, in the order of sortLikeFileManagers.
// Nothing when the folder cannot be read.
// `keep`, when given, filters by the name as shown before anything is sorted.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& path, EntryKind kind,
                                                   const std::function<bool(const QString&)>& keep = {});

// Sorts as file managers do: by the locale's rules, ignoring case, with
// numbers in numeric order. Each name's collation key is made once.
void sortLikeFileManagers(std::vector<FolderEntry>& entries);

}  // namespace tracktide
