#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// Reads a regular file block by block through a plain descriptor: byte
// paths, no locale, interrupted reads resumed.
class RegularFileReader {
public:
    explicit RegularFileReader(const std::string& path) : file_(path), error_(file_.reason()) {}

    // Why it could not be opened or read ("" while all is well).
    const std::string& error() const { return error_; }
    // The next block; empty at the end of the file or on a read error.
    std::string_view next();

private:
    RegularFile file_;
    std::string error_;
    std::array<char, 64 * 1024> buffer_;
};

// The first `most` bytes of a regular file; nothing when it cannot be opened
// or read, with the reason in `error` when given.
std::optional<std::string> readRegularFile(const std::string& path, size_t most, std::string* error = nullptr);

// Whether `path` names a regular file this process can open for reading.
bool isReadableFile(const std::string& path);
// Whether `path` names a regular file (following links), without opening it.
bool isRegularFile(const std::string& path);

}  // namespace tracktide
