#include "media_opener.h"

#include "core/display_text.h"
#include "core/playlist.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace tracktide {

MediaOpener::MediaOpener(Playlist& playlist, Actions actions, QObject* parent)
    : QObject(parent), playlist_(playlist), actions_(std::move(actions)) {}

void MediaOpener::open(std::vector<std::string> paths, std::string baseFolder, bool play) {
    QPointer<MediaOpener> self(this);
    QThreadPool::globalInstance()->start([self, paths = std::move(paths), base = std::move(baseFolder), play] {
        GatheredMedia gathered = gatherMedia(paths, base);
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
        actions_.loadPlaylist(*gathered.tracktidePlaylist);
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
    if (gathered.leftOutEntries > 0)
        said << QStringLiteral("%1 entries of the playlists given are more than a playlist can hold and were left out.")
                    .arg(gathered.leftOutEntries);
    if (!gathered.lineBreaks.empty()) {
        said << "These files cannot be kept in a playlist, as their names hold a line break:";
        for (const std::string& path : gathered.lineBreaks) said << shown(path);
    }
    if (!said.isEmpty()) actions_.tell(said.join('\n'));
    if (play && added > 0) actions_.playEntry(first);
    emit opened(added);
}

}  // namespace tracktide
