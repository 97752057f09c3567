#include "session.h"

#include "core/playlist.h"
#include "core/playlist_file.h"
#include "playback/player.h"
#include "playback/sequencer.h"

namespace tracktide {

Session::Session(StateFiles files, Playlist& playlist, PlaylistLocation& location, Sequencer& sequencer,
                 Player& player, SessionWindows& windows)
    : files_(std::move(files)),
      kept_(files_.folder()),
      playlist_(playlist),
      location_(location),
      sequencer_(sequencer),
      player_(player),
      windows_(windows) {}

bool Session::restore() {
    const auto marker = files_.readMarker();
    if (!marker) return false;
    marker_ = *marker;
    windows_.openLoadWindowHidden();
    const auto folder = files_.readLastDir();
    if (!folder || !windows_.pointLoadWindowAt(*folder)) return false;
    const auto name = files_.readLastFile();
    if (!name || !windows_.chooseLoadFile(*name)) return false;
    return windows_.loadChosenPlaylist();
}

void Session::restoreAtStartUp() {
    restore();
    // After the restore, which sets the location the state files name and
    // the caption, as before; a kept list that cannot be read leaves that
    // restore's playlist in place.
    keptAtStartUp_ = kept_.restoreInto(playlist_);
    playlist_.setCurrentIndex(0);
}

void Session::afterFirstShow() {
    if (activated_) return;
    activated_ = true;
    if (isFirstRun()) {
        files_.writeMarker();
        marker_ = std::string(kFirstRunToken);
        windows_.showWelcome();
    }
    if (playsAtFirstShow_) sequencer_.play();
}

void Session::closing() {
    files_.writeLastDir(location_.directory);
    files_.writeLastFile(location_.name);
    // Last, so that it is newer than the state files it goes with.
    kept_.keep(playlist_);
    windows_.closeOtherWindows();
    player_.close();
}

}  // namespace tracktide
