#include "playlist_sort.h"

#include "natural_compare.h"
#include "playlist.h"
#include "tag_reader.h"

#include <QString>

#include <algorithm>
#include <numeric>

namespace tracktide {

namespace {

// What one entry is sorted by, folded once before the sort.
struct SortFields {
    QString first;
    QString second;
    int track = 0;  // 0: none
};

QString folded(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size())).toCaseFolded();
}

// Empty (an unknown tag) after anything known.
int compareField(const QString& a, const QString& b) {
    if (a.isEmpty() != b.isEmpty()) return a.isEmpty() ? 1 : -1;
    return naturalCompare(a, b);
}

int compareTrack(int a, int b) {
    if ((a == 0) != (b == 0)) return a == 0 ? 1 : -1;
    return a < b ? -1 : a > b ? 1 : 0;
}

SortFields fieldsOf(const Playlist& playlist, int row, SortKey key, const TagLookup& tags) {
    SortFields fields;
    switch (key) {
    case SortKey::FileName:
        fields.first = folded(playlist.name(row));
        break;
    case SortKey::FullPath:
        fields.first = folded(playlist.fullPath(row));
        break;
    case SortKey::Title:
        if (const MediaTags* known = tags ? tags(playlist.fullPath(row)) : nullptr)
            fields.first = known->title.toCaseFolded();
        break;
    case SortKey::ArtistAlbumTrack:
        if (const MediaTags* known = tags ? tags(playlist.fullPath(row)) : nullptr) {
            fields.first = known->artist.toCaseFolded();
            fields.second = known->album.toCaseFolded();
            fields.track = known->trackNumber;
        }
        break;
    }
    return fields;
}

}  // namespace

std::vector<int> sortedOrder(const Playlist& playlist, SortKey key, const TagLookup& tags) {
    std::vector<SortFields> fields;
    fields.reserve(static_cast<size_t>(playlist.count()));
    for (int row = 0; row < playlist.count(); ++row) fields.push_back(fieldsOf(playlist, row, key, tags));
    std::vector<int> order(fields.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const SortFields& x = fields[static_cast<size_t>(a)];
        const SortFields& y = fields[static_cast<size_t>(b)];
        if (const int c = compareField(x.first, y.first)) return c < 0;
        if (key != SortKey::ArtistAlbumTrack) return false;
        // A track without an artist is still placed by its album and number.
        if (const int c = compareField(x.second, y.second)) return c < 0;
        return compareTrack(x.track, y.track) < 0;
    });
    return order;
}

bool sortPlaylist(Playlist& playlist, SortKey key, const TagLookup& tags) {
    if (playlist.count() < 2) return false;
    const std::vector<int> order = sortedOrder(playlist, key, tags);
    if (std::is_sorted(order.begin(), order.end())) return false;  // already in that order
    return playlist.reorder(order);
}

bool reversePlaylist(Playlist& playlist) {
    if (playlist.count() < 2) return false;
    std::vector<int> order(static_cast<size_t>(playlist.count()));
    std::iota(order.rbegin(), order.rend(), 0);
    return playlist.reorder(order);
}

}  // namespace tracktide
