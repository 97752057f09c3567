#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tracktide {

// What a set of paths given to the program (arguments, a second start's
// arguments, a drop, the media interface's OpenUri) comes to.
struct GatheredMedia {
    // One Tracktide playlist given alone: loaded, not appended.
    std::optional<std::string> tracktidePlaylist;
    // The media files to append, in order: files as given, folders with their
    // subfolders as the file windows sort them, the entries of playlists.
    std::vector<std::string> paths;
    // One line for each path that added nothing, naming it and why.
    std::vector<std::string> problems;
    int skippedUrls = 0;                  // in playlists: URLs of other schemes
    std::vector<std::string> lineBreaks;  // names a playlist file cannot keep
    bool stopped = false;                 // a stop was asked for: the rest was not looked at
};

// Looks at each path (made absolute against `baseFolder`) and reads folders
// and playlists. Blocking: run it off the event loop. Only regular files are
// opened; a pipe or device is refused unread. A stop asked for through
// `stop` ends the walk at the next file or folder it would look at.
GatheredMedia gatherMedia(const std::vector<std::string>& given, const std::string& baseFolder,
                          std::stop_token stop = {});

}  // namespace tracktide
