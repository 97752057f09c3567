/*
 * Writes the shown playlist to kept.ttp in the data folder and reads it back at start-up through
 * PlaylistParser. A kept file whose modification time is strictly earlier than lastdir.ini's or
 * lastfile.ini's is passed over, and one that cannot be read whole is renamed aside.
 */
#include "kept_playlist.h"

#include "core/playlist.h"
#include "core/playlist_file.h"
#include "core/playlist_parser.h"
#include "core/regular_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tracktide {

namespace {

bool modifiedAt(const std::string& path, timespec& when) {
    struct stat st {};
    // lstat gives a symbolic link's own time, not its target's.
    if (::lstat(path.c_str(), &st) != 0) return false;
    when = st.st_mtim;
    return true;
}

bool earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

WriteResult KeptPlaylist::keep(const Playlist& playlist) const {
    QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folder_)));
    std::string folder = folder_;
    // savePlaylist takes folder and name apart, so one trailing slash goes: "/d/" becomes "/d",
    // while "/" stays.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return savePlaylist(folder, "kept.ttp", playlist);
}

bool KeptPlaylist::olderThanStateFiles() const {
    timespec kept{};
    if (!modifiedAt(path(), kept)) return false;
    for (const char* name : {"lastdir.ini", "lastfile.ini"}) {
        timespec state{};
        if (modifiedAt(folder_ + name, state) && earlier(kept, state)) return true;
    }
    return false;
}

std::string KeptPlaylist::setAside() const {
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    // The first free name wins: with the plain name and -1 taken, -2 is used; a failed rename, or
    // 1000 taken names, give an empty string.
    for (int n = 0; n < 1000; ++n) {
        const std::string name = "kept-unreadable-" + stamp + (n ? "-" + std::to_string(n) : "") + ".ttp";
        if (exists(folder_ + name)) continue;
        return ::rename(path().c_str(), (folder_ + name).c_str()) == 0 ? name : std::string();
    }
    return {};
}

KeptPlaylist::RestoreResult KeptPlaylist::restoreInto(Playlist& playlist) const {
    RestoreResult result;
    if (!exists(path()) || olderThanStateFiles()) return result;

    const RegularFile file(path());
    PlaylistParser parser(Playlist::kMaxEntries);
    if (file.isOpen()) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(file.descriptor(), buffer, sizeof buffer);
            // An interrupted read is retried; any other error stops with its reason, and 0 bytes
            // mark the end.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result.reason = std::strerror(errno);
            if (n <= 0 || !parser.feed(std::string_view(buffer, static_cast<size_t>(n)), [] {})) break;
        }
    } else {
        result.reason = file.reason();
    }
    // A parser that stopped before the end makes the whole list unreadable, naming the last line
    // it counted.
    if (result.reason.empty() && parser.stop() != PlaylistParser::Stop::None)
        result.reason = "line " + std::to_string(parser.lines()) + " is no playlist entry";
    if (!result.reason.empty()) {
        result.outcome = Outcome::SetAside;
        result.setAsideAs = setAside();
        return result;
    }
    playlist.replaceAll(std::move(parser.entries()));
    result.outcome = Outcome::Restored;
    return result;
}

}  // namespace tracktide
