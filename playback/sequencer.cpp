/*
 * Keeps the playlist's current entry, the shuffled order and the player in step: the transport
 * commands, the selection handler and the play-state handler all end in openCurrentEntry and the
 * player's play. A gapless follow-on is handed to the player by offerFollowOn, recomputed after
 * every setting change, playlist edit and play-state notification; onContinued then makes it
 * current. Failed loads are skipped on a later event-loop turn, guarded by a per-lap count that a
 * user command (commandsGiven_) or a played-through entry resets.
 */
#include "sequencer.h"

#include "core/playlist.h"
#include "playback/player.h"

#include <QRandomGenerator>
#include <QScopedValueRollback>

namespace tracktide {

Sequencer::Sequencer(Playlist& playlist, Player& player, QObject* parent)
    : QObject(parent), playlist_(playlist), player_(player), order_(QRandomGenerator::global()->generate()) {
    connect(&playlist_, &Playlist::selectionChanged, this, &Sequencer::onSelectionChanged);
    // A sort moves the loaded entry with the others: it is still the one loaded.
    connect(&playlist_, &Playlist::reordered, this, [this](const std::vector<int>& newRowOfOld) {
        // The remap runs before the offerFollowOn connection below, which is made later, so
        // offerFollowOn compares the already-moved loaded row with the current one.
        if (loadedIndex_ >= 0 && loadedIndex_ < static_cast<int>(newRowOfOld.size()))
            loadedIndex_ = newRowOfOld[static_cast<size_t>(loadedIndex_)];
    });
    connect(&player_, &Player::playStateChanged, this, &Sequencer::onPlayStateChanged);
    connect(&player_, &Player::durationChanged, this, &Sequencer::durationRefined);
    connect(&player_, &Player::continuedInto, this, &Sequencer::onContinued);
    // The order's own edit handlers are connected before the offerFollowOn ones, so a follow-on is
    // drawn from an order that already knows of the edit.
    followPlaylistEdits();
    // An edit may change which entry follows: it is handed again.
    for (auto signal : {&Playlist::rowsInserted, &Playlist::rowsRemoved})
        connect(&playlist_, signal, this, &Sequencer::offerFollowOn);
    connect(&playlist_, &Playlist::rowsMoved, this, &Sequencer::offerFollowOn);
    connect(&playlist_, &Playlist::modelReset, this, &Sequencer::offerFollowOn);
    connect(&playlist_, &Playlist::layoutChanged, this, &Sequencer::offerFollowOn);
    connect(&playlist_, &Playlist::reordered, this, &Sequencer::offerFollowOn);
}

void Sequencer::followPlaylistEdits() {
    connect(&playlist_, &Playlist::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (shuffle_) order_.inserted(first, last - first + 1);
    });
    connect(&playlist_, &Playlist::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (shuffle_) order_.removed(first, last - first + 1);
    });
    connect(&playlist_, &Playlist::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                if (shuffle_) order_.moved(first, last - first + 1, destination);
            });
    // A Load or a Clear, or a reordering that does not tell row by row.
    connect(&playlist_, &Playlist::modelReset, this, [this] {
        // A reset only rebuilds the order for the new count, while a layout change below also
        // marks the current entry as played.
        if (shuffle_) order_.restart(playlist_.count());
    });
    connect(&playlist_, &Playlist::layoutChanged, this, [this] {
        if (shuffle_) restartShuffle();
    });
}

void Sequencer::setShuffle(bool on) {
    if (on == shuffle_) return;
    shuffle_ = on;
    // Only the lap guard's shuffled set is dropped; failedInARow_ keeps its count across the
    // switch.
    failedEntries_.clear();
    if (on) restartShuffle();
    offerFollowOn();
    emit shuffleChanged(on);
}

void Sequencer::restartShuffle() {
    order_.restart(playlist_.count());
    // The current entry counts as played, so the fresh order does not draw it again at once.
    order_.played(playlist_.currentIndex());
}

void Sequencer::play() {
    userCommand();
    // Play does nothing more when the current entry has an empty directory, though the lap count
    // is still reset.
    if (playlist_.directory(playlist_.currentIndex()).empty()) return;
    openCurrentEntry();
    player_.play();
}

