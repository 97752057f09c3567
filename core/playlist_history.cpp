/*
 * Keeps undo and redo for one playlist as two deques of PlaylistEdit records: done_ holds edits
 * that can be taken back, undone_ those that can be made again. The playlist calls record as each
 * edit happens. undo pops the newest done edit, reverses it through the playlist's restore steps,
 * which record nothing, puts back the marks from before, and moves it to undone_; redo mirrors
 * this with the marks from after. The constructor attaches the history to the playlist and the
 * destructor detaches it.
 */
#include "playlist_history.h"

#include "playlist.h"

namespace tracktide {

namespace {

// order says new row i took old row order[i] and must be a permutation of 0..n-1; the result says
// where each old row went, so {2,0,1} gives {1,2,0}.
std::vector<int> inverseOf(const std::vector<int>& order) {
    std::vector<int> inverse(order.size());
    for (size_t row = 0; row < order.size(); ++row) inverse[static_cast<size_t>(order[row])] = static_cast<int>(row);
    return inverse;
}

}  // namespace

PlaylistHistory::PlaylistHistory(Playlist& playlist, QObject* parent) : QObject(parent), playlist_(playlist) {
    playlist_.setHistory(this);
}

PlaylistHistory::~PlaylistHistory() { playlist_.setHistory(nullptr); }

void PlaylistHistory::record(PlaylistEdit edit) {
    // Once a new edit is made, the undone ones no longer follow from the current list, so they are
    // dropped.
    undone_.clear();
    done_.push_back(std::move(edit));
    // Only the newest kMostEdits (100) edits remain.
    if (done_.size() > kMostEdits) done_.pop_front();
    emit changed();
}

bool PlaylistHistory::undo() {
    if (done_.empty()) return false;
    PlaylistEdit edit = std::move(done_.back());
    done_.pop_back();
    using Kind = PlaylistEdit::Kind;
    switch (edit.kind) {
    case Kind::Append:
        // An append added rows from edit.row to the end; taking them out keeps them in the edit
        // for redo.
        edit.entries = playlist_.takeOut(edit.row, playlist_.count() - edit.row);
        break;
    case Kind::Remove:
        playlist_.putBack(edit.row, std::move(edit.entries));
        // Leaves the moved-from vector empty rather than in an unspecified state.
        edit.entries.clear();
        break;
    case Kind::RemoveRows:
        playlist_.putBackRows(edit.rows, std::move(edit.entries));
        edit.entries.clear();
        break;
    case Kind::Replace:
        // Exchanging both ways serves undo and redo alike.
        edit.entries = playlist_.exchangeAll(std::move(edit.entries));
        break;
    case Kind::Swap:
        // Swapping neighbours is its own inverse.
        playlist_.swapWithNeighbour(edit.row, edit.row + 1);
        break;
    case Kind::Reorder:
        playlist_.applyOrder(inverseOf(edit.rows));
        break;
    }
    // Runs after the entries are back, so the saved rows name the restored entries.
    playlist_.restoreMarks(edit.selectionBefore, edit.currentBefore);
    undone_.push_back(std::move(edit));
    emit changed();
    return true;
}

bool PlaylistHistory::redo() {
    if (undone_.empty()) return false;
    PlaylistEdit edit = std::move(undone_.back());
    undone_.pop_back();
    using Kind = PlaylistEdit::Kind;
    switch (edit.kind) {
    case Kind::Append:
        playlist_.putBack(edit.row, std::move(edit.entries));
        edit.entries.clear();
        break;
    case Kind::Remove:
        edit.entries = playlist_.takeOut(edit.row, 1);
        break;
    case Kind::RemoveRows:
        edit.entries = playlist_.takeRows(edit.rows);
        break;
    case Kind::Replace:
        edit.entries = playlist_.exchangeAll(std::move(edit.entries));
        break;
    case Kind::Swap:
        playlist_.swapWithNeighbour(edit.row, edit.row + 1);
        break;
    case Kind::Reorder:
        playlist_.applyOrder(edit.rows);
        break;
    }
    playlist_.restoreMarks(edit.selectionAfter, edit.currentAfter);
    done_.push_back(std::move(edit));
    emit changed();
    return true;
}

void PlaylistHistory::forget() {
    done_.clear();
    undone_.clear();
    emit changed();
}

}  // namespace tracktide
