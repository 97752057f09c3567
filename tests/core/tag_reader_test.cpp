// Tags, lengths and covers of generated media, read through the program's
// reader and its cache; broken and hostile files give no tags and no harm.
#include "core/tag_cache.h"
#include "core/tag_reader.h"
#include "support/media.h"
#include "support/wait.h"
#include "support/files.h"
#include "support/tagged_media.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/textidentificationframe.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

using namespace tracktide;
using tracktide::test::copyOf;
using tracktide::test::kJpeg;
using tracktide::test::taggedMp3;
using tracktide::test::writeBytes;

namespace {

// Twenty files of huge tags, read while other tests run; a sanitizer build
// reads them many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kReadManyHugeMs = 120000;
#else
constexpr int kReadManyHugeMs = 20000;
#endif

// An ID3v2 header claiming `size` bytes of tag.
QByteArray id3Header(unsigned size) {
    // The ID3v2 magic, major version 3, revision 0 and no flags, then the size in four bytes of
    // seven bits each. For 200 << 20 = 209715200 the bytes are 100, 0, 0, 0, since 209715200 >> 21
    // is 100 and the lower 21 bits are zero. Only sizes below 2^28 fit in these 28 bits.
    QByteArray header("ID3\x03\x00\x00", 6);
    for (int shift : {21, 14, 7, 0}) header += char((size >> shift) & 0x7f);  // sync-safe
    return header;
}

// A playable mp3 whose ID3v2 tag holds `frames`.
QByteArray taggedMp3(const QByteArray& frames) {
    QFile mp3(QString::fromStdString(test::mediaPath("short-b.mp3")));
    mp3.open(QIODevice::ReadOnly);
    // The header's size counts only `frames`, so the whole of short-b.mp3 follows the tag and the
    // file still plays.
    return id3Header(static_cast<unsigned>(frames.size())) + frames + mp3.readAll();
}

// A copy of generated media with the given texts as title, artist and album.
std::string withTexts(const QTemporaryDir& dir, const char* media, const char* name, const TagLib::String& title,
                      const TagLib::String& artist, const TagLib::String& album) {
    const std::string path = copyOf(dir, media, name);
    TagLib::FileRef file(path.c_str());
    // When TagLib cannot open the copy, the failure is recorded and the untouched copy's path is
    // still returned, so callers go on with a path.
    EXPECT_FALSE(file.isNull()) << name;
    if (file.isNull()) return path;
    file.tag()->setTitle(title);
    file.tag()->setArtist(artist);
    file.tag()->setAlbum(album);
    // Saving writes the texts into the copy in `dir`, never into the generated media it came from.
    EXPECT_TRUE(file.save()) << name;
    return path;
}

// Every media type the tag tests generate, tagged; an mp3 with a cover too.
std::vector<std::string> everyTaggedType(const QTemporaryDir& dir) {
    // Eight paths in all: this mp3 with a cover first, which the cover wait below relies on, then
    // the seven listed types.
    std::vector<std::string> paths = {taggedMp3(dir, "cover.mp3", true)};
    for (const char* media : {"tone.mp3", "tone.ogg", "tone.flac", "tone.m4a", "tone.opus", "tone.wav", "tone.wma"})
        paths.push_back(withTexts(dir, media, media, "Title", "Artist", "Album"));
    return paths;
}

// What inotify saw of the files in one folder: which were opened, which
// closed after reading and which closed after writing.
class FolderWatch {
public:
    // Non-blocking, so `seen()` stops reading once the queue is drained instead of waiting for
    // more events. The watch is on the folder, so each event names the file inside it.
    explicit FolderWatch(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    }
    // Closing the descriptor also drops the watch added on it.
    ~FolderWatch() { ::close(fd_); }

    // Event masks by file name, gathered so far.
    std::map<std::string, uint32_t> seen() {
        // Aligned so that the cast below reads each event's fields at a proper address.
        alignas(inotify_event) char buffer[64 * 1024];
        // Reads until `read` gives 0, or -1 once the non-blocking queue is empty.
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // Events without a name concern the folder itself and are skipped. Masks are
                // OR-ed, so a file opened and closed several times keeps every bit it ever showed.
                if (event->len > 0) seen_[event->name] |= event->mask;
                // Each record is a fixed header followed by `len` bytes of padded name.
                p += sizeof(inotify_event) + event->len;
            }
        }
        // Returns a copy of everything gathered so far, so earlier events are kept across calls.
        return seen_;
    }

