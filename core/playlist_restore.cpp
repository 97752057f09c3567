// The playlist's own steps for undoing and redoing edits: they move entries
// in and out without recording anything, and tell the views as any edit does.
#include "playlist.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tracktide {

namespace {

// Rows given as ascending indexes, taken as runs of neighbours: each run is
// one insertion or removal for the views. Past this many runs one reset is
// cheaper than moving the tail of the list once a run.
constexpr size_t kMostRuns = 64;

std::vector<std::pair<int, int>> runsOf(const std::vector<int>& rows) {
    std::vector<std::pair<int, int>> runs;  // first, last
    for (int r : rows) {
        if (!runs.empty() && runs.back().second + 1 == r)
            runs.back().second = r;
        else
            runs.emplace_back(r, r);
    }
    return runs;
}

}  // namespace

void Playlist::putBack(int row, std::vector<PlaylistEntry> entries) {
    if (entries.empty()) return;
    const int n = static_cast<int>(entries.size());
    beginInsertRows({}, row, row + n - 1);
    if (entries_.empty())
        entries_ = std::move(entries);
    else
        entries_.insert(entries_.begin() + row, std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    endInsertRows();
    ++generation_;
}

std::vector<PlaylistEntry> Playlist::takeOut(int row, int n) {
    if (n <= 0) return {};
    std::vector<PlaylistEntry> taken;
    beginRemoveRows({}, row, row + n - 1);
    if (row == 0 && n == count()) {
        taken = std::move(entries_);
        entries_.clear();
    } else {
        taken.reserve(n);
        std::move(entries_.begin() + row, entries_.begin() + row + n, std::back_inserter(taken));
        entries_.erase(entries_.begin() + row, entries_.begin() + row + n);
    }
    endRemoveRows();
    ++generation_;
    return taken;
}

std::vector<PlaylistEntry> Playlist::takeRows(const std::vector<int>& rows) {
    std::vector<PlaylistEntry> taken;
    taken.reserve(rows.size());
    for (int r : rows) taken.push_back(std::move(entries_[r]));
    const auto runs = runsOf(rows);
    if (runs.size() > kMostRuns) {
        beginResetModel();
        std::vector<bool> gone(entries_.size(), false);
        for (int r : rows) gone[r] = true;
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!gone[i]) entries_[kept++] = std::move(entries_[i]);
        entries_.erase(entries_.begin() + kept, entries_.end());
        endResetModel();
    } else {
        // From the back, so that the rows of the runs before stay where they were.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            beginRemoveRows({}, run->first, run->second);
            entries_.erase(entries_.begin() + run->first, entries_.begin() + run->second + 1);
            endRemoveRows();
        }
    }
    ++generation_;
    return taken;
}

void Playlist::putBackRows(const std::vector<int>& rows, std::vector<PlaylistEntry> entries) {
    const auto runs = runsOf(rows);
    if (runs.size() > kMostRuns) {
        beginResetModel();
        std::vector<PlaylistEntry> merged;
        merged.reserve(entries_.size() + entries.size());
        size_t from = 0, back = 0;
        for (size_t row = 0; row < entries_.size() + entries.size(); ++row) {
            if (back < rows.size() && rows[back] == static_cast<int>(row))
                merged.push_back(std::move(entries[back++]));
            else
                merged.push_back(std::move(entries_[from++]));
        }
        entries_ = std::move(merged);
        endResetModel();
    } else {
        // From the front: each run goes to the row it held, with the runs
        // before it already back in place.
        size_t next = 0;
        for (const auto& [first, last] : runs) {
            beginInsertRows({}, first, last);
            const auto begin = entries.begin() + static_cast<long>(next);
            const auto end = begin + (last - first + 1);
            entries_.insert(entries_.begin() + first, std::make_move_iterator(begin), std::make_move_iterator(end));
            next += static_cast<size_t>(last - first + 1);
            endInsertRows();
        }
    }
    ++generation_;
}

std::vector<PlaylistEntry> Playlist::exchangeAll(std::vector<PlaylistEntry> entries) {
    beginResetModel();
    std::vector<PlaylistEntry> old = std::exchange(entries_, std::move(entries));
    endResetModel();
    ++generation_;
    return old;
}

void Playlist::applyOrder(const std::vector<int>& order) {
    const int n = count();
    std::vector<int> newRowOfOld(static_cast<size_t>(n));
    for (int row = 0; row < n; ++row) newRowOfOld[order[row]] = row;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<PlaylistEntry> ordered;
    ordered.reserve(entries_.size());
    for (int from : order) ordered.push_back(std::move(entries_[from]));
    entries_ = std::move(ordered);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before) after.push_back(index(newRowOfOld[i.row()]));
    changePersistentIndexList(before, after);
    if (validIndex(selection_)) selection_ = newRowOfOld[selection_];
    if (validIndex(currentIndex_)) currentIndex_ = newRowOfOld[currentIndex_];
    emit reordered(newRowOfOld);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    ++generation_;
}

void Playlist::restoreMarks(int selection, int current) {
    selection_ = validIndex(selection) ? selection : -1;
    currentIndex_ = current;
    emit highlightRestored(selection_);
}

}  // namespace tracktide
