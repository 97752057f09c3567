#pragma once

#include "core/playlist.h"
#include "core/playlist_file.h"
#include "lifecycle/state_files.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace tracktide {

class CommandRunner;
class AudioCover;
class DesktopNotifier;
class MainWindow;
class MediaOpener;
class MprisService;
class NowPlaying;
class PlaybackModes;
class Player;
class PlaylistHistory;
class PlaylistPanel;
class PlaylistTidier;
class PositionModel;
class ScreenSaverInhibitor;
class SecondaryWindows;
class Sequencer;
class Session;
class TagCache;
class Translations;

// The program's parts, built once and wired together: the playlist, the
// player and its sequencing, the position logic, the tag cache, the play
// modes, the session, the media opener, the command runner, the now-playing
// model, the desktop's media interface and notifications, and the windows. Each part is handed
// only what it uses; the windows are views of these parts, not their owner.
class Application : public QObject {
    Q_OBJECT

public:
    Application(std::unique_ptr<Player> player, StateFiles stateFiles, QObject* parent = nullptr);
    ~Application() override;

    // Before the first show: restores the last playlist, then opens what the
    // command line names. One Tracktide playlist alone is loaded as "Load
    // Playlist" loads it (its entry 0 plays at the first show); media files,
    // folders and other players' playlists are appended, and the first of
    // them plays.
    void startUp(const std::vector<std::string>& arguments = {});
    void startUp(const std::string& argument) {
        startUp(argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument});
    }
    // Shows the main window where it was last closed, kept on a screen there is.
    void show();
    // Offers the media interface on the session bus; false without one.
    bool registerMediaInterface();

    // The parts, for main() and for tests that drive the program as a user
    // does; no part reaches another through these.
    Playlist& playlist() { return playlist_; }
    Sequencer& sequencer() { return *sequencer_; }
    TagCache& tagCache() { return *tagCache_; }
    PlaybackModes& modes() { return *modes_; }
    MainWindow& window() { return *window_; }
    PlaylistPanel& playlistPanel() { return *playlistPanel_; }
    SecondaryWindows& windows() { return *windows_; }
    MediaOpener& opener() { return *opener_; }
    CommandRunner& commands() { return *commands_; }
    NowPlaying& nowPlaying() { return *nowPlaying_; }
    MprisService& mediaInterface() { return *mpris_; }
    PlaylistHistory& history() { return *history_; }
    Translations& translations() { return *translations_; }

signals:
    // Exit: the program leaves at once, with nothing written.
    void exitRequested();

private:
    void buildWindows();
    void connectParts();

    // Declared in the order they are built; they go in the reverse order,
    // each before the parts it refers to.
    Playlist playlist_;
    PlaylistLocation location_;
    // First made and last gone: every window's texts follow it.
    std::unique_ptr<Translations> translations_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<TagCache> tagCache_;
    std::unique_ptr<PlaylistHistory> history_;
    std::unique_ptr<PlaylistTidier> tidier_;
    std::unique_ptr<Sequencer> sequencer_;
    std::unique_ptr<PlaybackModes> modes_;
    std::unique_ptr<PositionModel> positions_;
    std::unique_ptr<NowPlaying> nowPlaying_;
    std::unique_ptr<MainWindow> window_;
    PlaylistPanel* playlistPanel_ = nullptr;  // the window's
    std::unique_ptr<SecondaryWindows> windows_;
    std::unique_ptr<MediaOpener> opener_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<CommandRunner> commands_;
    std::unique_ptr<MprisService> mpris_;
    std::unique_ptr<ScreenSaverInhibitor> screenSaver_;
    std::unique_ptr<AudioCover> audioCover_;
    std::unique_ptr<DesktopNotifier> notifier_;
};

}  // namespace tracktide
