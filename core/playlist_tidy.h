#pragma once

#include <string>
#include <vector>

namespace tracktide {

// Both read the disk for every path, so they block: run them on a worker,
// on a copy of the paths. Each returns rows in ascending order.

// The rows whose file an earlier row already names: paths compared made
// absolute, with "." and ".." and symbolic links resolved (as far as the
// path exists), so the first of each file is kept.
std::vector<int> duplicateRows(const std::vector<std::string>& paths);
// The rows whose path names no regular file: gone, a folder, a device, a
// pipe, or a link to none of these.
std::vector<int> missingRows(const std::vector<std::string>& paths);

// The path as the file system resolves it, for telling files apart.
std::string resolvedPath(const std::string& path);

}  // namespace tracktide
