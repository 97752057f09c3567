// Playlist load and save on a full playlist, beside baselines that only read
// or write the same lines, so the figures can be compared within one run.
#include "bench/measure.h"
#include "core/playlist.h"
#include "core/playlist_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tracktide;

namespace {

// A temporary folder holding full.ttp with kMaxEntries lines, plus the same lines in memory for
// the write baseline.
struct Fixture {
    std::string dir;
    std::vector<std::string> lines;

    Fixture() {
        char templ[] = "/tmp/tracktide-bench-XXXXXX";
        // mkdtemp replaces XXXXXX in templ with a unique suffix and creates the folder.
        dir = ::mkdtemp(templ);
        std::ofstream out(dir + "/full.ttp", std::ios::binary);
        for (int i = 0; i < Playlist::kMaxEntries; ++i) {
            // About 60 bytes, like /home/user/Music/<artist>/<album>/<track>.mp3
            std::string line = "/home/user/Music/Artist " + std::to_string(i % 97) + "/Album " +
                               std::to_string(i % 13) + "/" + std::to_string(i) + " - Some Title.mp3";
            out << line << "\r\n";
            lines.push_back(std::move(line));
        }
    }
    // Removes each file the benchmarks may write, then the folder; rmdir only succeeds once the
    // folder is empty.
    ~Fixture() {
        std::remove((dir + "/full.ttp").c_str());
        std::remove((dir + "/saved.ttp").c_str());
        std::remove((dir + "/baseline.ttp").c_str());
        ::rmdir(dir.c_str());
    }
};

// Built on first use by whichever benchmark runs first, shared by the rest, destroyed at exit.
Fixture& fixture() {
    static Fixture f;
    return f;
}


void BM_PlaylistLoad(benchmark::State& state) {
    const Fixture& f = fixture();
    PlaylistLocation location;
    Playlist playlist;
    // Memory a full playlist costs beyond an empty one, measured on the first
    // load of the process.
    ::malloc_trim(0);
    const long before = tracktide::bench::residentBytes();
    loadPlaylist(f.dir, "full.ttp", playlist, location);
    // The difference in resident bytes, converted to MiB.
    state.counters["rss_added_MB"] = double(tracktide::bench::residentBytes() - before) / (1024.0 * 1024.0);

    for (auto _ : state) {
        // Each iteration loads into the playlist already filled by the previous load.
        const LoadResult r = loadPlaylist(f.dir, "full.ttp", playlist, location);
        if (!r.ok() || playlist.count() != Playlist::kMaxEntries) state.SkipWithError("load failed");
    }
    // Items processed lets the library report entries per second.
    state.SetItemsProcessed(state.iterations() * Playlist::kMaxEntries);
}

void BM_ReadLinesBaseline(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        std::ifstream in(f.dir + "/full.ttp", std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        benchmark::DoNotOptimize(lines.data());
        // Splitting on '\n' leaves the '\r' in each line, but the line count still equals
        // kMaxEntries, since nothing follows the last CRLF.
        if (lines.size() != size_t(Playlist::kMaxEntries)) state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations() * Playlist::kMaxEntries);
}

void BM_PlaylistSave(benchmark::State& state) {
    const Fixture& f = fixture();
    Playlist playlist;
    PlaylistLocation location;
    // Loaded once outside the loop; each iteration writes the same entries over saved.ttp.
    loadPlaylist(f.dir, "full.ttp", playlist, location);
    for (auto _ : state) {
        if (!savePlaylist(f.dir, "saved.ttp", playlist).ok) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * Playlist::kMaxEntries);
}

void BM_WriteLinesBaseline(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        // trunc makes each iteration write from empty; the stream is checked after close, so a
        // failed final flush also counts as a failure.
        std::ofstream out(f.dir + "/baseline.ttp", std::ios::binary | std::ios::trunc);
        for (const auto& line : f.lines) out << line << "\r\n";
        out.close();
        if (!out) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * Playlist::kMaxEntries);
}

}  // namespace

// The unit only sets how times are reported, not how they are measured.
BENCHMARK(BM_PlaylistLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaylistSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLinesBaseline)->Unit(benchmark::kMillisecond);

// Supplies main, which reads the library's own flags and runs every registered benchmark.
BENCHMARK_MAIN();
