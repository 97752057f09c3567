/*
 * The playlist model: a vector of PlaylistEntry plus the highlighted row and the current index.
 * Each public edit follows the same order. It builds a PlaylistEdit holding the marks before the
 * change, wraps the change in Qt's begin/end notifications, then calls finishEdit, which raises
 * generation_ and, when a history is set, records the marks after. Entries that leave the list are
 * moved into the edit rather than copied, so an undo can move them back.
 */
#include "playlist.h"

#include "playlist_edit.h"
#include "playlist_history.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tracktide {

namespace {
// Gives fullPath a reference to return for an index outside the list.
const std::string kEmpty;

PlaylistEdit editOf(PlaylistEdit::Kind kind, int row, int selection, int current) {
    PlaylistEdit edit;
    edit.kind = kind;
    edit.row = row;
    edit.selectionBefore = selection;
    edit.currentBefore = current;
    return edit;
}
}  // namespace

Playlist::Playlist(QObject* parent) : QAbstractListModel(parent) {}

// "/m/" and "a.mp3" give path "/m/a.mp3" with nameStart_ 3.
PlaylistEntry::PlaylistEntry(std::string_view name, std::string_view directory)
    : path_(std::string(directory).append(name)), nameStart_(directory.size()) {}

std::optional<PlaylistEntry> PlaylistEntry::fromPath(std::string path) {
    const auto slash = path.rfind('/');
    // For "/m/a.mp3" the slash is at 2: the directory is "/m/" and the name is "a.mp3". "/song"
    // gives directory "/"; "song" gives nothing.
    if (slash == std::string::npos) return std::nullopt;
    return PlaylistEntry(std::move(path), slash + 1);
}

std::string_view Playlist::name(int i) const {
    return validIndex(i) ? entries_[i].name() : std::string_view();
}

std::string_view Playlist::directory(int i) const {
    return validIndex(i) ? entries_[i].directory() : std::string_view();
}

const std::string& Playlist::fullPath(int i) const {
    return validIndex(i) ? entries_[i].path() : kEmpty;
}

void Playlist::finishEdit(PlaylistEdit&& edit) {
    // Raised even without a history, so generation() tracks every edit.
    ++generation_;
    if (!history_) return;
    // The after marks are read here, so an edit must settle selection_ and currentIndex_ before
    // calling finishEdit.
    edit.selectionAfter = selection_;
    edit.currentAfter = currentIndex_;
    history_->record(std::move(edit));
}

bool Playlist::append(std::string_view name, std::string_view directory) {
    if (isFull()) return false;
    const int row = count();
    // Built before the insert, so it holds the marks as they were.
    PlaylistEdit edit = editOf(PlaylistEdit::Kind::Append, row, selection_, currentIndex_);
    beginInsertRows({}, row, row);
    entries_.emplace_back(name, directory);
    endInsertRows();
    finishEdit(std::move(edit));
    return true;
}

int Playlist::appendMany(std::vector<PlaylistEntry> entries) {
    // With 32760 entries and 10 given, taken is 7 and the last 3 are dropped. An empty vector or a
    // full list gives 0, with no signals and no edit.
    const int taken = std::min<int>(static_cast<int>(entries.size()), kMaxEntries - count());
    if (taken <= 0) return 0;
    const int first = count();
    PlaylistEdit edit = editOf(PlaylistEdit::Kind::Append, first, selection_, currentIndex_);
    beginInsertRows({}, first, first + taken - 1);
    // When the list is empty and everything fits, the whole vector is moved in at once.
    if (first == 0 && taken == static_cast<int>(entries.size())) {
        entries_ = std::move(entries);
    } else {
        entries_.reserve(first + taken);
        std::move(entries.begin(), entries.begin() + taken, std::back_inserter(entries_));
    }
    endInsertRows();
    finishEdit(std::move(edit));
    return taken;
}

int Playlist::replaceAll(std::vector<PlaylistEntry> entries) {
    // Entries past kMaxEntries are dropped before the reset.
    if (entries.size() > size_t(kMaxEntries)) entries.erase(entries.begin() + kMaxEntries, entries.end());
    PlaylistEdit edit = editOf(PlaylistEdit::Kind::Replace, 0, selection_, currentIndex_);
    beginResetModel();
    // The list replaced moves into the edit: an undo puts it back as it was.
    edit.entries = std::exchange(entries_, std::move(entries));
    // Unlike clear(), this sends the current index back to 0.
    selection_ = -1;
    currentIndex_ = 0;
    endResetModel();
    finishEdit(std::move(edit));
    return count();
}