private:
    int fd_;
    std::map<std::string, uint32_t> seen_;
};

}  // namespace

// Every tagged type is read for tags and cover, both directly and through the cache's own reader.
// inotify must then show each file closed after reading and never closed after being opened for
// writing, which IN_CLOSE_WRITE reports even when nothing was written.
TEST(TagReader, NeverOpensAMediaFileForWriting) {
    // Covers the cache writes go to a second folder, out of sight of the watched one.
    QTemporaryDir dir, covers;
    const std::vector<std::string> paths = everyTaggedType(dir);
    // The watch starts only after everyTaggedType has written the files, so those writes are not
    // counted against the reader.
    FolderWatch watch(dir.path());

    TagLibReader reader;
    for (const std::string& path : paths) {
        EXPECT_TRUE(reader.readTags(path)) << path;
        // The result does not matter here; only how the file is opened and closed does.
        reader.readCover(path);
    }
    TagCache cache(std::make_shared<TagLibReader>());
    cache.setPaused(false);
    cache.want(paths);
    for (const std::string& path : paths) cache.requestCover(path, covers.path());
    // The first path is the mp3 with a cover, so its cover file appearing within 5000 ms shows the
    // cache did its cover work.
    ASSERT_TRUE(test::waitUntil([&] { return !cache.coverFile(paths.front()).isEmpty(); }, 5000));
    // All tags must be in the cache as well before the events are gathered, so no read is still
    // under way.
    cache.waitForIdle();
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(paths.begin(), paths.end(), [&](const std::string& p) { return cache.tags(p) != nullptr; });
    }, 5000));

    const auto seen = watch.seen();
    for (const std::string& path : paths) {
        // The part after the last slash, the form in which inotify names files in the watched
        // folder.
        const std::string name = path.substr(path.rfind('/') + 1);
        const auto it = seen.find(name);
        ASSERT_NE(it, seen.end()) << name << " was never opened";
        EXPECT_TRUE(it->second & IN_CLOSE_NOWRITE) << name;
        EXPECT_FALSE(it->second & IN_CLOSE_WRITE) << name << " was opened for writing";
    }
}

// The generated media to copy, and the name the tagged copy gets.
struct HugeTagCase {
    const char* media;
    const char* name;
};

// Lets gtest print a case by its file name.
void PrintTo(const HugeTagCase& c, std::ostream* os) { *os << c.name; }

class HugeTags : public ::testing::TestWithParam<HugeTagCase> {};

// A megabyte of text in each of three fields must come back cut to kLongestTagText letters, both
// from the reader directly and from twenty cached entries.
TEST_P(HugeTags, AreCutToWhatALineCanShowBeforeTheyAreKept) {
    QTemporaryDir dir;
    // A megabyte each: two-byte letters, letters outside the 16-bit plane, plain ASCII.
    const auto repeated = [](const char* utf8) {
        std::string text;
        // 2^20 repetitions: 2 MiB of UTF-8 for the two-byte letter, 4 MiB for the four-byte one,
        // and 1 MiB of "x".
        for (int i = 0; i < (1 << 20); ++i) text += utf8;
        return TagLib::String(text, TagLib::String::UTF8);
    };
    const std::string path = withTexts(dir, GetParam().media, GetParam().name, repeated("\xC3\xB6"),
                                       repeated("\xF0\x9F\x8C\x8A"), repeated("x"));
    const int most = MediaTags::kLongestTagText;
    const auto expectCut = [most](const QString& text, char32_t letter, const char* which) {
        // Counted in code points, so each letter outside the 16-bit plane counts once, though it
        // is a surrogate pair in the QString. Requiring every code point to equal `letter` also
        // rules out a pair cut in half.
        const QList<uint> letters = text.toUcs4();
        EXPECT_EQ(letters.size(), most) << which;
        EXPECT_TRUE(std::all_of(letters.begin(), letters.end(), [letter](uint c) { return c == letter; })) << which;
    };

    const auto tags = TagLibReader().readTags(path);
    ASSERT_TRUE(tags);
    expectCut(tags->title, U'\u00f6', "title");
    expectCut(tags->artist, U'\U0001F30A', "artist");
    expectCut(tags->album, U'x', "album");

    // What the cache keeps for an entry is bounded likewise, however many there are.
    std::vector<std::string> copies = {path};
    // Nineteen copies plus the original make twenty entries, such as "copy1-huge.mp3".
    for (int i = 1; i < 20; ++i) {
        const QString copy = dir.path() + "/copy" + QString::number(i) + "-" + GetParam().name;
        ASSERT_TRUE(QFile::copy(QString::fromStdString(path), copy));
        copies.push_back(copy.toStdString());
    }
    TagCache cache(std::make_shared<TagLibReader>());
    cache.setPaused(false);
    cache.want(copies);
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(copies.begin(), copies.end(), [&](const std::string& p) { return cache.tags(p) != nullptr; });
    }, kReadManyHugeMs));
    // Sums QString sizes, which are UTF-16 units. With the texts cut, an entry holds at most most
    // + 2·most + most = 4·most units (the artist's letters take two units each), under the 6·most
    // per entry the check allows.
    qsizetype held = 0;
    for (const std::string& copy : copies) {
        const MediaTags* kept = cache.tags(copy);
        held += kept->title.size() + kept->artist.size() + kept->album.size();
    }
    // Two UTF-16 units at most for each character of the three texts.
    EXPECT_LE(held, qsizetype(copies.size()) * 3 * 2 * most);
}

