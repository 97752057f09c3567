// Tags, lengths and covers of generated media, read through the program's
// reader and its cache; broken and hostile files give no tags and no harm.
#include "core/tag_cache.h"
#include "core/tag_reader.h"
#include "support/media.h"
#include "support/wait.h"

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

#include <sys/stat.h>
#include <unistd.h>

using namespace tracktide;

namespace {

const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(600, 'j') + QByteArray("\xFF\xD9", 2);

std::string copyOf(const QTemporaryDir& dir, const char* media, const char* name) {
    const QString target = dir.path() + "/" + name;
    QFile::copy(QString::fromStdString(test::mediaPath(media)), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target.toStdString();
}

void writeBytes(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A tagged mp3, with a front cover when asked.
std::string taggedMp3(const QTemporaryDir& dir, const char* name, bool cover) {
    const std::string path = copyOf(dir, "short-b.mp3", name);
    TagLib::MPEG::File file(path.c_str());
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    tag->setTitle(TagLib::String("Sea Trial", TagLib::String::UTF8));
    tag->setArtist(TagLib::String("The D\xC3\xB6" "cks", TagLib::String::UTF8));
    tag->setAlbum("Harbour");
    tag->setTrack(7);
    if (cover) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/jpeg");
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setPicture(TagLib::ByteVector(kJpeg.constData(), static_cast<unsigned>(kJpeg.size())));
        tag->addFrame(frame);
    }
    file.save();
    return path;
}

// An ID3v2 header claiming `size` bytes of tag.
QByteArray id3Header(unsigned size) {
    QByteArray header("ID3\x03\x00\x00", 6);
    for (int shift : {21, 14, 7, 0}) header += char((size >> shift) & 0x7f);  // sync-safe
    return header;
}

// A playable mp3 whose ID3v2 tag holds `frames`.
QByteArray taggedMp3(const QByteArray& frames) {
    QFile mp3(QString::fromStdString(test::mediaPath("short-b.mp3")));
    mp3.open(QIODevice::ReadOnly);
    return id3Header(static_cast<unsigned>(frames.size())) + frames + mp3.readAll();
}

}  // namespace

TEST(TagReader, ReadsTagsLengthsAndCoversOfGeneratedFiles) {
    QTemporaryDir dir;
    TagLibReader reader;
    const std::string mp3 = taggedMp3(dir, "tagged.mp3", true);
    const auto tags = reader.readTags(mp3);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->title, "Sea Trial");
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
    EXPECT_NEAR(oggTags->seconds.value_or(0), 3.0, 0.1);
    EXPECT_FALSE(reader.readCover(ogg));

    // No tags at all: a length, and empty texts.
    const auto wav = reader.readTags(test::mediaPath("tone.wav"));
    ASSERT_TRUE(wav);
    EXPECT_TRUE(wav->title.isEmpty());
    EXPECT_NEAR(wav->seconds.value_or(0), 3.0, 0.1);
}

struct HostileFile {
    const char* what;
    std::function<std::string(const QTemporaryDir&)> make;
};

void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.what; }

class HostileTags : public ::testing::TestWithParam<HostileFile> {};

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
                        QByteArray frameBody = QByteArray("\x00image/jpeg\x00\x03\x00", 14) + QByteArray(50 << 20, 'p');
                        QByteArray frame("APIC");
                        const unsigned size = static_cast<unsigned>(frameBody.size());
                        for (int shift : {24, 16, 8, 0}) frame += char((size >> shift) & 0xff);
                        frame += QByteArray(2, '\0') + frameBody;
                        writeBytes(path, taggedMp3(frame));
                        return path;
                    }},
        HostileFile{"tag_claims_more_than_the_file",
                    [](const QTemporaryDir& d) {
                        const std::string path = (d.path() + "/short.mp3").toStdString();
                        writeBytes(path, id3Header(200 << 20) + QByteArray("TIT2\x00\x00\x00\x05\x00\x00\x03" "abcd", 15));
                        return path;
                    }},
        HostileFile{"invalid_text_encodings",
                    [](const QTemporaryDir& d) {
                        const std::string path = (d.path() + "/bad.mp3").toStdString();
                        // Encoding byte 9 does not exist; UTF-16 without a byte order mark, odd length.
                        const QByteArray frames = QByteArray("TIT2\x00\x00\x00\x06\x00\x00\x09\xff\xfe\xfd\xfc\xfb", 16) +
                                                  QByteArray("TPE1\x00\x00\x00\x04\x00\x00\x01\xd8\x00\x41", 14);
                        writeBytes(path, taggedMp3(frames));
                        return path;
                    }},
        HostileFile{"random_bytes",
                    [](const QTemporaryDir& d) {
                        const std::string path = (d.path() + "/noise.ogg").toStdString();
                        QByteArray bytes(200000, '\0');
                        for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
                        writeBytes(path, bytes);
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
                        const std::string path = (d.path() + "/loop.mp3").toStdString();
                        ::symlink("loop.mp3", path.c_str());
                        return path;
                    }},
        HostileFile{"folder", [](const QTemporaryDir& d) { return d.path().toStdString(); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TagCache, ReadsWhatThePlaylistHoldsOnWorkersAndDropsWhatLeftIt) {
    QTemporaryDir dir;
    const std::string a = taggedMp3(dir, "a.mp3", false);
    const std::string b = copyOf(dir, "tone.wav", "b.wav");
    const std::string gone = taggedMp3(dir, "gone.mp3", false);
    TagCache cache(std::make_shared<TagLibReader>());
    QSignalSpy arrived(&cache, &TagCache::tagsArrived);
    cache.want({a, b, gone});
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived.count(), 0) << "nothing is read while paused";
    cache.unwant({gone});
    cache.setPaused(false);
    cache.prioritize({b});
    ASSERT_TRUE(test::waitUntil([&] { return cache.tags(a) && cache.tags(b); }, 5000));
    EXPECT_EQ(cache.tags(a)->title, "Sea Trial");
    EXPECT_NEAR(cache.tags(b)->seconds.value_or(0), 3.0, 0.1);
    EXPECT_EQ(cache.tags(gone), nullptr) << "not in the playlist any more";
    EXPECT_GE(arrived.count(), 1);

    // A file changed since it was read is read again when it comes back.
    cache.unwant({a});
    {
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
    writeBytes((dir.path() + "/album/folder.jpg").toStdString(), kJpeg);
    TagCache cache(std::make_shared<TagLibReader>());
    cache.want({embedded, beside});
    cache.requestCover(embedded, covers.path());
    cache.requestCover(beside, covers.path());
    ASSERT_TRUE(test::waitUntil([&] { return !cache.coverFile(embedded).isEmpty() && !cache.coverFile(beside).isEmpty(); }, 5000));
    QFile written(cache.coverFile(embedded));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), kJpeg);
    EXPECT_TRUE(cache.coverFile(embedded).startsWith(covers.path()));
    EXPECT_EQ(cache.coverFile(beside), dir.path() + "/album/folder.jpg");
    EXPECT_EQ(QDir(covers.path()).entryList(QDir::Files).size(), 1);
}
