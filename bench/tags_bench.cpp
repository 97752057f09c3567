// The tag cache against a bare loop calling TagLib on the same files (the
// floor), on N generated tagged files, half mp3 and half ogg; its memory for
// the tags of a full playlist; and how late the event loop gets while tags
// are read. Run by bench/tags, which makes the two seed files.
// usage: tracktide-tags-bench SEED.mp3 SEED.ogg WORK_DIR
#include "bench/measure.h"
#include "core/tag_cache.h"
#include "core/tag_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tfilestream.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace tracktide;
using tracktide::bench::median;
using tracktide::bench::residentBytes;

namespace {


std::vector<std::string> makeFiles(const QString& folder, int n, const QString& mp3, const QString& ogg) {
    QDir().mkpath(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < n; ++i) {
        const bool even = i % 2 == 0;
        const QString path = QStringLiteral("%1/%2 track.%3").arg(folder).arg(i, 5, 10, QLatin1Char('0')).arg(even ? "mp3" : "ogg");
        if (!QFile::exists(path)) {
            QFile::copy(even ? mp3 : ogg, path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            TagLib::FileRef file(QFile::encodeName(path).constData());
            file.tag()->setTitle(TagLib::String(("Track number " + std::to_string(i)).c_str()));
            file.tag()->setArtist("The Bench Players");
            file.tag()->setAlbum(TagLib::String(("Album " + std::to_string(i / 12)).c_str()));
            file.tag()->setTrack(static_cast<unsigned>(i % 12 + 1));
            file.save();
        }
        paths.push_back(QFile::encodeName(path).toStdString());
    }
    return paths;
}

// The floor: what TagLib itself takes for the same reads, one after another.
double floorSeconds(const std::vector<std::string>& paths) {
    QElapsedTimer clock;
    clock.start();
    size_t found = 0;
    for (const std::string& path : paths) {
        TagLib::FileStream stream(path.c_str(), true);  // read-only, as the program reads
        TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Fast);
        if (!file.isNull() && file.tag() && !file.tag()->title().isEmpty() && file.audioProperties()) ++found;
    }
    if (found != paths.size()) std::fprintf(stderr, "floor read %zu of %zu\n", found, paths.size());
    return clock.nsecsElapsed() / 1e9;
}

struct CacheRun {
    double seconds = 0;
    double worstLateMs = 0;
};

// The program's way: the cache fed the playlist's paths, until every one is
// read. With `watchLateness`, a zero timer measures how long the event loop
// is away meanwhile (it keeps a core busy, so that run is not timed).
CacheRun cacheSeconds(const std::vector<std::string>& paths, bool watchLateness) {
    TagCache cache(std::make_shared<TagLibReader>());
    CacheRun run;
    QElapsedTimer clock, sinceTick;
    QTimer lateness;  // a zero timer: how long the event loop was away
    lateness.setInterval(0);
    QObject::connect(&lateness, &QTimer::timeout, [&] {
        run.worstLateMs = std::max(run.worstLateMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    size_t done = 0;
    QObject::connect(&cache, &TagCache::tagsArrived, [&] {
        while (done < paths.size() && cache.tags(paths[done])) ++done;
        if (done == paths.size()) QCoreApplication::exit(0);
    });
    clock.start();
    sinceTick.start();
    if (watchLateness) lateness.start();
    cache.want(paths);
    cache.setPaused(false);
    QCoreApplication::exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    return run;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SEED.mp3 SEED.ogg WORK_DIR\n", argv[0]);
        return 2;
    }
    const QString mp3 = QString::fromLocal8Bit(argv[1]), ogg = QString::fromLocal8Bit(argv[2]);
    const QString work = QString::fromLocal8Bit(argv[3]);
    std::vector<double> perFile;
    for (int n : {1000, 10000}) {
        const auto paths = makeFiles(QStringLiteral("%1/n%2").arg(work).arg(n), n, mp3, ogg);
        floorSeconds(paths);  // warms the page cache for both
        std::vector<double> floors, readers;
        for (int round = 0; round < 5; ++round) {
            floors.push_back(floorSeconds(paths));
            readers.push_back(cacheSeconds(paths, false).seconds);
        }
        const double reader = median(readers), floor = median(floors);
        const double late = cacheSeconds(paths, true).worstLateMs;
        std::printf("n %d reader-s %.3f floor-s %.3f ratio %.2f worst-event-loop-lateness-ms %.1f\n", n, reader,
                    floor, reader / floor, late);
        perFile.push_back(reader);
    }
    std::printf("growth %.2f\n", perFile[1] / perFile[0]);

    // Memory: the tags of a full playlist, 32767 links to one tagged file.
    const QString full = work + "/full";
    QDir().mkpath(full);
    const QString seed = QString::fromStdString(makeFiles(work + "/seed", 1, mp3, ogg).front());
    std::vector<std::string> paths;
    for (int i = 0; i < 32767; ++i) {
        const QString link = QStringLiteral("%1/entry %2 of the full playlist.mp3").arg(full).arg(i, 5, 10, QLatin1Char('0'));
        if (!QFile::exists(link)) ::link(QFile::encodeName(seed).constData(), QFile::encodeName(link).constData());
        paths.push_back(QFile::encodeName(link).toStdString());
    }
    const long before = residentBytes();
    {
        TagCache cache(std::make_shared<TagLibReader>());
        size_t done = 0;
        QObject::connect(&cache, &TagCache::tagsArrived, [&] {
            while (done < paths.size() && cache.tags(paths[done])) ++done;
            if (done == paths.size()) QCoreApplication::exit(0);
        });
        cache.want(paths);
        cache.setPaused(false);
        QCoreApplication::exec();
        std::printf("tags-of-32767-entries-mb %.1f\n", (residentBytes() - before) / (1024.0 * 1024.0));
    }
    return 0;
}
