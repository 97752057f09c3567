#pragma once

#include <string>

namespace tracktide {

// A file opened for reading only if it is a regular file. Opening never
// blocks: a named pipe, socket, device or folder is refused at once, since
// waiting for a pipe's writer would freeze whoever asked.
class RegularFile {
public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // Why it could not be opened, in the system's words ("" when open).
    const std::string& reason() const { return reason_; }

private:
    int fd_ = -1;
    std::string reason_;
};

// Whether `path` names a regular file this process can open for reading.
bool isReadableFile(const std::string& path);
// Whether `path` names a regular file (following links), without opening it.
bool isRegularFile(const std::string& path);

}  // namespace tracktide
