/*
 * Opens a path only when it is a regular file and reads it through a raw descriptor. The
 * constructor opens without blocking, checks the opened descriptor's type, and either keeps the
 * descriptor or stores a reason and closes it. The reader pulls 64 KiB blocks from that
 * descriptor, and readRegularFile gathers them up to a byte cap.
 */
#include "regular_file.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tracktide {

RegularFile::RegularFile(const std::string& path) {
    // c_str would cut the path at the NUL and open some other file.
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
    // The type is checked on the file actually opened.
    if (::fstat(fd, &st) != 0) {
        reason_ = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        reason_ = std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        reason_ = QCoreApplication::translate("RegularFile", "Not a regular file").toStdString();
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

std::string_view RegularFileReader::next() {
    // An open failure is copied into error_ at construction, so next returns empty at once.
    if (!error_.empty()) return {};
    for (;;) {
        const ssize_t n = ::read(file_.descriptor(), buffer_.data(), buffer_.size());
        if (n >= 0) return {buffer_.data(), static_cast<size_t>(n)};
        // EINTR is retried; any other failure is stored and ends reading.
        if (errno != EINTR) {
            error_ = std::strerror(errno);
            return {};
        }
    }
}

std::optional<std::string> readRegularFile(const std::string& path, size_t most, std::string* error) {
    RegularFileReader reader(path);
    std::string content;
    // Stops at most bytes: with most = 10 and a 64 KiB block, 10 bytes are taken and the loop
    // ends.
    for (std::string_view block = reader.next(); !block.empty() && content.size() < most; block = reader.next())
        content.append(block.substr(0, most - content.size()));
    if (!reader.error().empty()) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return content;
}

bool isReadableFile(const std::string& path) { return RegularFile(path).isOpen(); }

bool isRegularFile(const std::string& path) {
    // stat follows links and opens nothing.
    if (path.find('\0') != std::string::npos) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace tracktide
