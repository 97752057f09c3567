#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QThreadPool;

namespace tracktide {

class Playlist;

// Removes duplicate entries or entries whose file is gone, without holding
// up the event loop: the disk is read on a worker, from a copy of the paths,
// and the rows found are removed in one edit back on the event loop. Should
// the playlist change meanwhile, the work starts again on its new paths.
class PlaylistTidier : public QObject {
    Q_OBJECT

public:
    enum class Job { Duplicates, Missing };

    explicit PlaylistTidier(Playlist& playlist, QObject* parent = nullptr);
    ~PlaylistTidier() override;  // waits for a worker still reading

    // False, with nothing started, while a job runs.
    bool start(Job job);
    bool busy() const { return busy_; }

signals:
    // The job ended: `removed` entries went (0: none needed to).
    void finished(tracktide::PlaylistTidier::Job job, int removed);

private:
    void run(Job job);
    void apply(Job job, quint64 generation, const std::vector<int>& rows);

    Playlist& playlist_;
    std::unique_ptr<QThreadPool> pool_;
    bool busy_ = false;
};

}  // namespace tracktide
