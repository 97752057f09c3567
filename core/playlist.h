#pragma once

#include <QAbstractListModel>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracktide {

class PlaylistHistory;
struct PlaylistEdit;

// One entry, stored as its full path with the place where the name begins:
// the directory (ending in '/') is everything before it.
class PlaylistEntry {
public:
    PlaylistEntry(std::string_view name, std::string_view directory);
    // Cuts a stored path after its last '/'; a path without '/' (an empty
    // line too) gives nothing.
    static std::optional<PlaylistEntry> fromPath(std::string path);

    std::string_view name() const { return std::string_view(path_).substr(nameStart_); }
    std::string_view directory() const { return std::string_view(path_).substr(0, nameStart_); }
    const std::string& path() const { return path_; }

private:
    PlaylistEntry(std::string path, size_t nameStart) : path_(std::move(path)), nameStart_(nameStart) {}
    std::string path_;
    size_t nameStart_;
};

// The playlist: its entries in order (the list view shows their names), the
// current index and the highlighted line.
//
// Paths are the system's bytes; QString is produced only for display.
class Playlist : public QAbstractListModel {
    Q_OBJECT

public:
    // Indexes were 16-bit signed in the original format; the limit stays.
    static constexpr int kMaxEntries = 32767;

    explicit Playlist(QObject* parent = nullptr);

    int count() const { return static_cast<int>(entries_.size()); }
    bool isFull() const { return count() >= kMaxEntries; }

    // Out-of-range indexes read as empty strings.
    std::string_view name(int i) const;       // the shown name
    std::string_view directory(int i) const;  // its folder, ending in '/'
    const std::string& fullPath(int i) const;

    // Fails when the playlist already holds kMaxEntries entries.
    bool append(std::string_view name, std::string_view directory);
    // Appends as many as fit, in order; returns how many were taken.
    int appendMany(std::vector<PlaylistEntry> entries);
    // Replaces every entry with as many of `entries` as fit, in one reset,
    // as a playlist load does: nothing stays highlighted and the current
    // index goes back to the first entry. Returns how many were taken.
    int replaceAll(std::vector<PlaylistEntry> entries);

    // Removes the selected entry; false with no selection. The current index stays.
    bool remove();
    // Removes the entries at `rows` (any order; repeats and rows outside the
    // list are ignored) and returns how many went. The current index stays,
    // as with Remove; the highlight follows its entry, or goes with it.
    int removeRows(std::vector<int> rows);
    // Puts the entries in a new order: row i takes the entry of row order[i].
    // The highlight and the current index follow their entries. False, with
    // nothing changed, when `order` is not a permutation of every row.
    bool reorder(const std::vector<int>& order);
    // Removes every entry. The current index stays.
    void clear();
    // Swap the selected entry with its neighbour and select it at its new
    // index; false when nothing moved. Both switch AutoPlay off first,
    // except for the top entry (up) and the last entry (down).
    bool moveUp();
    bool moveDown();

    int selection() const { return selection_; }
    // Highlights line i (-1: none). selectionChanged fires only on a real
    // change. Fails for an index outside the list.
    bool select(int i);

    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int i) { currentIndex_ = i; }
    // Back to the first entry, as a playlist load does.
    void resetCurrentIndex() { currentIndex_ = 0; }

    // Every later edit is handed to `history` (nullptr: to none).
    void setHistory(PlaylistHistory* history) { history_ = history; }
    // Grows with every change of the entries: work begun on a copy of the
    // paths can tell whether they still stand.
    quint64 generation() const { return generation_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void selectionChanged(int index);
    // A move asks the owner of the AutoPlay setting to switch it off.
    void autoPlayOffRequested();
    // Sent while entries change places: old row r is now row newRowOfOld[r].
    void reordered(const std::vector<int>& newRowOfOld);
    // An undo or redo put the highlight back; the selection handler does
    // not run for it, so nothing starts or stops.
    void highlightRestored(int row);

private:
    friend class PlaylistHistory;

    bool validIndex(int i) const { return i >= 0 && i < count(); }
    void swapWithNeighbour(int s, int neighbour);
    // Notes the highlight and current index after the edit and hands it on.
    void finishEdit(PlaylistEdit&& edit);

    // What the history undoes and redoes with (playlist_restore.cpp): each
    // changes the entries only, and none records an edit.
    void putBack(int row, std::vector<PlaylistEntry> entries);
    std::vector<PlaylistEntry> takeOut(int row, int n);
    void putBackRows(const std::vector<int>& rows, std::vector<PlaylistEntry> entries);
    std::vector<PlaylistEntry> takeRows(const std::vector<int>& rows);
    std::vector<PlaylistEntry> exchangeAll(std::vector<PlaylistEntry> entries);
    void applyOrder(const std::vector<int>& order);
    void restoreMarks(int selection, int current);

    std::vector<PlaylistEntry> entries_;
    int selection_ = -1;
    int currentIndex_ = 0;
    PlaylistHistory* history_ = nullptr;
    quint64 generation_ = 0;
};

}  // namespace tracktide