// The test-name suffix drops the five characters "huge.", so the cases are named mp3, ogg, flac
// and m4a.
INSTANTIATE_TEST_SUITE_P(Formats, HugeTags,
                         ::testing::Values(HugeTagCase{"short-b.mp3", "huge.mp3"}, HugeTagCase{"tone.ogg", "huge.ogg"},
                                           HugeTagCase{"tone.flac", "huge.flac"},
                                           HugeTagCase{"tone.m4a", "huge.m4a"}),
                         [](const auto& info) { return std::string(info.param.name).substr(5); });

TEST(TagReader, ReadsTagsLengthsAndCoversOfGeneratedFiles) {
    QTemporaryDir dir;
    TagLibReader reader;
    // The three-argument taggedMp3 from the test support, which writes the texts and the kJpeg
    // cover checked below.
    const std::string mp3 = taggedMp3(dir, "tagged.mp3", true);
    const auto tags = reader.readTags(mp3);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->title, "Sea Trial");
    // The literal is split so that "c" is not swallowed into the \xB6 escape as a further hex
    // digit.
    EXPECT_EQ(tags->artist, QString::fromUtf8("The D\xC3\xB6" "cks"));
    EXPECT_EQ(tags->album, "Harbour");
    EXPECT_EQ(tags->trackNumber, 7);
    ASSERT_TRUE(tags->seconds);
    EXPECT_NEAR(*tags->seconds, 1.0, 0.1);
    const auto cover = reader.readCover(mp3);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->data, kJpeg);
    EXPECT_EQ(cover->mimeType, "image/jpeg");

    // Vorbis comments.
    const std::string ogg = copyOf(dir, "tone.ogg", "tagged.ogg");
    {
        // Scoped, so the tags are saved and the file is closed before it is read back.
        TagLib::FileRef file(ogg.c_str());
        file.tag()->setTitle("Low Tide");
        file.tag()->setArtist("Nobody");
        file.save();
    }
    const auto oggTags = reader.readTags(ogg);
    ASSERT_TRUE(oggTags);
    EXPECT_EQ(oggTags->title, "Low Tide");
    EXPECT_EQ(oggTags->artist, "Nobody");
    EXPECT_TRUE(oggTags->album.isEmpty());
    // With value_or(0), a missing length fails the comparison instead of dereferencing an empty
    // optional.
    EXPECT_NEAR(oggTags->seconds.value_or(0), 3.0, 0.1);
    EXPECT_FALSE(reader.readCover(ogg));

    // No tags at all: a length, and empty texts.
    const auto wav = reader.readTags(test::mediaPath("tone.wav"));
    ASSERT_TRUE(wav);
    EXPECT_TRUE(wav->title.isEmpty());
    EXPECT_NEAR(wav->seconds.value_or(0), 3.0, 0.1);
}

