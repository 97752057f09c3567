#include "playlist_sort.h"

#include "natural_compare.h"
#include "playlist.h"
#include "tag_reader.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <limits>
#include <numeric>

namespace tracktide {

namespace {

// What one entry is sorted by, as shown.
struct SortFields {
    QString first;
    QString second;
    int track = 0;  // 0: none
};

QString keyOf(const QString& text) { return text.isEmpty() ? QString() : naturalSortKey(text.toCaseFolded()); }

QString shown(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Empty (an unknown tag) after anything known.
int compareField(const QString& a, const QString& b) {
    if (a.isEmpty() != b.isEmpty()) return a.isEmpty() ? 1 : -1;
    return a.compare(b);
}

// Each text's place among the distinct texts, unknown (empty) ones last.
// Only the distinct texts are folded and keyed: an artist is done once.
std::vector<int> ranksOf(const std::vector<QString>& texts) {
    QHash<QString, int> index;
    std::vector<QString> distinct;  // their keys
    std::vector<int> ofRow(texts.size());
    for (size_t row = 0; row < texts.size(); ++row) {
        const auto found = index.constFind(texts[row]);
        if (found != index.constEnd()) {
            ofRow[row] = *found;
            continue;
        }
        ofRow[row] = static_cast<int>(distinct.size());
        index.insert(texts[row], ofRow[row]);
        distinct.push_back(keyOf(texts[row]));
    }
    std::vector<int> byText(distinct.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(), [&](int a, int b) {
        return compareField(distinct[static_cast<size_t>(a)], distinct[static_cast<size_t>(b)]) < 0;
    });
    std::vector<int> rank(distinct.size());
    // Texts that differ only in case share their key, and so their rank.
    int place = -1;
    for (size_t i = 0; i < byText.size(); ++i) {
        const size_t at = static_cast<size_t>(byText[i]);
        if (i == 0 || distinct[at] != distinct[static_cast<size_t>(byText[i - 1])]) ++place;
        rank[at] = place;
    }
    for (int& r : ofRow) r = rank[static_cast<size_t>(r)];
    return ofRow;
}

SortFields fieldsOf(const Playlist& playlist, int row, SortKey key, const TagLookup& tags) {
    SortFields fields;
    switch (key) {
    case SortKey::FileName:
        fields.first = shown(playlist.name(row));
        break;
    case SortKey::FullPath:
        fields.first = shown(playlist.fullPath(row));
        break;
    case SortKey::Title:
        if (const MediaTags* known = tags ? tags(playlist.fullPath(row)) : nullptr)
            fields.first = known->title;
        break;
    case SortKey::ArtistAlbumTrack:
        if (const MediaTags* known = tags ? tags(playlist.fullPath(row)) : nullptr) {
            fields.first = known->artist;
            fields.second = known->album;
            fields.track = known->trackNumber;
        }
        break;
    }
    return fields;
}

}  // namespace

std::vector<int> sortedOrder(const Playlist& playlist, SortKey key, const TagLookup& tags) {
    const size_t n = static_cast<size_t>(playlist.count());
    std::vector<QString> firsts, seconds;
    std::vector<int> tracks;
    firsts.reserve(n);
    for (int row = 0; row < playlist.count(); ++row) {
        SortFields fields = fieldsOf(playlist, row, key, tags);
        firsts.push_back(std::move(fields.first));
        if (key == SortKey::ArtistAlbumTrack) {
            seconds.push_back(std::move(fields.second));
            // No number: after every numbered track.
            tracks.push_back(fields.track > 0 ? fields.track : std::numeric_limits<int>::max());
        }
    }
    // Texts repeat (an artist, an album): each distinct one is compared once,
    // and the rows are then sorted by whole numbers.
    const std::vector<int> first = ranksOf(firsts);
    const std::vector<int> second = key == SortKey::ArtistAlbumTrack ? ranksOf(seconds) : std::vector<int>();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const size_t x = static_cast<size_t>(a), y = static_cast<size_t>(b);
        if (first[x] != first[y]) return first[x] < first[y];
        if (key != SortKey::ArtistAlbumTrack) return false;
        // A track without an artist is still placed by its album and number.
        if (second[x] != second[y]) return second[x] < second[y];
        return tracks[x] < tracks[y];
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
