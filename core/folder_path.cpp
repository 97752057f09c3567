/*
 * Builds and splits paths as plain bytes. Only currentFolder and homeFolder ask the system
 * anything.
 */
#include "folder_path.h"

#include <cstdlib>
#include <unistd.h>

namespace tracktide {

std::string normalizedFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string childPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path != "/") path += '/';
    return path.append(name);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string currentFolder() {
    std::string buffer(4096, '\0');
    // When the call fails, for example for a directory path longer than the 4096-byte buffer, the
    // fallback is "/".
    if (!::getcwd(buffer.data(), buffer.size())) return "/";
    // The buffer is cut at getcwd's terminating NUL.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    // A HOME that is unset or not absolute falls back to the current folder.
    return home && home[0] == '/' ? normalizedFolder(home) : currentFolder();
}

}  // namespace tracktide