// A label for the case, and a maker that builds the file in the given folder and returns its path.
struct HostileFile {
    const char* what;
    std::function<std::string(const QTemporaryDir&)> make;
};

void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.what; }

class HostileTags : public ::testing::TestWithParam<HostileFile> {};

// Whatever the reader returns must stay within these bounds. A crash or a hang fails the whole
// run.
TEST_P(HostileTags, GiveNoTagsAndNoHarm) {
    QTemporaryDir dir;
    const std::string path = GetParam().make(dir);
    TagLibReader reader;
    const auto tags = reader.readTags(path);
    if (tags) {
        EXPECT_LT(tags->title.size(), 1 << 20);
        EXPECT_LT(tags->artist.size(), 1 << 20);
    }
    const auto cover = reader.readCover(path);
    if (cover) {
        EXPECT_LE(cover->data.size(), 16 << 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileTags,
    ::testing::Values(
        HostileFile{"huge_picture_frame",
                    [](const QTemporaryDir& d) {
                        // A 50 MB picture: refused as a cover, never a crash.
                        const std::string path = (d.path() + "/huge.mp3").toStdString();
                        // Lengths are given explicitly because these bytes contain zeros, which
                        // would otherwise end the literal.
                        QByteArray frameBody = QByteArray("\x00image/jpeg\x00\x03\x00", 14) + QByteArray(50 << 20, 'p');
                        QByteArray frame("APIC");
                        const unsigned size = static_cast<unsigned>(frameBody.size());
                        // Frame sizes here are four plain big-endian bytes, unlike the sync-safe
                        // size in the tag header.
                        for (int shift : {24, 16, 8, 0}) frame += char((size >> shift) & 0xff);
                        // Two zero bytes of frame flags come before the body.
                        frame += QByteArray(2, '\0') + frameBody;
                        // The one-argument taggedMp3 from this file's namespace, chosen by arity
                        // over the imported three-argument one.
                        writeBytes(QString::fromStdString(path), taggedMp3(frame));
                        return path;
                    }},
        HostileFile{"tag_claims_more_than_the_file",
                    [](const QTemporaryDir& d) {
                        const std::string path = (d.path() + "/short.mp3").toStdString();
                        // The header claims 200 MiB, while the whole file is the 10-byte header
                        // and a 15-byte frame.
                        writeBytes(QString::fromStdString(path), id3Header(200 << 20) + QByteArray("TIT2\x00\x00\x00\x05\x00\x00\x03" "abcd", 15));
                        return path;
                    }},
        HostileFile{"invalid_text_encodings",
                    [](const QTemporaryDir& d) {
                        const std::string path = (d.path() + "/bad.mp3").toStdString();
                        // Encoding byte 9 does not exist; UTF-16 without a byte order mark, odd length.
                        const QByteArray frames = QByteArray("TIT2\x00\x00\x00\x06\x00\x00\x09\xff\xfe\xfd\xfc\xfb", 16) +
                                                  QByteArray("TPE1\x00\x00\x00\x04\x00\x00\x01\xd8\x00\x41", 14);
                        writeBytes(QString::fromStdString(path), taggedMp3(frames));
                        return path;
                    }},
        HostileFile{"random_bytes",
                    [](const QTemporaryDir& d) {
                        const std::string path = (d.path() + "/noise.ogg").toStdString();
                        QByteArray bytes(200000, '\0');
                        // Computed from the index, so every run writes the same noise.
                        for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
                        writeBytes(QString::fromStdString(path), bytes);
                        return path;
                    }},
        HostileFile{"named_pipe",
                    [](const QTemporaryDir& d) {
                        const std::string path = (d.path() + "/pipe.mp3").toStdString();
                        ::mkfifo(path.c_str(), 0644);  // no writer: opening it would block for good
                        return path;
                    }},
        HostileFile{"unreadable",
                    [](const QTemporaryDir& d) {
                        // The link points at its own name in the same folder, so any attempt to
                        // open it fails instead of reaching a file.
                        const std::string path = (d.path() + "/loop.mp3").toStdString();
                        ::symlink("loop.mp3", path.c_str());
                        return path;
                    }},
        HostileFile{"folder", [](const QTemporaryDir& d) { return d.path().toStdString(); }}),
    [](const auto& info) { return std::string(info.param.what); });
