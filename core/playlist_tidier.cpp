#include "playlist_tidier.h"

#include "playlist.h"
#include "playlist_tidy.h"

#include <QMetaObject>
#include <QThreadPool>

namespace tracktide {

PlaylistTidier::PlaylistTidier(Playlist& playlist, QObject* parent)
    : QObject(parent), playlist_(playlist), pool_(std::make_unique<QThreadPool>()) {
    pool_->setMaxThreadCount(1);
}

PlaylistTidier::~PlaylistTidier() { pool_->waitForDone(); }

bool PlaylistTidier::start(Job job) {
    if (busy_) return false;
    busy_ = true;
    run(job);
    return true;
}

void PlaylistTidier::run(Job job) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(playlist_.count()));
    for (int row = 0; row < playlist_.count(); ++row) paths.push_back(playlist_.fullPath(row));
    const quint64 generation = playlist_.generation();
    // The destructor waits for this worker, so `this` outlives it and the
    // queued call is dropped if the tidier goes first.
    pool_->start([this, job, generation, paths = std::move(paths)] {
        std::vector<int> rows = job == Job::Duplicates ? duplicateRows(paths) : missingRows(paths);
        QMetaObject::invokeMethod(
            this, [this, job, generation, rows = std::move(rows)] { apply(job, generation, rows); },
            Qt::QueuedConnection);
    });
}

void PlaylistTidier::apply(Job job, quint64 generation, const std::vector<int>& rows) {
    if (generation != playlist_.generation()) {
        run(job);  // the rows found no longer name the same entries
        return;
    }
    busy_ = false;
    emit finished(job, playlist_.removeRows(rows));
}

}  // namespace tracktide