void Sequencer::openCurrentEntry() {
    loadedIndex_ = playlist_.currentIndex();
    loadedPath_ = playlist_.fullPath(loadedIndex_);
    if (shuffle_) order_.played(loadedIndex_);
    player_.open(loadedPath_);
}

void Sequencer::pause() {
    userCommand();
    // The state checks keep a pause from being sent to stopped media and a resume from starting a
    // stopped one.
    if (player_.playState() == Player::Playing) player_.pause();
}

void Sequencer::resume() {
    userCommand();
    if (player_.playState() == Player::Paused) player_.play();
}

void Sequencer::togglePause() {
    if (player_.playState() == Player::Playing)
        pause();
    else if (player_.playState() == Player::Paused)
        resume();
}

void Sequencer::stop() {
    userCommand();
    player_.stop();
}

void Sequencer::next() {
    userCommand();
    runNext();
}

void Sequencer::previous() {
    userCommand();
    runPrevious();
}

void Sequencer::runNext() { stepForwardTo(followingEntry(order_)); }

int Sequencer::followingEntry(ShuffleOrder& order) const {
    // An order that yields nothing falls back to the next row; past the last row it wraps, e.g.
    // current 4 of 5 gives 5, then 0.
    const auto shuffled = shuffle_ ? order.next() : std::nullopt;
    const int track = shuffled ? *shuffled : playlist_.currentIndex() + 1;
    return track > playlist_.count() - 1 ? 0 : track;
}

void Sequencer::stepForwardTo(int track) {
    // The shuffled choice can be stale after edits, so the track is wrapped again here.
    if (track > playlist_.count() - 1) track = 0;
    playlist_.setCurrentIndex(track);
    {
        // Raising sequencing_ keeps onSelectionChanged from counting this move as the user's
        // command, which would cancel a pending error advance.
        const QScopedValueRollback ours(sequencing_, sequencing_ + 1);  // our own selection change
        playlist_.select(track);  // with Click to play, the handler plays it first
    }
    openCurrentEntry();
    player_.play();
}

void Sequencer::offerFollowOn() {
    offeredIndex_ = -1;
    const int state = player_.playState();
    // Each condition mirrors what advance would need at the media's end; without them the player
    // could start a file the advance would not have chosen.
    const bool advancesAtEnd = autoPlay_ && !loop_ && !loadedPath_.empty() && state != Player::Stopped &&
                               loadedIndex_ == playlist_.currentIndex() &&
                               !playlist_.directory(playlist_.currentIndex()).empty();
    if (advancesAtEnd) {
        // Drawing on a copy leaves order_ untouched until the follow-on really starts, where
        // onContinued steps it for real.
        ShuffleOrder ahead = order_;  // the advance's own choice, drawn on a copy
        offeredIndex_ = followingEntry(ahead);
        if (offeredIndex_ < 0 || offeredIndex_ >= playlist_.count()) offeredIndex_ = -1;
    }
    // An empty path withdraws any earlier offer.
    player_.setFollowOn(offeredIndex_ >= 0 ? playlist_.fullPath(offeredIndex_) : std::string());
}

void Sequencer::onContinued(const std::string& path) {
    // Played to its end, so the count of unplayable entries starts again.
    failedInARow_ = 0;
    failedEntries_.clear();
    int track = offeredIndex_;
    // The offered row is trusted only if its path still matches; otherwise the first row holding
    // that path is taken.
    if (track < 0 || track >= playlist_.count() || playlist_.fullPath(track) != path) {
        // The playlist changed after the player took the file up.
        track = -1;
        for (int i = 0; i < playlist_.count() && track < 0; ++i)
            if (playlist_.fullPath(i) == path) track = i;
    }
    if (track >= 0) {
        // Stepping order_ here, then marking the track played, leaves it as if runNext had chosen
        // this entry.
        if (shuffle_) order_.next();  // as the advance would have stepped
        landOn(track);
        loadedIndex_ = track;
        if (shuffle_) order_.played(track);
    } else {
        // The path is no longer in the playlist, so nothing is loaded by row, though loadedPath_
        // still names the playing file.
        loadedIndex_ = -1;
    }
    loadedPath_ = path;
    emit barStepsDue();
    offerFollowOn();
    emit entryContinued();
}

