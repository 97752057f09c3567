#pragma once

#include <string>
#include <string_view>

namespace tracktide {

// A folder's path as the folder windows hold it: without a trailing '/',
// except the root "/" itself. "/music/" and "/music//" both give "/music".
std::string normalizedFolder(std::string path);

// A child's path in `folder` ("/" has no separator added).
std::string childPath(std::string_view folder, std::string_view name);
// The folder holding `path`: "/" for a child of the root, "." for a bare name.
std::string folderOf(const std::string& path);

// The process's current directory and the user's home, as the system's bytes.
std::string currentFolder();
std::string homeFolder();

}  // namespace tracktide
