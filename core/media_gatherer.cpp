/*
 * Turns the paths given to the program into one GatheredMedia. gatherMedia first resolves each
 * given string: a file URL is decoded, any other URL is refused, and a plain path is made absolute
 * against the base folder. It then hands the path to a single Gatherer, whose take() stats it and
 * routes it: folders are walked recursively, media files are added, playlists are read through
 * readForeignPlaylist, and anything else becomes a problem line. Every route writes into the same
 * GatheredMedia, held by reference. The visited set is shared across all given paths of one call.
 * A stop request is checked before each given path and each folder.
 */
#include "media_gatherer.h"

#include "folder_listing.h"
#include "foreign_playlist.h"
#include "media_types.h"
#include "playlist_file.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace tracktide {

namespace {

// Far deeper than any collection, and within the stack of a worker thread
// (each level is one call); a link back up is caught by the visited set.
constexpr int kDeepestFolder = 1024;

// Why a path gives nothing, in the user's language.
std::string reason(const char* english) {
    // The text must also be marked with QT_TRANSLATE_NOOP at the call site, under the same
    // "MediaGatherer" context, so that it is collected for translation; here it is only looked up.
    return QCoreApplication::translate("MediaGatherer", english).toStdString();
}

// Built once per gatherMedia call and holds `out` by reference, so it must not outlive the
// GatheredMedia it fills.
class Gatherer {
public:
    Gatherer(GatheredMedia& out, std::stop_token stop) : out_(out), stop_(std::move(stop)) {}

    // Latches the stop into out_.stopped, so the loop in gatherMedia and the early returns inside
    // the walk agree on it.
    bool stopped() {
        if (stop_.stop_requested()) out_.stopped = true;
        return out_.stopped;
    }

    // `alone` is true only when exactly one path was given. A Tracktide playlist is then recorded
    // to be loaded; among several paths it falls through and its entries are appended like a
    // foreign playlist's.
    void take(const std::string& path, bool alone) {
        if (stopped()) return;
        struct stat st {};
        // stat follows symbolic links, so a link to a folder is walked as that folder.
        if (::stat(path.c_str(), &st) != 0) return problem(path, std::strerror(errno));
        if (S_ISDIR(st.st_mode)) return folder(path, 0);
        // Non-regular files are refused before kindOfFile, which may read content, and reading a
        // pipe would block.
        if (!S_ISREG(st.st_mode))
            return problem(path, reason(QT_TRANSLATE_NOOP("MediaGatherer", "it is not a regular file")));
        switch (kindOfFile(path)) {
        case FileKind::Media:
            return add(path);
        case FileKind::TracktidePlaylist:
            if (alone) {
                out_.tracktidePlaylist = path;
                return;
            }
            [[fallthrough]];
        case FileKind::ForeignPlaylist:
            return playlist(path);
        case FileKind::Other:
            return problem(path, reason(QT_TRANSLATE_NOOP("MediaGatherer",
                                                          "it is not a media file, a folder or a playlist")));
        }
    }

private:
    // Each problem is one line in the form "path: why".
    void problem(const std::string& path, const std::string& why) { out_.problems.push_back(path + ": " + why); }

    void add(const std::string& path) {
        // Paths holding CR or LF are kept apart because savePlaylist refuses to write them.
        if (holdsLineBreak(path))
            out_.lineBreaks.push_back(path);
        else
            out_.paths.push_back(path);
    }

    // Depth counts from 0 at a folder given directly; each subfolder adds 1.
    void folder(const std::string& path, int depth) {
        if (stopped()) return;
        if (depth > kDeepestFolder)
            return problem(path, QCoreApplication::translate(
                                     "MediaGatherer",
                                     "it lies more than %1 folders deep, too deep to follow, and was left out")
                                     .arg(kDeepestFolder)
                                     .toStdString());
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            // Only a name too long to follow is reported; any other stat failure inside the walk
            // drops the entry silently.
            if (errno == ENAMETOOLONG) problem(path, std::strerror(errno));  // a name the system cannot follow
            return;
        }
        // The key is (device, inode). Because the set lives across all given paths, the same
        // folder given twice, or reached through a link, adds its files once.
        if (!visited_.insert({st.st_dev, st.st_ino}).second) return;  // reached again through a link
        const auto files = listFolder(path, EntryKind::Files);
        if (!files) {
            // A folder that cannot be listed is reported only when it was given directly. If errno
            // was left at 0, EACCES is reported instead.
            if (depth == 0) problem(path, std::strerror(errno ? errno : EACCES));
            return;
        }
        // A folder's files are added by name alone, before any of its subfolders is entered.
        for (const FolderEntry& file : *files)
            if (isMediaName(file.bytes)) add(childPath(path, file.bytes));
        // If the subfolders cannot be listed, the files already added stay and the folder adds
        // nothing more.
        if (const auto subfolders = listFolder(path, EntryKind::Folders))
            for (const FolderEntry& sub : *subfolders) folder(childPath(path, sub.bytes), depth + 1);
    }

    void playlist(const std::string& path) {
        // Each playlist is read with its own limit of Playlist::kMaxEntries; the entries past that
        // limit are only counted.
        const ForeignPlaylist read = readForeignPlaylist(path);
        if (!read.ok) return problem(path, read.error);
        out_.skippedUrls += read.skippedUrls;
        out_.leftOutEntries += read.leftOut;
        // A playlist holding only URLs of other schemes is not reported as naming no file, because
        // its skipped URLs are counted.
        if (read.paths.empty() && read.skippedUrls == 0)
            return problem(path, reason(QT_TRANSLATE_NOOP("MediaGatherer", "the playlist names no file")));
        for (const std::string& entry : read.paths) add(entry);
    }

    GatheredMedia& out_;
    std::stop_token stop_;
    std::set<std::pair<dev_t, ino_t>> visited_;
};

// A leading '/' keeps the path as it is. Otherwise the path is joined to the base; for example
// "a.mp3" with base "/home/u" goes through childPath.
std::string absolute(const std::string& path, const std::string& base) {
    if (!path.empty() && path.front() == '/') return path;
    return childPath(base, path);
}

}  // namespace

GatheredMedia gatherMedia(const std::vector<std::string>& given, const std::string& baseFolder,
                          std::stop_token stop) {
    GatheredMedia out;
    Gatherer gatherer(out, std::move(stop));
    for (const std::string& path : given) {
        // Once stopped, the remaining given paths are not looked at.
        if (gatherer.stopped()) break;
        if (path.empty()) continue;
        // The desktop hands files over as URLs (a desktop entry's %U).
        switch (kindOfUrl(path)) {
        case UrlKind::LocalFile:
            gatherer.take(pathOfFileUrl(path), given.size() == 1);
            break;
        case UrlKind::Other:
            out.problems.push_back(path + ": " + reason(QT_TRANSLATE_NOOP("MediaGatherer", "it is not a local file")));
            break;
        case UrlKind::NotAUrl:
            gatherer.take(absolute(path, baseFolder), given.size() == 1);
            break;
        }
    }
    return out;
}

}  // namespace tracktide
