#pragma once

#include "atomic_file.h"

#include <functional>
#include <string>
#include <string_view>

namespace tracktide {

class Playlist;

// Where the playlist last loaded lives: its folder followed by '/' and its
// file name. Written back to the state files on closing.
struct PlaylistLocation {
    std::string directory;
    std::string name;
};

struct LoadResult {
    enum class Stop {
        EndOfFile,          // every line read
        CannotOpen,         // the file could not be opened or read
        LineWithoutFolder,  // line `line` holds no '/'
        LineTooLong,        // line `line` is longer than any path can be
        PlaylistFull,       // line `line` did not fit into the playlist
    };
    Stop stop = Stop::EndOfFile;
    int line = 0;        // 1-based line that ended the load, if any
    std::string error;   // the system's reason for CannotOpen
    int entriesRead = 0;

    bool ok() const { return stop == Stop::EndOfFile; }
    std::string describe() const;
};

// Appends the entry made from `path` to the playlist; false when the line
// has no '/' or the playlist is full.
bool appendEntryFromPath(std::string_view path, Playlist& playlist);

// Replaces the playlist with the lines of directory + '/' + name. The
// location is remembered before the file is opened and the current index goes back
// to 0. `onLoaded` runs once with `name` when at least one line was taken,
// so a window can show it in its caption. A failure ends the load; entries read so far stay.
// A CR anywhere is dropped, an LF ends a line, text after the last LF is
// ignored.
LoadResult loadPlaylist(const std::string& directory, const std::string& name,
                        Playlist& playlist, PlaylistLocation& location,
                        const std::function<void(const std::string&)>& onLoaded = {});

// Whether a path holds CR or LF, which a playlist line cannot keep.
bool holdsLineBreak(std::string_view path);

// Writes every entry's full path and CR LF to directory + '/' + name,
// replacing the file atomically. An empty playlist gives an empty file. A
// playlist with a path holding CR or LF is refused, naming that entry, and
// nothing is written.
WriteResult savePlaylist(const std::string& directory, const std::string& name,
                         const Playlist& playlist);

}  // namespace tracktide
