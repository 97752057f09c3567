#pragma once

#include <QStringList>

#include <string>
#include <string_view>

namespace tracktide {

// What a path given to the program (an argument, a drop, a URI) holds.
enum class FileKind {
    Media,              // a file to play
    TracktidePlaylist,  // ".ttp": one full path per line
    ForeignPlaylist,    // M3U, M3U8 or PLS from another player
    Other,              // anything else: text, a program, ...
};

// The media types the program plays, as the desktop names them: the types of
// the Add Files window's patterns and the other common audio and video types
// GStreamer decodes. The desktop entry and the media interface declare this
// list, with playlistMimeTypes().
const QStringList& mediaMimeTypes();
// The M3U, M3U8 and PLS types and the program's own playlist type.
const QStringList& playlistMimeTypes();

// The Add Files window's patterns for media, in its order ("*.mp3" first).
// Each plays whatever type the desktop gives its extension (".wm" has none).
const QStringList& mediaPatterns();

// Whether a path's name ends in ".ttp", the program's own playlists.
bool isTracktidePlaylistName(std::string_view path);

// A regular file's kind: by its name, and by its content where the name
// does not tell. Call only for a regular file (reading a pipe would block).
FileKind kindOfFile(const std::string& path);
// Whether a name found in a folder is media, by the name alone (folders may
// hold thousands of files, and their content is not read).
bool isMediaName(const std::string& name);
// Whether a file is named as sound alone ("audio/..." by its extension; the
// file is not read).
bool isSoundName(const std::string& name);

}  // namespace tracktide