void Sequencer::landOn(int track) {
    playlist_.setCurrentIndex(track);
    const QScopedValueRollback ours(sequencing_, sequencing_ + 1);
    // With continuing_ set, onSelectionChanged returns at once, so neither click-to-play nor the
    // user-command reset runs.
    const QScopedValueRollback quiet(continuing_, true);  // plays already: the click rule stays out
    playlist_.select(track);
}

void Sequencer::runPrevious() {
    const auto shuffled = shuffle_ ? order_.previous() : std::nullopt;
    int track = shuffled ? *shuffled : playlist_.currentIndex() - 1;
    // Going back from the first row wraps to the last, e.g. current 0 of 5 gives -1, then 4.
    if (track < 0) track = playlist_.count() - 1;
    playlist_.setCurrentIndex(track);
    {
        const QScopedValueRollback ours(sequencing_, sequencing_ + 1);  // our own selection change
        playlist_.select(track);
    }
    openCurrentEntry();
    player_.play();
}

void Sequencer::onSelectionChanged(int selection) {
    if (continuing_) return;
    // Only selection changes not made by a command of ours count as the user's.
    if (sequencing_ == 0) userCommand();
    playlist_.setCurrentIndex(selection);
    offerFollowOn();
    if (!clickToPlay_) return;
    // Setting the row before the selection lets stepForwardTo land on the selection as Next would.
    playlist_.setCurrentIndex(selection - 1);
    const QScopedValueRollback ours(sequencing_, sequencing_ + 1);  // our own selection change
    stepForwardTo(selection);  // as Next would bring the current entry back to the selection, shuffled or not
}

void Sequencer::onPlayStateChanged(int oldState, int newState) {
    // Pausing and resuming keep the media and its selected stretch.
    const bool pausedOrResumed = (oldState == Player::Playing && newState == Player::Paused) ||
                                 (oldState == Player::Paused && newState == Player::Playing);
    // barStepsDue fires before the advance, so the bars follow the stopped media before the next
    // entry opens.
    if (!pausedOrResumed) emit barStepsDue();
    advance();
    offerFollowOn();
}

void Sequencer::advance() {
    if (playlist_.directory(playlist_.currentIndex()).empty()) return;
    // Only a stop with AutoPlay on can advance; Asked and None fall through below, so a user's
    // Stop stays stopped.
    if (!autoPlay_ || player_.playState() != Player::Stopped) return;
    switch (player_.stopReason()) {
    case StopReason::EndOfMedia:
        failedInARow_ = 0;  // it really played
        failedEntries_.clear();
        runNext();
        break;
    case StopReason::EndWithoutPlaying:
    case StopReason::Error:
        // Several notifications of one turn (a double open) make one step.
        if (!advancePending_) {
            advancePending_ = true;
            // The snapshot of commandsGiven_ lets the queued step see whether the user acted in
            // between; advancePending_ makes one step of several notifications.
            QMetaObject::invokeMethod(
                this, [this, asOf = commandsGiven_] { advanceAfterError(asOf); }, Qt::QueuedConnection);
        }
        break;
    case StopReason::None:
    case StopReason::Asked:
        break;
    }
}

void Sequencer::advanceAfterError(int commandsGivenThen) {
    advancePending_ = false;
    if (commandsGivenThen != commandsGiven_) return;  // a command of the user came first
    const StopReason reason = player_.stopReason();
    // Everything is checked again, as the player or the settings may have changed since the step
    // was queued.
    if (!autoPlay_ || player_.playState() != Player::Stopped ||
        (reason != StopReason::Error && reason != StopReason::EndWithoutPlaying) ||
        playlist_.directory(playlist_.currentIndex()).empty())
        return;
    // A whole lap played nothing.
    if (shuffle_) {
        failedEntries_.insert(loadedIndex_);
        if (int(failedEntries_.size()) >= playlist_.count()) return;
    } else if (++failedInARow_ >= playlist_.count()) {
        return;
    }
    runNext();
}

}  // namespace tracktide
