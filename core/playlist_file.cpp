#include "playlist_file.h"

#include "playlist.h"
#include "playlist_parser.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace tracktide {

namespace {

// Reads a file in blocks through a plain descriptor: byte paths, no locale.
class FileReader {
public:
    explicit FileReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) error_ = EISDIR;
    }
    ~FileReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    int error() const { return error_; }

    // Next block; empty at the end of the file or on a read error.
    std::string_view next() {
        if (error_ != 0) return {};
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n >= 0) return {buffer_, static_cast<size_t>(n)};
            if (errno != EINTR) {
                error_ = errno;
                return {};
            }
        }
    }

private:
    int fd_;
    int error_ = 0;
    char buffer_[64 * 1024];
};

}  // namespace

std::string LoadResult::describe() const {
    switch (stop) {
    case Stop::EndOfFile:
        return {};
    case Stop::CannotOpen:
        return "The playlist cannot be read: " + error + ".";
    case Stop::LineWithoutFolder:
        return "Line " + std::to_string(line) + " holds no folder; the entries before it were loaded.";
    case Stop::PlaylistFull:
        return "The playlist is full at line " + std::to_string(line) +
               "; the entries before it were loaded.";
    }
    return {};
}

bool appendEntryFromPath(std::string_view path, Playlist& playlist) {
    const auto entry = PlaylistEntry::fromPath(std::string(path));
    return entry && playlist.append(entry->name(), entry->directory());
}

LoadResult loadPlaylist(const std::string& directory, const std::string& name,
                        Playlist& playlist, PlaylistLocation& location,
                        const std::function<void(const std::string&)>& onLineRead) {
    playlist.clear();
    playlist.resetCurrentIndex();
    location.directory = directory + '/';
    location.name = name;

    LoadResult result;
    FileReader reader(location.directory + name);
    if (reader.error() != 0) {
        result.stop = LoadResult::Stop::CannotOpen;
        result.error = std::strerror(reader.error());
        return result;
    }

    // Entries are gathered first and handed to the model in one insertion.
    PlaylistParser parser(Playlist::kMaxEntries - playlist.count());
    const auto lineTaken = [&] {
        if (onLineRead) onLineRead(name);
    };
    for (std::string_view block = reader.next(); !block.empty(); block = reader.next())
        if (!parser.feed(block, lineTaken)) break;
    switch (parser.stop()) {
    case PlaylistParser::Stop::None:
        if (reader.error() != 0) {
            result.stop = LoadResult::Stop::CannotOpen;
            result.error = std::strerror(reader.error());
        }
        break;
    case PlaylistParser::Stop::LineWithoutFolder:
        result.stop = LoadResult::Stop::LineWithoutFolder;
        break;
    case PlaylistParser::Stop::Full:
        result.stop = LoadResult::Stop::PlaylistFull;
        break;
    }
    if (!result.ok()) result.line = parser.lines();

    result.entriesRead = playlist.appendMany(std::move(parser.entries()));
    return result;
}

WriteResult savePlaylist(const std::string& directory, const std::string& name,
                         const Playlist& playlist) {
    std::string content;
    size_t size = 0;
    for (int i = 0; i < playlist.count(); ++i)
        size += playlist.directory(i).size() + playlist.name(i).size() + 2;
    content.reserve(size);
    for (int i = 0; i < playlist.count(); ++i) {
        content += playlist.directory(i);
        content += playlist.name(i);
        content += "\r\n";
    }
    return writeFileAtomically(directory + '/' + name, content);
}

}  // namespace tracktide
