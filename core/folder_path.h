#pragma once

#include <string>

namespace tracktide {

// A folder's path as the folder windows hold it: without a trailing '/',
// except the root "/" itself. "/music/" and "/music//" both give "/music".
std::string normalizedFolder(std::string path);

// The process's current directory and the user's home, as the system's bytes.
std::string currentFolder();
std::string homeFolder();

}  // namespace tracktide
