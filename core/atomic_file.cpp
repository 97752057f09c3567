#include "atomic_file.h"

#include "folder_path.h"

#include <QCoreApplication>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tracktide {

namespace {

mode_t modeForNewFile(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Follows symbolic links to the file they finally name (which may not exist
// yet), so a link stays a link and its target gets the new content.
std::string resolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) return path;
        target.resize(static_cast<size_t>(n));
        path = target.front() == '/' ? target : childPath(folderOf(path), target);
    }
    return path;  // a loop: the rename below replaces the link itself
}

WriteResult failure(int err) { return {false, std::strerror(err)}; }

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

WriteResult writeFileAtomically(const std::string& given, std::string_view content) {
    const std::string path = resolveLinks(given);
    // Only a regular file is ever replaced: renaming over a device or a pipe
    // (a link may lead to one) would destroy it.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) return failure(EISDIR);
        if (!S_ISREG(target.st_mode))
            return {false, QCoreApplication::translate("RegularFile", "Not a regular file").toStdString()};
    }

    std::string temp = folderOf(path) + "/.tracktide-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return failure(errno);

    int err = 0;
    if (!writeAll(fd, content) || ::fchmod(fd, modeForNewFile(path)) != 0 || ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return failure(err);
    }
    return {true, {}};
}

}  // namespace tracktide
