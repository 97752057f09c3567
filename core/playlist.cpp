#include "playlist.h"

#include <algorithm>
#include <iterator>

namespace tracktide {

namespace {
const std::string kEmpty;
}

Playlist::Playlist(QObject* parent) : QAbstractListModel(parent) {}

PlaylistEntry::PlaylistEntry(std::string_view name, std::string_view directory)
    : path_(std::string(directory).append(name)), nameStart_(directory.size()) {}

std::optional<PlaylistEntry> PlaylistEntry::fromPath(std::string path) {
    const auto slash = path.rfind('/');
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

bool Playlist::append(std::string_view name, std::string_view directory) {
    if (isFull()) return false;
    const int row = count();
    beginInsertRows({}, row, row);
    entries_.emplace_back(name, directory);
    endInsertRows();
    return true;
}

int Playlist::appendMany(std::vector<PlaylistEntry> entries) {
    const int taken = std::min<int>(static_cast<int>(entries.size()), kMaxEntries - count());
    if (taken <= 0) return 0;
    const int first = count();
    beginInsertRows({}, first, first + taken - 1);
    if (first == 0 && taken == static_cast<int>(entries.size())) {
        entries_ = std::move(entries);
    } else {
        entries_.reserve(first + taken);
        std::move(entries.begin(), entries.begin() + taken, std::back_inserter(entries_));
    }
    endInsertRows();
    return taken;
}

int Playlist::replaceAll(std::vector<PlaylistEntry> entries) {
    if (entries.size() > size_t(kMaxEntries)) entries.erase(entries.begin() + kMaxEntries, entries.end());
    beginResetModel();
    entries_ = std::move(entries);
    selection_ = -1;
    endResetModel();
    return count();
}

bool Playlist::remove() {
    const int s = selection_;
    if (!validIndex(s)) return false;
    beginRemoveRows({}, s, s);
    entries_.erase(entries_.begin() + s);
    // The removed line was the highlighted one: nothing stays selected, and
    // no selection handler runs for it.
    selection_ = -1;
    endRemoveRows();
    return true;
}

void Playlist::clear() {
    beginResetModel();
    entries_.clear();
    selection_ = -1;
    endResetModel();
}

void Playlist::swapWithNeighbour(int s, int neighbour) {
    // Told as a move of the lower row up by one, so whatever follows entries
    // (not rows) keeps them.
    const int top = std::min(s, neighbour);
    beginMoveRows({}, top + 1, top + 1, {}, top);
    std::swap(entries_[s], entries_[neighbour]);
    endMoveRows();
}

bool Playlist::moveUp() {
    const int s = selection_;
    if (s == 0) return false;
    emit autoPlayOffRequested();
    if (!validIndex(s)) return false;
    swapWithNeighbour(s, s - 1);
    select(s - 1);
    return true;
}

bool Playlist::moveDown() {
    const int s = selection_;
    if (count() == s + 1) return false;
    emit autoPlayOffRequested();
    if (!validIndex(s) || !validIndex(s + 1)) return false;
    swapWithNeighbour(s, s + 1);
    select(s + 1);
    return true;
}

bool Playlist::select(int i) {
    if (i != -1 && !validIndex(i)) return false;
    if (i == selection_) return true;
    selection_ = i;
    emit selectionChanged(i);
    return true;
}

int Playlist::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant Playlist::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validIndex(index.row())) return {};
    const int i = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromLocal8Bit(entries_[i].name());
    case Qt::ToolTipRole:
        return QString::fromLocal8Bit(entries_[i].path());
    default:
        return {};
    }
}

}  // namespace tracktide
