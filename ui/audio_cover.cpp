/*
 * Shows a cover image for media that plays without video. follow runs on each NowPlaying change
 * and picks the cover file that should show, or none. It reads that file on a global pool thread.
 * wanted_ keeps the latest choice: an unchanged choice does nothing, and a read that finishes
 * after the choice has moved on is dropped.
 */
#include "ui/audio_cover.h"

#include "playback/player.h"
#include "ui/now_playing.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace tracktide {

namespace {
// Reads `file` on a worker of the global pool.
QFuture<QImage> readOnWorker(const QString& file) {
    // The promise is shared so that it stays alive inside the pool task after this function has
    // returned the future.
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    QThreadPool::globalInstance()->start([promise, file] {
        promise->start();
        promise->addResult(QImage(file));
        promise->finish();
    });
    return future;
}
}  // namespace

AudioCover::AudioCover(const Player& player, const NowPlaying& nowPlaying,
                           std::function<void(const QImage&)> show, QObject* parent)
    : QObject(parent), player_(player), nowPlaying_(nowPlaying), show_(std::move(show)) {
    connect(&nowPlaying_, &NowPlaying::changed, this, &AudioCover::follow);
}

void AudioCover::follow() {
    // A stopped player, or media with video, gives no file, which clears the picture.
    const bool soundPlays = nowPlaying_.status() != NowPlaying::Status::Stopped && !player_.hasVideo();
    const QString file = soundPlays ? nowPlaying_.coverFile() : QString();
    // The same choice as before does nothing, so going from playing to paused does not read the
    // file again.
    if (file == wanted_) return;
    wanted_ = file;
    if (file.isEmpty()) {
        show_(QImage());
        return;
    }
    // Dropped with this object; a cover no longer wanted when read is not shown.
    readOnWorker(file).then(this, [this, file](const QImage& cover) {
        if (file == wanted_) show_(cover);
    });
}

}  // namespace tracktide
