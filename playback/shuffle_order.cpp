/*
 * Keeps a random play order over playlist entry indices. toCome_ holds the rest of the lap with
 * the next entry at its back, and history_ records what played, with cursor_ on the entry playing.
 * next() replays forward history before it draws from the lap, and played() cuts off that forward
 * history, appends the entry and takes it out of the lap. Playlist edits pass through renumber,
 * which maps the indices in both lists and drops removed entries. The entry playing is the
 * exception: it stays as kRemoved until leaveRemovedEntry steps off it. Until restart or inserted
 * sets a count, next() returns nothing.
 */
#include "shuffle_order.h"

#include <algorithm>
#include <numeric>

namespace tracktide {

void ShuffleOrder::restart(int count) {
    count_ = std::max(count, 0);
    history_.clear();
    cursor_ = -1;
    // The history has just been cleared, so cursor_ is -1 and the new lap skips the check against
    // the entry that just played.
    startLap();
}

void ShuffleOrder::startLap() {
    toCome_.resize(size_t(count_));
    std::iota(toCome_.begin(), toCome_.end(), 0);
    std::shuffle(toCome_.begin(), toCome_.end(), random_);
    // The lap must not begin with the entry that just played.
    if (count_ > 1 && cursor_ >= 0 && toCome_.back() == history_[size_t(cursor_)]) {
        // next() draws from the back, so the entry that just played is swapped with a random slot
        // other than the last. For example, with count 3, lap [2,0,1] and 1 just played, index 0
        // or 1 trades places with the back.
        std::uniform_int_distribution<size_t> other(0, toCome_.size() - 2);
        std::swap(toCome_.back(), toCome_[other(random_)]);
    }
}

void ShuffleOrder::leaveRemovedEntry() {
    // Acts only when the entry playing was removed. Erasing it and stepping back leaves the cursor
    // on the entry before it, so a forward step lands on what followed the removed one.
    if (cursor_ < 0 || history_[size_t(cursor_)] != kRemoved) return;
    history_.erase(history_.begin() + cursor_);
    --cursor_;
}

void ShuffleOrder::played(int entry) {
    if (entry < 0 || entry >= count_) return;
    // A repeated report of the entry already playing is ignored, so the history gains no
    // duplicate.
    if (cursor_ >= 0 && history_[size_t(cursor_)] == entry) return;
    leaveRemovedEntry();
    // Cutting the history at cursor_ + 1 drops what lay forward of the cursor after Previous.
    history_.resize(size_t(cursor_ + 1));
    history_.push_back(entry);
    ++cursor_;
    if (const auto it = std::find(toCome_.begin(), toCome_.end(), entry); it != toCome_.end()) toCome_.erase(it);
    // Trimming to half the limit keeps this erase rare. At 65537 entries, 32769 are dropped, 32768
    // remain, and the cursor moves from 65536 to 32767, which is still the last entry.
    if (history_.size() > kHistoryLimit) {
        const auto dropped = history_.size() - kHistoryLimit / 2;
        history_.erase(history_.begin(), history_.begin() + std::ptrdiff_t(dropped));
        cursor_ -= int(dropped);
    }
}

std::optional<int> ShuffleOrder::next() {
    if (count_ == 0) return std::nullopt;
    leaveRemovedEntry();
    if (size_t(cursor_ + 1) < history_.size()) return history_[size_t(++cursor_)];
    // count_ is above zero here, so a new lap is never empty.
    if (toCome_.empty()) startLap();
    const int entry = toCome_.back();
    toCome_.pop_back();
    played(entry);
    return entry;
}

std::optional<int> ShuffleOrder::previous() {
    if (cursor_ < 0) return std::nullopt;
    // When the entry playing was removed, Previous goes to the entry before it rather than two
    // back. If nothing stands before it, the result is none.
    if (history_[size_t(cursor_)] == kRemoved) {
        leaveRemovedEntry();
        return cursor_ >= 0 ? std::optional<int>(history_[size_t(cursor_)]) : std::nullopt;
    }
    // Before the first entry that played there is nothing: it starts again.
    if (cursor_ > 0) --cursor_;
    return history_[size_t(cursor_)];
}

template <typename Map>
void ShuffleOrder::renumber(Map map) {
    std::vector<int> toCome;
    toCome.reserve(toCome_.size());
    // Lap entries keep their order; removed ones are dropped.
    for (int entry : toCome_)
        if (const int now = map(entry); now != kRemoved) toCome.push_back(now);
    toCome_ = std::move(toCome);

    std::vector<int> history;
    history.reserve(history_.size());
    int cursor = -1;
    for (size_t i = 0; i < history_.size(); ++i) {
        const bool playing = int(i) == cursor_;
        const int now = history_[i] == kRemoved ? kRemoved : map(history_[i]);
        // The entry playing keeps its place even when it left the playlist.
        if (now != kRemoved || playing) history.push_back(now);
        if (playing) cursor = int(history.size()) - 1;
    }
    history_ = std::move(history);
    cursor_ = cursor;
}

void ShuffleOrder::inserted(int first, int count) {
    if (count <= 0 || first < 0 || first > count_) return;
    // Indices at or after first shift by count. For example, with first 2 and count 3, entry 5
    // becomes 8 and entry 1 stays.
    renumber([=](int entry) { return entry >= first ? entry + count : entry; });
    count_ += count;
    // The new entries take random places among those still to come, which
    // keep their order.
    std::vector<int> added(static_cast<size_t>(count));
    std::iota(added.begin(), added.end(), first);
    std::shuffle(added.begin(), added.end(), random_);
    // A shuffled mask with count true slots interleaves the two lists. For example, lap [4,7] and
    // added [2,3] with mask [F,T,F,T] give [4,2,7,3].
    std::vector<bool> isAdded(toCome_.size() + added.size(), false);
    std::fill(isAdded.begin(), isAdded.begin() + count, true);
    std::shuffle(isAdded.begin(), isAdded.end(), random_);
    std::vector<int> merged;
    merged.reserve(isAdded.size());
    auto old = toCome_.begin();
    auto fresh = added.begin();
    for (bool takeAdded : isAdded) merged.push_back(takeAdded ? *fresh++ : *old++);
    toCome_ = std::move(merged);
}

void ShuffleOrder::removed(int first, int count) {
    if (count <= 0 || first < 0 || first + count > count_) return;
    renumber([=](int entry) {
        if (entry < first) return entry;
        // For example, with first 2 and count 2, entry 1 stays, entries 2 and 3 are removed, and
        // entry 5 becomes 3.
        return entry < first + count ? kRemoved : entry - count;
    });
    count_ -= count;
}

void ShuffleOrder::moved(int first, int count, int destination) {
    // A destination inside the range or just after it leaves the order unchanged, so the call is
    // ignored.
    if (count <= 0 || first < 0 || first + count > count_ || destination < 0 || destination > count_ ||
        (destination >= first && destination <= first + count))
        return;
    renumber([=](int entry) {
        const bool isMoved = entry >= first && entry < first + count;
        if (destination > first) {  // down: those between move up
            // For example, with first 1, count 2 and destination 5, rows 1 and 2 become 3 and 4,
            // rows 3 and 4 become 1 and 2, and row 5 stays.
            if (isMoved) return destination - count + (entry - first);
            return entry >= first + count && entry < destination ? entry - count : entry;
        }
        // For example, with first 4, count 1 and destination 1, row 4 becomes 1 and rows 1 to 3
        // become 2 to 4.
        if (isMoved) return destination + (entry - first);
        return entry >= destination && entry < first ? entry + count : entry;
    });
}

}  // namespace tracktide
