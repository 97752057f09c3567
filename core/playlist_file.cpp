#include "playlist_file.h"

#include "playlist.h"
#include "playlist_parser.h"
#include "regular_file.h"

namespace tracktide {

std::string LoadResult::describe() const {
    switch (stop) {
    case Stop::EndOfFile:
        return {};
    case Stop::CannotOpen:
        return "The playlist cannot be read: " + error + ".";
    case Stop::LineWithoutFolder:
        return "Line " + std::to_string(line) + " holds no folder; the entries before it were loaded.";
    case Stop::LineTooLong:
        return "Line " + std::to_string(line) + " is longer than any path can be; the entries before it were loaded.";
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
                        const std::function<void(const std::string&)>& onLoaded) {
    location.directory = directory + '/';
    location.name = name;

    LoadResult result;
    RegularFileReader reader(location.directory + name);
    if (!reader.error().empty()) {
        result.stop = LoadResult::Stop::CannotOpen;
        result.error = reader.error();
        playlist.replaceAll({});
        return result;
    }

    // Entries are gathered first and replace the old ones in one reset: the
    // room is the whole playlist, whatever it held before.
    PlaylistParser parser(Playlist::kMaxEntries);
    for (std::string_view block = reader.next(); !block.empty(); block = reader.next())
        if (!parser.feed(block, [] {})) break;
    switch (parser.stop()) {
    case PlaylistParser::Stop::None:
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
            return {false, "entry " + std::to_string(i + 1) + " (" + playlist.fullPath(i) +
                               ") holds a line break, which a playlist file cannot keep"};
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
