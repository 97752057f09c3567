// Editing a full playlist of tagged entries: narrowing the jump list on one
// keystroke, sorting by artist, album and track, and undoing a Clear, with
// the memory the Clear's undo record holds beside what the entries held.
#include "core/entry_filter.h"
#include "core/playlist.h"
#include "core/playlist_history.h"
#include "core/playlist_sort.h"
#include "core/tag_reader.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace tracktide;

namespace {

// 32767 entries under /home/user/Music/<artist>/<album>/, each with tags, a
// few with accents, in a shuffled order.
struct TaggedList {
    std::vector<PlaylistEntry> entries;
    std::unordered_map<std::string, MediaTags> tags;
    TagLookup lookup;

    TaggedList() {
        std::vector<int> order(Playlist::kMaxEntries);
        for (int i = 0; i < Playlist::kMaxEntries; ++i) order[static_cast<size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        for (int i : order) {
            const int artist = i % 397, album = i % 13, track = i % 21 + 1;
            const std::string folder = "/home/user/Music/Artist " + std::to_string(artist) + "/Album " +
                                       std::to_string(album) + "/";
            const std::string name = std::to_string(track) + " - Some Title " + std::to_string(i) + ".mp3";
            entries.emplace_back(name, folder);
            tags[folder + name] = MediaTags{QString::fromUtf8("Sóme Title %1").arg(i),
                                            QStringLiteral("Artist %1").arg(artist),
                                            QStringLiteral("Album %1").arg(album), track, 215.0};
        }
        lookup = [this](const std::string& path) -> const MediaTags* {
            const auto it = tags.find(path);
            return it == tags.end() ? nullptr : &it->second;
        };
    }
};

const TaggedList& tagged() {
    static const TaggedList list;
    return list;
}

size_t heapBytes() { return mallinfo2().uordblks; }

// The first keystroke of a search: every entry is looked at.
void BM_JumpListOneKeystroke(benchmark::State& state) {
    Playlist playlist;
    playlist.appendMany(tagged().entries);
    EntryFilter filter;
    filter.rebuild(playlist, tagged().lookup);
    const QStringList words = matchingWords(QStringLiteral("some artist 39"));
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<int> rows = filter.matching(words);
        found = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["matches"] = double(found);
}

// Building what the jump list searches, once as its window opens.
void BM_JumpListBuild(benchmark::State& state) {
    Playlist playlist;
    playlist.appendMany(tagged().entries);
    EntryFilter filter;
    for (auto _ : state) filter.rebuild(playlist, tagged().lookup);
}

void BM_SortByArtistAlbumTrack(benchmark::State& state) {
    Playlist playlist;
    playlist.appendMany(tagged().entries);
    for (auto _ : state) {
        state.PauseTiming();
        playlist.replaceAll(tagged().entries);
        state.ResumeTiming();
        if (!sortPlaylist(playlist, SortKey::ArtistAlbumTrack, tagged().lookup)) state.SkipWithError("no sort");
    }
}

void BM_UndoClear(benchmark::State& state) {
    double ratio = 0;
    std::unique_ptr<Playlist> playlist;
    std::unique_ptr<PlaylistHistory> history;
    for (auto _ : state) {
        state.PauseTiming();
        history.reset();
        playlist = std::make_unique<Playlist>();
        history = std::make_unique<PlaylistHistory>(*playlist);
        ::malloc_trim(0);
        const size_t empty = heapBytes();
        playlist->appendMany(tagged().entries);
        history->forget();
        const size_t held = heapBytes() - empty;  // what the entries hold in the playlist
        playlist->clear();
        const size_t kept = heapBytes() - empty;  // all of it now in the history
        ratio = double(kept) / double(held);
        state.ResumeTiming();
        if (!history->undo() || playlist->count() != Playlist::kMaxEntries) state.SkipWithError("undo failed");
    }
    state.counters["history_over_entries"] = ratio;
}

}  // namespace

BENCHMARK(BM_JumpListOneKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpListBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByArtistAlbumTrack)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_UndoClear)->Unit(benchmark::kMillisecond)->Iterations(20);
