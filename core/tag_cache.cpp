/*
 * Keeps per-path tag records for the paths the owning thread wants, and reads them on a private
 * pool. The first want of a path queues it, prioritize fills an urgent queue that is drained
 * first, and startWorkers launches drain jobs that stat and read outside the lock. Results return
 * in batches through one queued applyResults, which fills the records and emits tagsArrived.
 * Covers come from one pool job per path, reported back to the owning thread by a queued call.
 */
#include "tag_cache.h"

#include "atomic_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <sys/stat.h>

namespace tracktide {

namespace {

// Reading tags is mostly waiting for the disk and parsing: two readers keep
// a core busy without taking the event loop's.
constexpr int kWorkers = 2;

// Fails for anything but a regular file; the time is in nanoseconds, e.g. 2 s and 5 ns give
// 2000000005.
bool stampOf(const std::string& path, long long& size, long long& modified) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = st.st_size;
    modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

// Returns the first of the six names that is a regular file in the media file's folder, else an
// empty string.
QString pictureBeside(const std::string& path) {
    const QDir folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).dir();
    for (const char* name : {"cover.jpg", "Cover.jpg", "folder.jpg", "Folder.jpg", "cover.png", "folder.png"})
        if (QFileInfo(folder.filePath(QString::fromLatin1(name))).isFile()) return folder.filePath(QString::fromLatin1(name));
    return {};
}

}  // namespace

void TagCache::assertOwnThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "TagCache", "called off the thread that owns it");
}

TagCache::TagCache(std::shared_ptr<const TagReader> reader, QObject* parent)
    : QObject(parent), reader_(std::move(reader)), pool_(std::make_unique<QThreadPool>()) {
    // The extra thread lets a cover job run beside the two drain workers.
    pool_->setMaxThreadCount(kWorkers + 1);  // and one for covers
}

TagCache::~TagCache() {
    {
        std::lock_guard lock(mutex_);
        // With stopping_ set and the queues empty, each drain leaves at its next check;
        // waitForDone then waits for those and for any cover jobs.
        stopping_ = true;
        queue_.clear();
        urgent_.clear();
    }
    pool_->waitForDone();
}

void TagCache::setPaused(bool paused) {
    assertOwnThread();
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    if (!paused) startWorkers();
}

void TagCache::want(const std::vector<std::string>& paths) {
    assertOwnThread();
    {
        std::lock_guard lock(mutex_);
        for (const std::string& path : paths) {
            // Only the first want queues a path: wanting it twice counts 2 and queues it once, so
            // one unwant still keeps it.
            if (records_[path].wanted++ == 0) queue_.push_back(path);
        }
    }
    startWorkers();
}

void TagCache::unwant(const std::vector<std::string>& paths) {
    assertOwnThread();
    std::lock_guard lock(mutex_);
    for (const std::string& path : paths) {
        const auto it = records_.find(path);
        if (it == records_.end()) continue;
        // At zero the record goes; its queued entries are then skipped by drain, and requestCover
        // may look at the path again.
        if (--it->second.wanted <= 0) {
            records_.erase(it);
            covers_.erase(path);
            coversAsked_.erase(path);
        }
    }
}

void TagCache::unwantAll() {
    assertOwnThread();
    std::lock_guard lock(mutex_);
    records_.clear();
    queue_.clear();
    urgent_.clear();
    covers_.clear();
    coversAsked_.clear();
}

void TagCache::prioritize(const std::vector<std::string>& paths) {
    assertOwnThread();
    {
        std::lock_guard lock(mutex_);
        // Each call replaces the last urgent list, leaving out paths already read or not held; the
        // paths stay in queue_ as well.
        urgent_.clear();
        for (const std::string& path : paths) {
            const auto it = records_.find(path);
            if (it != records_.end() && !it->second.read) urgent_.push_back(path);
        }
    }
    startWorkers();
}

const MediaTags* TagCache::tags(const std::string& path) const {
    assertOwnThread();
    std::lock_guard lock(mutex_);
    const auto it = records_.find(path);
    // The pointer is into the record, so applyResults replacing the tags or an erase invalidates
    // it.
    return it != records_.end() && it->second.tags ? &*it->second.tags : nullptr;
}

