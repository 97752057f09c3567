#pragma once

#include "core/media_gatherer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

class QMimeData;

namespace tracktide {

class Playlist;
struct PlaylistLocation;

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
        // Shows the name of a Tracktide playlist loaded as "Load Playlist" loads it.
        std::function<void(const std::string& playlistName)> showName;
        // Plays entry `index` (a new current entry).
        std::function<void(int index)> playEntry;
        // Tells the user something, without waiting for an answer.
        std::function<void(const QString& text)> tell;
    };

    MediaOpener(Playlist& playlist, PlaylistLocation& location, Actions actions, QObject* parent = nullptr);
    // Stops the gatherings still running: the program ends without waiting
    // for a huge folder to be read.
    ~MediaOpener() override;

    // What the command line asked for.
    enum class Arguments {
        None,            // nothing named
        PlaylistLoaded,  // one Tracktide playlist, loaded as "Load Playlist" loads it
        MediaGathered,   // media being gathered: `opened` tells once they are appended
    };
    // One Tracktide playlist alone (also as the desktop's file URL) is loaded
    // at once; anything else is opened as `open` does, relative paths against
    // the current folder, and its first appended entry plays.
    Arguments openArguments(const std::vector<std::string>& arguments);

    // `play`: the first appended entry plays (or the loaded playlist's first).
    void open(std::vector<std::string> paths, std::string baseFolder, bool play);

    // The local files of a drop, as the system's bytes; nothing when any of
    // the URLs is not a local file.
    static std::vector<std::string> droppedPaths(const QMimeData* data);
    // Appends the dropped files and folders; a drop starts no playback by itself.
    void openDropped(const QMimeData* data);

    // Applies what was gathered; public for tests that gather themselves.
    void apply(const GatheredMedia& gathered, bool play);

signals:
    // After each open has been applied (for tests and the media interface).
    void opened(int entriesAdded);

private:
    // Loads a Tracktide playlist given by name; one that cannot be opened
    // changes nothing, and the user is told why.
    void loadPlaylistNamed(const std::string& given);

    Playlist& playlist_;
    PlaylistLocation& location_;
    Actions actions_;
    std::stop_source stop_;  // shared by every gathering this opener started
};

}  // namespace tracktide
