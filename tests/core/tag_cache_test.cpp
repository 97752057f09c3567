// The tag cache: what it reads and keeps for the playlist, its covers, and
// its lookups while the workers read.
#include "core/tag_cache.h"
#include "core/tag_reader.h"
#include "support/files.h"
#include "support/tagged_media.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <map>
#include <mutex>

using namespace tracktide;
using tracktide::test::copyOf;
using tracktide::test::kJpeg;
using tracktide::test::taggedMp3;
using tracktide::test::writeBytes;

TEST(TagCache, ReadsWhatThePlaylistHoldsOnWorkersAndDropsWhatLeftIt) {
    QTemporaryDir dir;
    const std::string a = taggedMp3(dir, "a.mp3", false);
    const std::string b = copyOf(dir, "tone.wav", "b.wav");
    const std::string gone = taggedMp3(dir, "gone.mp3", false);
    TagCache cache(std::make_shared<TagLibReader>());
    QSignalSpy arrived(&cache, &TagCache::tagsArrived);
    // The cache starts paused: it is told which files the playlist holds, but reads nothing until
    // setPaused(false).
    cache.want({a, b, gone});
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived.count(), 0) << "nothing is read while paused";
    // gone leaves before reading begins, so no tags are ever kept for it.
    cache.unwant({gone});
    cache.setPaused(false);
    // Asks for b to be read first.
    cache.prioritize({b});
    ASSERT_TRUE(test::waitUntil([&] { return cache.tags(a) && cache.tags(b); }, 5000));
    EXPECT_EQ(cache.tags(a)->title, "Sea Trial");
    // value_or(0) makes a missing duration fail the check.
    EXPECT_NEAR(cache.tags(b)->seconds.value_or(0), 3.0, 0.1);
    EXPECT_EQ(cache.tags(gone), nullptr) << "not in the playlist any more";
    EXPECT_GE(arrived.count(), 1);

    // A file changed since it was read is read again when it comes back.
    cache.unwant({a});
    {
        // Rewrites the title on disk while a is not wanted. Wanting it again must read the new
        // title rather than keep the old one.
        TagLib::MPEG::File file(a.c_str());
        file.ID3v2Tag(true)->setTitle("Second Take");
        file.save();
    }
    cache.want({a});
    ASSERT_TRUE(test::waitUntil([&] { return cache.tags(a) && cache.tags(a)->title == "Second Take"; }, 5000));
}

TEST(TagCache, CoverIsWrittenOnceOrFoundBesideTheFile) {
    QTemporaryDir dir, covers;
    const std::string embedded = taggedMp3(dir, "a.mp3", true);
    QDir().mkpath(dir.path() + "/album");
    const std::string beside = copyOf(dir, "tone.wav", "album/b.wav");
    writeBytes(dir.path() + "/album/folder.jpg", kJpeg);
    TagCache cache(std::make_shared<TagLibReader>());
    cache.want({embedded, beside});
    // The embedded picture is written into the covers folder. For the other file, the folder.jpg
    // beside it is reported by its own path.
    cache.requestCover(embedded, covers.path());
    cache.requestCover(beside, covers.path());
    ASSERT_TRUE(test::waitUntil([&] { return !cache.coverFile(embedded).isEmpty() && !cache.coverFile(beside).isEmpty(); }, 5000));
    QFile written(cache.coverFile(embedded));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), kJpeg);
    EXPECT_TRUE(cache.coverFile(embedded).startsWith(covers.path()));
    EXPECT_EQ(cache.coverFile(beside), dir.path() + "/album/folder.jpg");
    // Only one file is written, because the cover found beside its file is not copied.
    EXPECT_EQ(QDir(covers.path()).entryList(QDir::Files).size(), 1);
}

