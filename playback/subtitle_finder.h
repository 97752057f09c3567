#pragma once
// Finds and reads subtitle files on a worker, so that a slow or huge folder
// never holds up the event loop.

#include "playback/subtitle_files.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QThreadPool;

namespace tracktide {

class SubtitleFinder : public QObject {
    Q_OBJECT

public:
    // `found` gets, on the event loop, the token of the request, whether the
    // user named the file, and the files read for it, in order.
    using Found = std::function<void(quint64 token, bool named, std::vector<PreparedSubtitles> files)>;

    explicit SubtitleFinder(Found found, QObject* parent = nullptr);
    ~SubtitleFinder() override;  // waits for a worker still reading

    // The subtitle files beside `mediaPath`, each read.
    void findBeside(quint64 token, const std::string& mediaPath);
    // One file the user named, read.
    void read(quint64 token, const std::string& path);

private:
    void run(quint64 token, bool named, std::function<std::vector<PreparedSubtitles>()> work);

    Found found_;
    std::unique_ptr<QThreadPool> pool_;
};

}  // namespace tracktide
