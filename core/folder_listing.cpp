/*
 * Lists one kind of entry in a folder and sorts the entries by the locale's collation. listFolder
 * reads entries with readdir and skips names beginning with '.', which also drops "." and "..". It
 * classes each entry by d_type and calls stat only for links and unknown types, then filters on
 * the decoded name and sorts. sortLikeFileManagers builds one collation key per entry, stably
 * sorts an index order by those keys, and moves the entries into that order.
 */
#include "folder_listing.h"

#include <QCollator>

#include <algorithm>
#include <dirent.h>
#include <numeric>
#include <sys/stat.h>

namespace tracktide {

namespace {

bool isKind(const std::string& folder, const dirent& entry, EntryKind kind) {
    const bool wantFolder = kind == EntryKind::Folders;
    // A known d_type classes most entries without a stat call.
    if (entry.d_type == DT_DIR) return wantFolder;
    if (entry.d_type == DT_REG) return !wantFolder;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    // A link counts as what it leads to.
    struct stat st {};
    // stat follows the link; a broken link fails here and is left out.
    if (::stat(childPath(folder, entry.d_name).c_str(), &st) != 0) return false;
    return wantFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

}  // namespace

void sortLikeFileManagers(std::vector<FolderEntry>& entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(entries.size());
    // Folded first: in the C locale the keys, unlike comparisons, would
    // otherwise put every capital before every small letter.
    for (const FolderEntry& entry : entries) keys.push_back(collator.sortKey(entry.shown.toCaseFolded()));
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorting indices keeps each key lined up with its entry. Stability keeps names with equal
    // keys in readdir's order.
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (size_t i : order) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

std::optional<std::vector<FolderEntry>> listFolder(const std::string& path, EntryKind kind,
                                                   const std::function<bool(const QString&)>& keep) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '\0' || entry->d_name[0] == '.') continue;
        if (!isKind(path, *entry, kind)) continue;
        QString shown = QString::fromLocal8Bit(entry->d_name);
        if (keep && !keep(shown)) continue;
        entries.push_back({entry->d_name, std::move(shown)});
    }
    ::closedir(dir);
    sortLikeFileManagers(entries);
    return entries;
}

}  // namespace tracktide
