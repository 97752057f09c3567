/*
 * Turns command-line arguments, drops and direct opens into playlist changes. A lone Tracktide
 * playlist argument is loaded at once on the calling thread. Everything else goes through open,
 * which gathers media on the global thread pool with a token from stop_ and queues the result back
 * to the application's thread. There, apply loads any playlist found, appends the entries, reports
 * every problem in one message and emits opened. A QPointer guards the way back, so a result that
 * arrives after the opener is destroyed is dropped.
 */
#include "media_opener.h"

#include "core/display_text.h"
#include "core/file_url.h"
#include "core/folder_path.h"
#include "core/media_types.h"
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "core/regular_file.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace tracktide {

MediaOpener::MediaOpener(Playlist& playlist, PlaylistLocation& location, Actions actions, QObject* parent)
    : QObject(parent), playlist_(playlist), location_(location), actions_(std::move(actions)) {}

MediaOpener::Arguments MediaOpener::openArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return Arguments::None;
    if (arguments.size() == 1) {
        // The desktop hands a file over as a URL (its entry's %U).
        const std::string& given = arguments.front();
        // A local file URL becomes its path; anything else is taken as a path as given.
        const std::string path = kindOfUrl(given) == UrlKind::LocalFile ? pathOfFileUrl(given) : given;
        if (isTracktidePlaylistName(path)) {
            loadPlaylistNamed(path);
            return Arguments::PlaylistLoaded;
        }
    }
    open(arguments, currentFolder(), true);
    return Arguments::MediaGathered;
}

void MediaOpener::loadPlaylistNamed(const std::string& given) {
    std::string path = given;
    if (path[0] != '/') path = childPath(currentFolder(), path);
    const auto slash = path.rfind('/');
    // For "/music/list" the folder is "/music" and the name is "list"; for a file at the root the
    // folder comes out empty, and loadPlaylist is then given "/".
    const std::string folder = normalizedFolder(path.substr(0, slash));
    const std::string name = path.substr(slash + 1);
    const QString named = shown(given);
    // One that cannot be opened changes nothing.
    if (const RegularFile file(path); !file.isOpen()) {
        actions_.tell(tr("Could not open the playlist %1.").arg(named) + '\n' + shown(file.reason()) + '.');
        return;
    }
    const LoadResult result = loadPlaylist(folder.empty() ? "/" : folder, name, playlist_, location_, actions_.showName);
    if (!result.ok()) actions_.tell(tr("Could not load the playlist %1.").arg(named) + '\n' + shown(result.describe()));
    // The first entry becomes current whether or not the load succeeded.
    playlist_.setCurrentIndex(0);
}

std::vector<std::string> MediaOpener::droppedPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        std::string path = pathOfFileUrl(url.toEncoded().toStdString());
        // A single non-local URL rejects the whole drop.
        if (path.empty()) return {};
        paths.push_back(std::move(path));
    }
    return paths;
}

void MediaOpener::openDropped(const QMimeData* data) {
    std::vector<std::string> paths = droppedPaths(data);
    // Dropped paths are absolute, so they resolve against "/", and a drop never starts playback.
    if (!paths.empty()) open(std::move(paths), "/", false);
}

// Running gatherings see this request through their tokens; a stopped gathering posts no result.
MediaOpener::~MediaOpener() { stop_.request_stop(); }

void MediaOpener::open(std::vector<std::string> paths, std::string baseFolder, bool play) {
    QPointer<MediaOpener> self(this);
    QThreadPool::globalInstance()->start([self, paths = std::move(paths), base = std::move(baseFolder), play,
                                          stop = stop_.get_token()] {
        GatheredMedia gathered = gatherMedia(paths, base, stop);
        if (gathered.stopped) return;
        // Back on the event loop's thread, where `self` may be checked.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, gathered = std::move(gathered), play] {
                if (self) self->apply(gathered, play);
            },
            Qt::QueuedConnection);
    });
}

void MediaOpener::apply(const GatheredMedia& gathered, bool play) {
    QStringList said;
    for (const std::string& problem : gathered.problems) said << shown(problem);
    if (gathered.tracktidePlaylist) {
        loadPlaylistNamed(*gathered.tracktidePlaylist);
        // A playlist found among the paths is loaded, and its first entry plays, before the other
        // media are appended.
        if (play && playlist_.count() > 0) actions_.playEntry(0);
    }

    std::vector<PlaylistEntry> entries;
    entries.reserve(gathered.paths.size());
    for (const std::string& path : gathered.paths)
        if (auto entry = PlaylistEntry::fromPath(path)) entries.push_back(std::move(*entry));
    const int first = playlist_.count();
    const int wanted = static_cast<int>(entries.size());
    // appendMany can add fewer than given when the playlist fills. For example, with 10 wanted and
    // room for 4, it adds 4, reports 6 left out, and entry `first` is played.
    const int added = playlist_.appendMany(std::move(entries));
    if (added < wanted)
        said << tr("The playlist is full: %1 of the files were not added.").arg(wanted - added);
    if (gathered.skippedUrls > 0)
        said << tr("%1 entries of the playlists given are not local files and were left out.")
                    .arg(gathered.skippedUrls);
    if (gathered.leftOutEntries > 0)
        said << tr("%1 entries of the playlists given are more than a playlist can hold and were left out.")
                    .arg(gathered.leftOutEntries);
    if (!gathered.lineBreaks.empty()) {
        said << tr("These files cannot be kept in a playlist, as their names hold a line break:");
        for (const std::string& path : gathered.lineBreaks) said << shown(path);
    }
    if (!said.isEmpty()) actions_.tell(said.join('\n'));
    if (play && added > 0) actions_.playEntry(first);
    emit opened(added);
}

}  // namespace tracktide
