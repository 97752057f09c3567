#pragma once

#include "core/playlist_edit.h"

#include <QObject>

#include <deque>

namespace tracktide {

class Playlist;

// Undo and redo for every edit of one playlist, kept for the run only. The
// playlist hands each edit in as it happens; an undo puts back the entries,
// their order, the highlighted line and the current index exactly as they
// were, and never runs the selection handler, so playback is left alone.
// A new edit forgets what was undone.
class PlaylistHistory : public QObject {
    Q_OBJECT

public:
    // The oldest edits are forgotten beyond this many.
    static constexpr size_t kMostEdits = 100;

    // Attaches itself to `playlist` until destroyed.
    explicit PlaylistHistory(Playlist& playlist, QObject* parent = nullptr);
    ~PlaylistHistory() override;

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // Each returns false when there is nothing to take back or make again.
    bool undo();
    bool redo();
    // Forgets every edit (after the start-up restore, for instance).
    void forget();

signals:
    // Something was recorded, undone, redone or forgotten.
    void changed();

private:
    friend class Playlist;
    void record(PlaylistEdit edit);

    Playlist& playlist_;
    std::deque<PlaylistEdit> done_;
    std::deque<PlaylistEdit> undone_;
};

}  // namespace tracktide
