#include "media_opener.h"

#include "core/folder_path.h"
#include "core/foreign_playlist.h"
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "core/regular_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace tracktide {

namespace {

QString shown(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

bool isTracktidePlaylistName(const std::string& path) {
    return path.size() > 4 && QByteArray::fromStdString(path.substr(path.size() - 4)).toLower() == ".ttp";
}

}  // namespace

MediaOpener::MediaOpener(Playlist& playlist, PlaylistLocation& location, Actions actions, QObject* parent)
    : QObject(parent), playlist_(playlist), location_(location), actions_(std::move(actions)) {}

MediaOpener::Arguments MediaOpener::openArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return Arguments::None;
    if (arguments.size() == 1) {
        // The desktop hands a file over as a URL (its entry's %U).
        const std::string& given = arguments.front();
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
    if (path[0] != '/') path = currentFolder() + '/' + path;
    const auto slash = path.rfind('/');
    const std::string folder = normalizedFolder(path.substr(0, slash));
    const std::string name = path.substr(slash + 1);
    const QString named = shown(given);
    // One that cannot be opened changes nothing.
    if (const RegularFile file(path); !file.isOpen()) {
        actions_.tell("Could not open the playlist " + named + ".\n" + shown(file.reason()) + ".");
        return;
    }
    const LoadResult result = loadPlaylist(folder.empty() ? "/" : folder, name, playlist_, location_, actions_.showName);
    if (!result.ok()) actions_.tell("Could not load the playlist " + named + ".\n" + shown(result.describe()));
    playlist_.setCurrentIndex(0);
}

std::vector<std::string> MediaOpener::droppedPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

void MediaOpener::openDropped(const QMimeData* data) {
    std::vector<std::string> paths = droppedPaths(data);
    if (!paths.empty()) open(std::move(paths), "/", false);
}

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
        if (play && playlist_.count() > 0) actions_.playEntry(0);
    }

    std::vector<PlaylistEntry> entries;
    entries.reserve(gathered.paths.size());
    for (const std::string& path : gathered.paths)
        if (auto entry = PlaylistEntry::fromPath(path)) entries.push_back(std::move(*entry));
    const int first = playlist_.count();
    const int wanted = static_cast<int>(entries.size());
    const int added = playlist_.appendMany(std::move(entries));
    if (added < wanted)
        said << QStringLiteral("The playlist is full: %1 of the files were not added.").arg(wanted - added);
    if (gathered.skippedUrls > 0)
        said << QStringLiteral("%1 entries of the playlists given are not local files and were left out.")
                    .arg(gathered.skippedUrls);
    if (!gathered.lineBreaks.empty()) {
        said << "These files cannot be kept in a playlist, as their names hold a line break:";
        for (const std::string& path : gathered.lineBreaks) said << shown(path);
    }
    if (!said.isEmpty()) actions_.tell(said.join('\n'));
    if (play && added > 0) actions_.playEntry(first);
    emit opened(added);
}

}  // namespace tracktide
