#pragma once

#include "core/file_url.h"
#include "core/playlist.h"

#include <string>
#include <string_view>
#include <vector>

namespace tracktide {

// The entries of a playlist from another player: M3U and M3U8 (one entry a
// line, '#' lines are comments) or PLS ("[playlist]" with File1=, File2=...).
// Relative paths are resolved against the playlist's folder, file:// URLs
// are decoded to paths, URLs of other schemes are skipped and counted.
// Lines that cannot name a local file (control characters, longer than any
// path) are left out. Paths are the system's bytes.
//
// No more entries are kept than a playlist can hold: the rest are only
// counted, so a playlist of millions of lines costs no more memory than a
// full playlist.
struct ForeignPlaylist {
    bool ok = false;
    std::string error;                // why it could not be read
    std::vector<std::string> paths;   // absolute, in playlist order
    int skippedUrls = 0;              // http://, https://, ... entries
    int leftOut = 0;                  // entries past the most that are kept
};

ForeignPlaylist readForeignPlaylist(const std::string& path, int most = Playlist::kMaxEntries);

// The parsing alone, for content already read; `folder` has no trailing '/'.
ForeignPlaylist parseForeignPlaylist(std::string_view content, const std::string& folder,
                                     int most = Playlist::kMaxEntries);

}  // namespace tracktide
