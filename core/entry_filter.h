#pragma once

#include "core/playlist_sort.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tracktide {

class Playlist;

// Text as the jump list compares it: case folded and without accents, so
// "Beyonce" finds "Beyoncé".
QString foldForMatching(const QString& text);
// The words typed, folded; spaces separate them.
QStringList matchingWords(const QString& typed);

// What the jump list searches, built once from the playlist: each entry's
// file name and, where the tag cache already holds them, its title, artist
// and album, folded. Building it reads only memory, never a file, so typing
// never waits for tags or the disk.
class EntryFilter {
public:
    void rebuild(const Playlist& playlist, const TagLookup& tags);
    int size() const { return static_cast<int>(texts_.size()); }

    // The rows (ascending) whose name or tags hold every word; every row for
    // no words.
    std::vector<int> matching(const QStringList& words) const;
    // The same among `rows` only: a longer query only narrows a shorter one.
    std::vector<int> matching(const QStringList& words, const std::vector<int>& rows) const;

private:
    std::vector<QString> texts_;
};

}  // namespace tracktide