bool Playlist::remove() {
    const int s = selection_;
    if (!validIndex(s)) return false;
    PlaylistEdit edit = editOf(PlaylistEdit::Kind::Remove, s, selection_, currentIndex_);
    beginRemoveRows({}, s, s);
    // Moved into the edit before the erase, so the undo gets this exact entry.
    edit.entries.push_back(std::move(entries_[s]));
    entries_.erase(entries_.begin() + s);
    // The removed line was the highlighted one: nothing stays selected, and
    // no selection handler runs for it.
    selection_ = -1;
    endRemoveRows();
    finishEdit(std::move(edit));
    return true;
}

int Playlist::removeRows(std::vector<int> rows) {
    // {5, 2, 2, 99} on a 10-row list becomes {2, 5}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return !validIndex(r); }), rows.end());
    if (rows.empty()) return 0;
    PlaylistEdit edit = editOf(PlaylistEdit::Kind::RemoveRows, 0, selection_, currentIndex_);
    if (selection_ >= 0) {
        // Set before the rows go, so that the views show it as they follow.
        const auto at = std::lower_bound(rows.begin(), rows.end(), selection_);
        const bool removed = at != rows.end() && *at == selection_;
        // With rows {2, 5} and selection 7, lower_bound reaches the end (offset 2), so the
        // selection becomes 5. With selection 5 it finds 5 and the selection becomes -1.
        selection_ = removed ? -1 : selection_ - static_cast<int>(at - rows.begin());
    }
    edit.entries = takeRows(rows);
    // Counted before `rows` is moved into the edit.
    const int removed = static_cast<int>(rows.size());
    edit.rows = std::move(rows);
    finishEdit(std::move(edit));
    return removed;
}

bool Playlist::reorder(const std::vector<int>& order) {
    if (order.size() != entries_.size()) return false;
    std::vector<bool> seen(order.size(), false);
    // {1, 0, 1} fails at the second 1; a permutation of the wrong size was already refused.
    for (int from : order) {
        if (!validIndex(from) || seen[from]) return false;
        seen[from] = true;
    }
    PlaylistEdit edit = editOf(PlaylistEdit::Kind::Reorder, 0, selection_, currentIndex_);
    applyOrder(order);
    edit.rows = order;
    finishEdit(std::move(edit));
    return true;
}

void Playlist::clear() {
    PlaylistEdit edit = editOf(PlaylistEdit::Kind::Replace, 0, selection_, currentIndex_);
    beginResetModel();
    // The entries move into the edit, so that an undo gives them back.
    edit.entries = std::move(entries_);
    // A moved-from vector has an unspecified state; clear() makes it empty.
    entries_.clear();
    selection_ = -1;
    endResetModel();
    finishEdit(std::move(edit));
}

void Playlist::swapWithNeighbour(int s, int neighbour) {
    // Told as a move of the lower row up by one, so whatever follows entries
    // (not rows) keeps them.
    const int top = std::min(s, neighbour);
    // For s = 4 and neighbour 3, row 4 is moved before row 3, which is the same change as the
    // swap.
    beginMoveRows({}, top + 1, top + 1, {}, top);
    std::swap(entries_[s], entries_[neighbour]);
    ++generation_;
    endMoveRows();
}

bool Playlist::moveUp() {
    const int s = selection_;
    // The top row returns false before the AutoPlay signal is sent.
    if (s == 0) return false;
    emit autoPlayOffRequested();
    if (!validIndex(s)) return false;
    PlaylistEdit edit = editOf(PlaylistEdit::Kind::Swap, s - 1, selection_, currentIndex_);
    swapWithNeighbour(s, s - 1);
    select(s - 1);
    finishEdit(std::move(edit));
    return true;
}

bool Playlist::moveDown() {
    const int s = selection_;
    // The last row returns false before the AutoPlay signal is sent.
    if (count() == s + 1) return false;
    emit autoPlayOffRequested();
    if (!validIndex(s) || !validIndex(s + 1)) return false;
    PlaylistEdit edit = editOf(PlaylistEdit::Kind::Swap, s, selection_, currentIndex_);
    swapWithNeighbour(s, s + 1);
    select(s + 1);
    finishEdit(std::move(edit));
    return true;
}

bool Playlist::select(int i) {
    // -1 is accepted as "no highlight".
    if (i != -1 && !validIndex(i)) return false;
    if (i == selection_) return true;
    selection_ = i;
    emit selectionChanged(i);
    return true;
}

int Playlist::rowCount(const QModelIndex& parent) const {
    // A flat list: no index has child rows.
    return parent.isValid() ? 0 : count();
}

QVariant Playlist::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validIndex(index.row())) return {};
    const int i = index.row();
    switch (role) {
    case Qt::DisplayRole:
        // The stored bytes are decoded only here, for display.
        return QString::fromLocal8Bit(entries_[i].name());
    case Qt::ToolTipRole:
        return QString::fromLocal8Bit(entries_[i].path());
    default:
        return {};
    }
}

}  // namespace tracktide