namespace {

// Counts what it is asked; every file has tags, only "with-cover" ones a cover.
class CountingReader : public TagReader {
public:
    // Called from the cache's workers, so the counts are kept under the mutex. The const overrides
    // are why the members are mutable.
    std::optional<MediaTags> readTags(const std::string& path) const override {
        std::lock_guard lock(mutex_);
        ++tagReads_[path];
        MediaTags tags;
        // The title is the path itself, so a test can check that a lookup returned the tags of the
        // path it asked for.
        tags.title = QString::fromStdString(path);
        return tags;
    }
    std::optional<CoverPicture> readCover(const std::string& path) const override {
        {
            std::lock_guard lock(mutex_);
            ++coverReads_[path];
        }
        // Only paths containing with-cover yield a picture, and every call is counted first, found
        // or not.
        if (path.find("with-cover") == std::string::npos) return std::nullopt;
        return CoverPicture{kJpeg, QStringLiteral("image/jpeg")};
    }
    int coverReads(const std::string& path) const {
        std::lock_guard lock(mutex_);
        return coverReads_.count(path) ? coverReads_.at(path) : 0;
    }

private:
    mutable std::mutex mutex_;
    mutable std::map<std::string, int> tagReads_;
    mutable std::map<std::string, int> coverReads_;
};

}  // namespace

TEST(TagCache, ACoverIsLookedForOnceWhileThePlaylistHoldsItsFile) {
    QTemporaryDir dir, covers;
    const std::string with = (dir.path() + "/with-cover.mp3").toStdString();
    const std::string without = (dir.path() + "/plain.mp3").toStdString();
    writeBytes(with, "x");
    writeBytes(without, "x");
    auto reader = std::make_shared<CountingReader>();
    TagCache cache(reader);
    cache.want({with, without});
    QSignalSpy found(&cache, &TagCache::coverFound);
    // Ten requests, five per file, while the first reads may still be running.
    for (int i = 0; i < 5; ++i) {
        cache.requestCover(with, covers.path());
        cache.requestCover(without, covers.path());
    }
    ASSERT_TRUE(found.wait(5000));
    // Waits for the workers and delivers queued results, so the second round of requests sees what
    // the first found.
    cache.waitForIdle();
    QCoreApplication::processEvents();
    // Asked again once found, and for the one that has none.
    for (int i = 0; i < 5; ++i) {
        cache.requestCover(with, covers.path());
        cache.requestCover(without, covers.path());
    }
    ASSERT_TRUE(test::waitUntil([&] { return reader->coverReads(without) >= 1; }, 5000));
    // Neither the found cover nor the absent one is looked for again while its file stays wanted,
    // and coverFound fires once.
    EXPECT_EQ(reader->coverReads(with), 1);
    EXPECT_EQ(reader->coverReads(without), 1);
    EXPECT_EQ(found.count(), 1);
    EXPECT_FALSE(cache.coverFile(with).isEmpty());

    // Gone from the playlist and back: looked at again, once.
    cache.unwant({with});
    // Unwanting forgets what was learnt about the cover. Two requests after wanting it again cause
    // a single second read.
    cache.want({with});
    cache.requestCover(with, covers.path());
    cache.requestCover(with, covers.path());
    ASSERT_TRUE(found.wait(5000));
    EXPECT_EQ(reader->coverReads(with), 2);
}

TEST(TagCache, LookupsOnItsThreadStayRightWhileWorkersRead) {
    // The playlist changes and is looked at on the cache's thread while the
    // workers read: every lookup sees either nothing or the tags of its path.
    QTemporaryDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 400; ++i) {
        paths.push_back((dir.path() + "/" + QString::number(i) + ".mp3").toStdString());
        writeBytes(paths.back(), "x");
    }
    TagCache cache(std::make_shared<CountingReader>());
    cache.setPaused(false);
    int seen = 0;
    for (int round = 0; round < 20; ++round) {
        cache.want(paths);
        // Each round pushes a different ten paths forward; round 3, for example, takes paths[30]
        // to paths[39].
        cache.prioritize({paths.begin() + round * 10, paths.begin() + round * 10 + 10});
        for (int look = 0; look < 50; ++look) {
            QCoreApplication::processEvents();
            for (const std::string& path : paths)
                if (const MediaTags* tags = cache.tags(path)) {
                    // A lookup during reading may find nothing, but never the tags of another
                    // path.
                    ASSERT_EQ(tags->title.toStdString(), path);
                    ++seen;
                }
        }
        // Even rounds drop every path again, so entries come and go under the workers. Round 19 is
        // odd, so the last want stands.
        if (round % 2 == 0) cache.unwant(paths);
    }
    // Allows up to ten seconds for all 400 paths to have tags.
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(paths.begin(), paths.end(), [&](const std::string& p) { return cache.tags(p) != nullptr; });
    }, 10000));
    EXPECT_GT(seen, 0);
}
