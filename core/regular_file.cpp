#include "regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tracktide {

RegularFile::RegularFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        reason_ = std::strerror(ENOENT);  // a name holding NUL names no file
        return;
    }
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        reason_ = std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason_ = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        reason_ = std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        reason_ = "Not a regular file";
    } else {
        // Reads of a regular file never wait anyway; clear the flag all the same.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        fd_ = fd;
        return;
    }
    ::close(fd);
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool isReadableFile(const std::string& path) { return RegularFile(path).isOpen(); }

bool isRegularFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace tracktide
