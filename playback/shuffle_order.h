#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace tracktide {

// The order Shuffle plays a playlist in, by entry index: laps through the
// whole playlist in a random order, each entry once a lap, and a history of
// what played that Previous walks back through (and Next forward again).
// A new lap never starts with the entry that just played (unless it is the
// only one). Edits of the playlist are told as row edits: an added entry
// joins the part of the lap still to come, a removed one leaves the lap and
// the history, a moved one keeps its place in both.
//
// Knows no player and no model; the random source is seeded by the owner.
class ShuffleOrder {
public:
    explicit ShuffleOrder(std::uint32_t seed) : random_(seed) {}
    void reseed(std::uint32_t seed) { random_.seed(seed); }

    // A fresh lap over `count` entries with nothing played yet.
    void restart(int count);
    // The entry now playing, however it was chosen; one that was still to
    // come this lap no longer is. The history forward of the entry playing
    // (after Previous) gives way to it.
    void played(int entry);

    // Where Next goes: forward through the history, else the next entry of
    // the lap, starting a new lap after the last. None on an empty playlist.
    std::optional<int> next();
    // Where Previous goes: the entry that played before the one playing.
    // None when nothing did (the history begins here).
    std::optional<int> previous();

    // Row edits, numbered as the model numbers them.
    void inserted(int first, int count);
    void removed(int first, int count);
    // Rows [first, first + count) now stand before the old row `destination`.
    void moved(int first, int count, int destination);

    int entryCount() const { return count_; }
    // The entries still to come this lap, the next one first.
    std::vector<int> toCome() const { return {toCome_.rbegin(), toCome_.rend()}; }

private:
    static constexpr int kRemoved = -1;  // the entry playing left the playlist
    static constexpr size_t kHistoryLimit = 1 << 16;

    void startLap();
    // Drops a removed entry that was playing once the history moves off it.
    void leaveRemovedEntry();
    template <typename Map>
    void renumber(Map map);

    std::mt19937 random_;
    int count_ = 0;
    std::vector<int> history_;  // what played, oldest first
    int cursor_ = -1;           // history_[cursor_] plays now; -1 before the first
    std::vector<int> toCome_;   // the rest of this lap, the next one last
};

}  // namespace tracktide
