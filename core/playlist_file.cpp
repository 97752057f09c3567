/*
 * Reads and writes the program's own playlists, one full path per line. loadPlaylist reads the
 * file block by block through RegularFileReader and feeds each block to a PlaylistParser until
 * either stops. It maps the parser's stop onto a LoadResult and puts the gathered entries into the
 * playlist with one replaceAll. LoadResult::describe turns that result into a message for the
 * user. savePlaylist refuses any path holding a line break, then writes every entry followed by
 * CRLF in one atomic write.
 */
#include "playlist_file.h"

#include "playlist.h"
#include "playlist_parser.h"
#include "regular_file.h"

#include <QCoreApplication>

namespace tracktide {

namespace {
// Shown to the user, so in the user's language.
QString text(const char* english) { return QCoreApplication::translate("LoadResult", english); }
}  // namespace

std::string LoadResult::describe() const {
    switch (stop) {
    case Stop::EndOfFile:
        // A load that reached the end of the file has nothing to report, so the text is empty.
        return {};
    case Stop::CannotOpen:
        return text(QT_TRANSLATE_NOOP("LoadResult",
                                      "The playlist cannot be read: %1."))
            .arg(QString::fromStdString(error))
            .toStdString();
    case Stop::LineWithoutFolder:
        return text(QT_TRANSLATE_NOOP("LoadResult",
                                      "Line %1 holds no folder; the entries before it were loaded."))
            .arg(line)
            .toStdString();
    case Stop::LineTooLong:
        return text(QT_TRANSLATE_NOOP("LoadResult",
                                      "Line %1 is longer than any path can be; the entries before it were loaded."))
            .arg(line)
            .toStdString();
    case Stop::PlaylistFull:
        return text(QT_TRANSLATE_NOOP("LoadResult",
                                      "The playlist is full at line %1; the entries before it were loaded."))
            .arg(line)
            .toStdString();
    }
    // Reached only for a value outside the enumeration.
    return {};
}

bool appendEntryFromPath(std::string_view path, Playlist& playlist) {
    const auto entry = PlaylistEntry::fromPath(std::string(path));
    // False both for a path without '/' and for a full playlist.
    return entry && playlist.append(entry->name(), entry->directory());
}

LoadResult loadPlaylist(const std::string& directory, const std::string& name,
                        Playlist& playlist, PlaylistLocation& location,
                        const std::function<void(const std::string&)>& onLoaded) {
    // Set before opening, so even a failed load leaves the location naming the file.
    location.directory = directory + '/';
    location.name = name;

    LoadResult result;
    RegularFileReader reader(location.directory + name);
    if (!reader.error().empty()) {
        result.stop = LoadResult::Stop::CannotOpen;
        result.error = reader.error();
        // A file that cannot be opened still empties the playlist, and this is recorded as a
        // Replace edit that can be undone.
        playlist.replaceAll({});
        return result;
    }

    // Entries are gathered first and replace the old ones in one reset: the
    // room is the whole playlist, whatever it held before.
    PlaylistParser parser(Playlist::kMaxEntries);
    // An empty block ends the reading; a false from feed ends it early at the parser's stop.
    for (std::string_view block = reader.next(); !block.empty(); block = reader.next())
        if (!parser.feed(block, [] {})) break;
    switch (parser.stop()) {
    case PlaylistParser::Stop::None:
        // A read error after the opening is reported as CannotOpen, yet the entries parsed before
        // it are still loaded.
        if (!reader.error().empty()) {
            result.stop = LoadResult::Stop::CannotOpen;
            result.error = reader.error();
        }
        break;
    case PlaylistParser::Stop::LineWithoutFolder:
        result.stop = LoadResult::Stop::LineWithoutFolder;
        break;
    case PlaylistParser::Stop::LineTooLong:
        result.stop = LoadResult::Stop::LineTooLong;
        break;
    case PlaylistParser::Stop::Full:
        result.stop = LoadResult::Stop::PlaylistFull;
        break;
    }
    // The line the parser had reached is kept only when the load ended early.
    if (!result.ok()) result.line = parser.lines();

    // The playlist's views are reset once, with everything read.
    result.entriesRead = playlist.replaceAll(std::move(parser.entries()));
    // Once a load, however long the playlist: the caption names it.
    if (result.entriesRead > 0 && onLoaded) onLoaded(name);
    return result;
}

bool holdsLineBreak(std::string_view path) { return path.find_first_of("\r\n") != std::string_view::npos; }

WriteResult savePlaylist(const std::string& directory, const std::string& name,
                         const Playlist& playlist) {
    // A line break inside a path would split it into two lines on reading,
    // and the load would end there: refuse before anything is written.
    for (int i = 0; i < playlist.count(); ++i)
        if (holdsLineBreak(playlist.fullPath(i)))
            return {false, QCoreApplication::translate("LoadResult",
                                                       "entry %1 (%2) holds a line break, which a playlist file "
                                                       "cannot keep")
                               .arg(i + 1)
                               .arg(QString::fromLocal8Bit(playlist.fullPath(i)))
                               .toLocal8Bit()
                               .toStdString()};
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
    // The result of the atomic write is returned as it is.
    return writeFileAtomically(directory + '/' + name, content);
}

}  // namespace tracktide
