#pragma once

#include "core/media_gatherer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace tracktide {

class Playlist;

// Opens what the user named outside the file windows (arguments, a second
// start's arguments, drops, the media interface's OpenUri): the paths are
// looked at and folders and playlists read on a worker thread, and the
// result comes back to the event loop, where the media are appended to the
// playlist. Nothing of this is remembered: the state files name Tracktide
// playlists loaded as such only.
class MediaOpener : public QObject {
    Q_OBJECT

public:
    struct Actions {
        // Loads a Tracktide playlist given alone, as "Load Playlist" does.
        std::function<void(const std::string& path)> loadPlaylist;
        // Plays entry `index` (a new current entry).
        std::function<void(int index)> playEntry;
        // Tells the user something, without waiting for an answer.
        std::function<void(const QString& text)> tell;
    };

    MediaOpener(Playlist& playlist, Actions actions, QObject* parent = nullptr);
    // Stops the gatherings still running: the program ends without waiting
    // for a huge folder to be read.
    ~MediaOpener() override;

    // `play`: the first appended entry plays (or the loaded playlist's first).
    void open(std::vector<std::string> paths, std::string baseFolder, bool play);
    // Applies what was gathered; public for tests that gather themselves.
    void apply(const GatheredMedia& gathered, bool play);

signals:
    // After each open has been applied (for tests and the media interface).
    void opened(int entriesAdded);

private:
    Playlist& playlist_;
    Actions actions_;
    std::stop_source stop_;  // shared by every gathering this opener started
};

}  // namespace tracktide
