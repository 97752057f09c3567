#pragma once

#include "lifecycle/kept_playlist.h"
#include "lifecycle/state_files.h"

#include <string>

namespace tracktide {

class Player;
class Playlist;
struct PlaylistLocation;
class Sequencer;

// What start-up and shut-down ask of the windows.
class SessionWindows {
public:
    virtual ~SessionWindows() = default;
    // Creates the Load window without showing it, at its start folder.
    virtual void openLoadWindowHidden() = 0;
    // Points the Load window's folder tree at `folder`; false if it cannot.
    virtual bool pointLoadWindowAt(const std::string& folder) = 0;
    // Makes `name` the Load window's chosen file.
    virtual bool chooseLoadFile(const std::string& name) = 0;
    // Loads the chosen playlist as "Load Playlist" does, without a message on
    // failure; closes the Load window when it succeeds.
    virtual bool loadChosenPlaylist() = 0;
    virtual void showWelcome() = 0;
    // Closes the Add Files, Load, Save and welcome windows.
    virtual void closeOtherWindows() = 0;
};

// Start-up and shut-down of the main window: restoring the playlist last
// loaded, greeting a first run, remembering the playlist on closing.
class Session {
public:
    Session(StateFiles files, Playlist& playlist, PlaylistLocation& location, Sequencer& sequencer,
            Player& player, SessionWindows& windows);

    const StateFiles& files() const { return files_; }

    // Before the main window is first shown: reads the state files and
    // restores the playlist they name. Any failure ends the restore quietly.
    // Then the list kept at the last close, if there is one, replaces the
    // entries: what was shown comes back, saved or not, while the playlist
    // named by the state files stays the one remembered.
    void restoreAtStartUp();
    // Just after the main window is first shown (later calls do nothing):
    // a first run writes the token and shows the welcome window; then the
    // current entry plays.
    void afterFirstShow();
    // The main window is closing: remembers the playlist location, keeps the
    // playlist as shown, closes the other windows and the player.
    void closing();
    // What became of the kept list at start-up.
    const KeptPlaylist::RestoreResult& keptListAtStartUp() const { return keptAtStartUp_; }

    bool isFirstRun() const { return !hasFirstRunToken(marker_); }
    // Media named on the command line play instead of the current entry.
    void setPlaysAtFirstShow(bool on) { playsAtFirstShow_ = on; }

private:
    bool restore();

    StateFiles files_;
    KeptPlaylist kept_;
    KeptPlaylist::RestoreResult keptAtStartUp_;
    Playlist& playlist_;
    PlaylistLocation& location_;
    Sequencer& sequencer_;
    Player& player_;
    SessionWindows& windows_;
    std::string marker_;
    bool activated_ = false;
    bool playsAtFirstShow_ = true;
};

}  // namespace tracktide
