/*
 * Finds the rows to tidy out of a list of paths. One function keeps the first row of each resolved
 * file and reports every later row naming it; the other reports rows whose path names no regular
 * file.
 */
#include "playlist_tidy.h"

#include "regular_file.h"

#include <filesystem>
#include <unordered_set>

namespace tracktide {

std::string resolvedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the path cannot be made absolute, its raw text serves as the key.
    if (error) return path;
    // Resolves links and dot folders where the path exists, and tidies the
    // rest by its text.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    // When canonical resolution fails, the absolute path is tidied by its text alone.
    return error ? absolute.lexically_normal().string() : resolved.string();
}

std::vector<int> duplicateRows(const std::vector<std::string>& paths) {
    std::vector<int> rows;
    std::unordered_set<std::string> seen;
    seen.reserve(paths.size());
    // insert fails for a key already seen, marking a later row of that file.
    for (size_t row = 0; row < paths.size(); ++row)
        if (!seen.insert(resolvedPath(paths[row])).second) rows.push_back(static_cast<int>(row));
    return rows;
}

std::vector<int> missingRows(const std::vector<std::string>& paths) {
    std::vector<int> rows;
    for (size_t row = 0; row < paths.size(); ++row)
        if (!isRegularFile(paths[row])) rows.push_back(static_cast<int>(row));
    return rows;
}

}  // namespace tracktide
