#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tracktide {

class Playlist;
struct MediaTags;

enum class SortKey {
    FileName,
    FullPath,
    Title,
    ArtistAlbumTrack,  // artist, then album, then track number
};

// The tags known for a path, or nullptr: only what is already in memory,
// never a read of the file.
using TagLookup = std::function<const MediaTags*(const std::string& path)>;

// The order that sorts the playlist by `key`: row i should take the entry of
// row order[i]. Case is ignored and numbers compare as numbers; the sort is
// stable, and entries whose tag is unknown or empty come last.
std::vector<int> sortedOrder(const Playlist& playlist, SortKey key, const TagLookup& tags);

// Sorts the playlist in one edit; the highlight and the current entry follow
// their entries. False, with no edit, when it already was in that order.
bool sortPlaylist(Playlist& playlist, SortKey key, const TagLookup& tags);
// Turns the order round, in one edit.
bool reversePlaylist(Playlist& playlist);

}  // namespace tracktide
