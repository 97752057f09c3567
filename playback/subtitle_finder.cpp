/*
 * Runs subtitle lookups off the event loop and hands each result back to found_ on the finder's
 * own thread, with the caller's token and whether the user named the file.
 */
#include "subtitle_finder.h"

#include <QMetaObject>
#include <QThreadPool>

namespace tracktide {

SubtitleFinder::SubtitleFinder(Found found, QObject* parent)
    : QObject(parent), found_(std::move(found)), pool_(std::make_unique<QThreadPool>()) {
    // With one thread, requests run one at a time in the order they came.
    pool_->setMaxThreadCount(1);
}

SubtitleFinder::~SubtitleFinder() { pool_->waitForDone(); }

void SubtitleFinder::findBeside(quint64 token, const std::string& mediaPath) {
    run(token, false, [mediaPath] {
        std::vector<PreparedSubtitles> files;
        for (const std::string& path : subtitleFilesBeside(mediaPath)) files.push_back(prepareSubtitles(path));
        return files;
    });
}

void SubtitleFinder::read(quint64 token, const std::string& path) {
    run(token, true, [path] { return std::vector<PreparedSubtitles>{prepareSubtitles(path)}; });
}

void SubtitleFinder::run(quint64 token, bool named, std::function<std::vector<PreparedSubtitles>()> work) {
    // The destructor waits for this worker, so `this` outlives it and the
    // queued call is dropped if the finder goes first.
    pool_->start([this, token, named, work = std::move(work)] {
        auto files = work();
        // A queued call on this runs found_ on the finder's thread, not the worker's.
        QMetaObject::invokeMethod(
            this, [this, token, named, files = std::move(files)]() mutable { found_(token, named, std::move(files)); },
            Qt::QueuedConnection);
    });
}

}  // namespace tracktide
