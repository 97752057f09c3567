#pragma once

#include "core/tag_reader.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QThreadPool;

namespace tracktide {

// The tags of the playlist's entries, read by a TagReader on worker threads
// and kept in memory per path, with the file's size and modification time:
// a file that changed is read again. The playlist tells which paths it holds
// (counted, so duplicates are fine); only those are read, visible rows and
// the playing entry first, and results for paths no longer held are dropped.
// Results reach the event loop in batches, one signal a batch. Nothing here
// waits for a worker, except the destructor.
//
// Threads: every public function but waitForIdle is called on the thread
// that owns the cache (the event loop's). The workers share only what
// mutex_ guards, and every function that touches that takes the lock, the
// lookups too; records are created, filled and erased on the owning thread
// alone, so what a lookup returns stays valid until that thread next calls
// into the cache or goes back to its event loop (where results are applied).
// The covers are the owning thread's alone.
class TagCache : public QObject {
    Q_OBJECT

public:
    explicit TagCache(std::shared_ptr<const TagReader> reader, QObject* parent = nullptr);
    ~TagCache() override;

    // While paused (as at first, until the window shows), nothing is read.
    void setPaused(bool paused);

    void want(const std::vector<std::string>& paths);
    void unwant(const std::vector<std::string>& paths);
    void unwantAll();
    // Read these first, in this order.
    void prioritize(const std::vector<std::string>& paths);

    // The tags read for `path`, or nothing (not read yet, or it has none).
    const MediaTags* tags(const std::string& path) const;

    // Finds a cover for `path`: the embedded picture, written once into
    // `coverFolder`, else a cover.jpg or folder.jpg beside the file. A path
    // is looked at once while the playlist holds it, however often asked.
    void requestCover(const std::string& path, const QString& coverFolder);
    // The cover file found for `path`; empty when none (yet).
    QString coverFile(const std::string& path) const;

    // Blocks until every queued read is done (tests and benchmarks only).
    void waitForIdle();

signals:
    void tagsArrived();
    void coverFound(const QString& path);

private:
    struct Stamp {
        long long size = -1;
        long long modified = -1;
    };
    // One path the playlist holds: how many times, the file's stamp when it
    // was read, and its tags. Workers look records up and write stamps.
    struct Record {
        int wanted = 0;
        Stamp stamp;
        bool read = false;
        std::optional<MediaTags> tags;
    };
    struct Result {
        std::string path;
        Stamp stamp;
        std::optional<MediaTags> tags;
    };

    // Debug builds (the sanitizer suite) stop at a call from another thread.
    void assertOwnThread() const;
    void startWorkers();
    void drain();
    void applyResults();

    std::shared_ptr<const TagReader> reader_;
    std::unique_ptr<QThreadPool> pool_;

    // Shared with the workers, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<std::string> queue_;
    std::deque<std::string> urgent_;
    std::unordered_map<std::string, Record> records_;
    std::vector<Result> results_;
    bool applyPosted_ = false;
    bool paused_ = true;
    bool stopping_ = false;
    int activeWorkers_ = 0;

    // The owning thread's own.
    std::unordered_map<std::string, QString> covers_;
    std::unordered_set<std::string> coversAsked_;
};

}  // namespace tracktide
