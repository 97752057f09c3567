#pragma once

#include "playback/shuffle_order.h"

#include <QObject>

#include <cstdint>
#include <set>
#include <string>

namespace tracktide {

class Player;
class Playlist;

// Turns the playlist into playback: the transport commands, the selection
// handler ("Click to play") and the advance rule of the play-state
// notification ("AutoPlay"). It holds the two settings; the window mirrors
// them in its check boxes.
//
// The advance rule moves on only when the current load stopped at its end
// or with an error, so a Stop stays stopped. An entry that cannot be played,
// or that ends before any of it played, is skipped one entry per event-loop
// turn, until a whole lap of entries has done so in a row; media that plays
// to its end, or any command of the user, starts that count again.
//
// While media plays and AutoPlay would advance at its end (AutoPlay on, Loop
// off), the entry the advance would choose is handed to the player ahead of
// time, so that its sound follows without a gap; when it starts, that entry
// becomes the current one as if the advance had chosen it then.
class Sequencer : public QObject {
    Q_OBJECT

public:
    Sequencer(Playlist& playlist, Player& player, QObject* parent = nullptr);

    bool autoPlay() const { return autoPlay_; }
    void setAutoPlay(bool on) {
        autoPlay_ = on;
        offerFollowOn();
    }
    // Loop plays the selected stretch again: nothing follows on.
    void setLoop(bool on) {
        loop_ = on;
        offerFollowOn();
    }
    bool clickToPlay() const { return clickToPlay_; }
    void setClickToPlay(bool on) { clickToPlay_ = on; }
    bool shuffle() const { return shuffle_; }
    // Switching it on starts a fresh order in which the current entry has played.
    void setShuffle(bool on);
    // Makes the shuffled order repeatable (tests); it is random otherwise.
    void seedShuffle(std::uint32_t seed) { order_.reseed(seed); }

    // The user's transport commands. Play starts the current entry from its
    // start; resume continues paused media where it was.
    void play();
    void stop();
    void next();
    void previous();
    void pause();
    void resume();
    // Pauses playing media and resumes paused media; nothing otherwise.
    void togglePause();

    // The entry last handed to the player, which may differ from the current
    // one (a click without Click to play); empty path when none was.
    int loadedIndex() const { return loadedIndex_; }
    const std::string& loadedPath() const { return loadedPath_; }

signals:
    // Runs first on each play-state notification, before the advance rule:
    // where the position bars follow the new media.
    void barStepsDue();
    // The duration became known, or was refined, while the media played.
    void durationRefined();
    void shuffleChanged(bool on);
    // The entry handed ahead of time now plays: it is current and loaded.
    void entryContinued();

private:
    void onSelectionChanged(int selection);
    void onPlayStateChanged(int oldState, int newState);
    void advance();
    void advanceAfterError(int commandsGivenThen);
    // A command of the user starts the count again and cancels a pending advance.
    void userCommand() {
        failedInARow_ = 0;
        failedEntries_.clear();
        ++commandsGiven_;
    }
    void runNext();
    // Next's steps, landing on `track` (wrapped into the playlist).
    void stepForwardTo(int track);
    // Where Next and the advance go from the current entry, drawing on `order` when shuffled.
    int followingEntry(ShuffleOrder& order) const;
    // Makes `track` current and highlighted as Next does, without playing it.
    void landOn(int track);
    // Hands the player the entry the advance would choose, or none.
    void offerFollowOn();
    void onContinued(const std::string& path);
    void openCurrentEntry();
    void runPrevious();
    // Keeps the shuffled order in step with the playlist's rows.
    void followPlaylistEdits();
    void restartShuffle();

    Playlist& playlist_;
    Player& player_;
    bool autoPlay_ = true;
    bool loop_ = false;
    bool continuing_ = false;  // making the entry that continued current
    int offeredIndex_ = -1;  // the entry handed for a gapless advance
    bool clickToPlay_ = true;
    int sequencing_ = 0;  // > 0 while a command of ours moves the selection
    int failedInARow_ = 0;
    std::set<int> failedEntries_;  // the lap guard's count with Shuffle on
    int commandsGiven_ = 0;
    int loadedIndex_ = -1;
    std::string loadedPath_;
    bool advancePending_ = false;
    bool shuffle_ = false;
    ShuffleOrder order_;
};

}  // namespace tracktide