void TagCache::startWorkers() {
    std::lock_guard lock(mutex_);
    if (paused_ || stopping_) return;
    // At most kWorkers, and never more than the items pending: one queued path starts one worker,
    // five start two.
    while (activeWorkers_ < kWorkers && (activeWorkers_ < static_cast<int>(queue_.size() + urgent_.size()))) {
        ++activeWorkers_;
        pool_->start([this] { drain(); });
    }
}

void TagCache::drain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_ || paused_ || (queue_.empty() && urgent_.empty())) break;
        std::deque<std::string>& from = urgent_.empty() ? queue_ : urgent_;
        std::string path = std::move(from.front());
        from.pop_front();
        const auto record = records_.find(path);
        if (record == records_.end()) continue;  // gone from the playlist meanwhile
        const Stamp before = record->second.stamp;
        lock.unlock();

        Result result{std::move(path), {}, std::nullopt};
        const bool exists = stampOf(result.path, result.stamp.size, result.stamp.modified);
        // A first read has stamp -1,-1, so it never matches; a second entry for the same path,
        // from urgent_ and queue_, meets the stamp stored below and costs only a stat. A missing
        // file still yields a tagless result that marks the record read.
        const bool unchanged = exists && result.stamp.size == before.size && result.stamp.modified == before.modified;
        if (exists && !unchanged) result.tags = reader_->readTags(result.path);

        lock.lock();
        if (unchanged) continue;
        // The stamp is stored under the lock now rather than in applyResults, so a duplicate
        // picked up before the batch is applied is already skipped.
        if (const auto again = records_.find(result.path); again != records_.end()) again->second.stamp = result.stamp;
        results_.push_back(std::move(result));
        // Keeps one queued applyResults at a time; applyResults clears the flag in the same locked
        // step as its swap, so results pushed later post a new call.
        if (!applyPosted_) {
            applyPosted_ = true;
            QMetaObject::invokeMethod(this, &TagCache::applyResults, Qt::QueuedConnection);
        }
    }
    --activeWorkers_;
    // Decremented under the lock before the notify, so waitForIdle cannot miss the last worker.
    idle_.notify_all();
}

void TagCache::applyResults() {
    std::vector<Result> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(results_);
        applyPosted_ = false;
        for (Result& result : batch) {
            const auto record = records_.find(result.path);
            if (record == records_.end()) continue;  // dropped: no longer in the playlist
            record->second.read = true;
            record->second.tags = std::move(result.tags);
        }
    }
    if (!batch.empty()) emit tagsArrived();
}

void TagCache::waitForIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return activeWorkers_ == 0; });
}

void TagCache::requestCover(const std::string& path, const QString& coverFolder) {
    assertOwnThread();
    // One job per path until unwant or unwantAll erases it from coversAsked_.
    if (!coversAsked_.insert(path).second) return;
    pool_->start([this, path, coverFolder] {
        QString file;
        long long size = 0, modified = 0;
        if (stampOf(path, size, modified)) {
            if (const auto cover = reader_->readCover(path)) {
                // Named after the file and its version: written once, found again.
                const QByteArray key = QByteArray::fromStdString(path) + '|' + QByteArray::number(size) + '|' +
                                       QByteArray::number(modified);
                // SHA-1 hex of a key like "/m/a.mp3|4000|5", plus .png when the MIME type contains
                // png, else .jpg; a changed file gets a new name, and a file already there is
                // reused without writing.
                const QString name = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) +
                                     (cover->mimeType.contains("png") ? ".png" : ".jpg");
                QDir().mkpath(coverFolder);
                const QString target = QDir(coverFolder).filePath(name);
                if (QFileInfo::exists(target) ||
                    writeFileAtomically(QFile::encodeName(target).toStdString(),
                                        std::string_view(cover->data.constData(), size_t(cover->data.size())))
                        .ok)
                    file = target;
            }
            if (file.isEmpty()) file = pictureBeside(path);
        }
        QMetaObject::invokeMethod(
            this,
            [this, path, file] {
                if (file.isEmpty() || !coversAsked_.count(path)) return;  // none, or gone from the playlist
                covers_[path] = file;
                emit coverFound(QFile::decodeName(QByteArray::fromStdString(path)));
            },
            Qt::QueuedConnection);
    });
}

QString TagCache::coverFile(const std::string& path) const {
    assertOwnThread();
    const auto it = covers_.find(path);
    return it != covers_.end() ? it->second : QString();
}

}  // namespace tracktide
