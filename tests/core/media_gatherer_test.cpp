/*
 * Tests for turning given paths into media files. Foreign M3U and PLS playlists are read into
 * local paths while other URLs are counted. File kinds are told apart, folders are walked in
 * locale order, and a list of given names, file URLs, playlists and folders is gathered with every
 * refusal reported in order. Large playlist files are checked against the per-playlist entry cap
 * and for peak memory. Deep folders, link loops, names with line breaks and a stop request test
 * how the walk ends.
 */
#include "core/foreign_playlist.h"
#include "core/media_gatherer.h"
#include "core/media_types.h"
#include "core/playlist.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tracktide;
using tracktide::test::writeBytes;
using Paths = std::vector<std::string>;

namespace {

// One parse input: a label for the test name, the file's bytes, the paths expected out, and how
// many non-file URLs are counted rather than taken.
struct ParseCase {
    const char* what;
    std::string content;
    Paths paths;
    int skippedUrls;
};

// Lets googletest print the label instead of the struct's bytes when a case fails.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.what; }

class ForeignPlaylistRead : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ForeignPlaylistRead, TakesLocalFilesAndCountsOtherUrls) {
    const ParseCase& c = GetParam();
    // Relative entries are joined to /lists as written, so b.ogg becomes /lists/b.ogg and
    // ../up.wav stays unnormalised.
    const ForeignPlaylist read = parseForeignPlaylist(c.content, "/lists");
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.paths, c.paths);
    EXPECT_EQ(read.skippedUrls, c.skippedUrls);
}

// In these cases blank lines and # lines are dropped and surrounding spaces trimmed. File URLs are
// percent-decoded for an empty host, localhost or an upper-case scheme, while any other scheme or
// host is counted. PLS entries follow their File numbers, a lower-case key is accepted and keys
// without a number are ignored. A leading byte order mark is skipped, and an over-long line is
// passed over while the next one is still read.
INSTANTIATE_TEST_SUITE_P(
    Contents, ForeignPlaylistRead,
    ::testing::Values(
        ParseCase{"m3u_lf", "/m/a.mp3\nb.ogg\n", {"/m/a.mp3", "/lists/b.ogg"}, 0},
        ParseCase{"m3u_crlf_last_line_without_end", "/m/a.mp3\r\nsub/b.ogg", {"/m/a.mp3", "/lists/sub/b.ogg"}, 0},
        ParseCase{"extended_m3u_comments_and_blank_lines",
                  "#EXTM3U\n#EXTINF:123,Artist - Title\n\n  /m/a.mp3  \n#EXTINF:5,x\n../up.wav\n",
                  {"/m/a.mp3", "/lists/../up.wav"}, 0},
        ParseCase{"file_urls_decoded", "file:///m/a%20b.mp3\nfile://localhost/m/c%C3%A9.mp3\nFILE:///m/d.mp3\n",
                  {"/m/a b.mp3", "/m/c\xC3\xA9.mp3", "/m/d.mp3"}, 0},
        ParseCase{"other_schemes_skipped",
                  "http://radio.example/stream\nhttps://x.example/a.mp3\nsmb://host/share/a.mp3\n/m/a.mp3\n"
                  "file://otherhost/m/b.mp3\n",
                  {"/m/a.mp3"}, 4},
        ParseCase{"m3u8_with_byte_order_mark", "\xEF\xBB\xBF#EXTM3U\n/m/\xC3\xA4.mp3\n", {"/m/\xC3\xA4.mp3"}, 0},
        ParseCase{"pls_in_the_order_of_its_numbers",
                  "[playlist]\nNumberOfEntries=3\nFile2=b.mp3\nTitle2=B\nFile1=/m/a.mp3\nfile10=http://x.example/\n"
                  "File3=file:///m/c.mp3\nLength1=-1\nVersion=2\n",
                  {"/m/a.mp3", "/lists/b.mp3", "/m/c.mp3"}, 1},
        ParseCase{"pls_with_crlf_and_bad_keys", "\r\n[Playlist]\r\nFileX=/m/x.mp3\r\nFile=/m/y.mp3\r\nFile1=/m/a.mp3\r\n",
                  {"/m/a.mp3"}, 0},
        ParseCase{"empty", "", {}, 0},
        ParseCase{"binary_bytes_name_nothing", std::string("\x01\x02\x00\x7f\x1b[0m\xff\xfe\n", 11) + "\x05x\n", {}, 0},
        ParseCase{"line_longer_than_a_path", "/" + std::string(PATH_MAX, 'a') + "\n/m/a.mp3\n", {"/m/a.mp3"}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// Each test gets a fresh temporary folder; relative names given to gather are resolved against it.
class MediaGathering : public ::testing::Test {
protected:
    std::string path(const char* relative) const { return (tmp.path() + "/" + relative).toStdString(); }
    void file(const char* relative, const QByteArray& bytes = "x") { writeBytes(tmp.path() + "/" + relative, bytes); }
    GatheredMedia gather(const Paths& given) const { return gatherMedia(given, tmp.path().toStdString()); }

    QTemporaryDir tmp;
};

}  // namespace

TEST_F(MediaGathering, KindsAreToldByNameAndByContentWhereTheNameDoesNotTell) {
    file("song.mp3");
    // The file has no extension, but its bytes begin with an ID3 tag header, so only the content
    // can mark it as media.
    file("tagged", QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + QByteArray(2000, '\0'));
    file("list.m3u", "/m/a.mp3\n");
    file("list.pls", "[playlist]\nFile1=/m/a.mp3\n");
    file("mine.ttp", "/m/a.mp3\r\n");
    file("notes.txt", "some text\n");
    file("README", "just some words in a file\n");
    file("clip.wm");
    file("tune.OGG");
    const std::pair<const char*, FileKind> cases[] = {
        {"song.mp3", FileKind::Media},          {"tagged", FileKind::Media},
        {"list.m3u", FileKind::ForeignPlaylist}, {"list.pls", FileKind::ForeignPlaylist},
        {"mine.ttp", FileKind::TracktidePlaylist}, {"notes.txt", FileKind::Other},
        {"README", FileKind::Other},            {"clip.wm", FileKind::Media},
        {"tune.OGG", FileKind::Media}};
    // tune.OGG shows that the extension is matched without regard to case.
    for (const auto& [name, kind] : cases) EXPECT_EQ(kindOfFile(path(name)), kind) << name;
    // isMediaName judges by name alone, so list.m3u and a.ttp are not media names even though
    // those files are accepted elsewhere.
    for (const char* name : {"a.mp3", "b.FLAC", "c.wm", "d.mkv", "e.opus"}) EXPECT_TRUE(isMediaName(name)) << name;
    for (const char* name : {"cover.jpg", "list.m3u", "notes.txt", "README", "a.ttp"})
        EXPECT_FALSE(isMediaName(name)) << name;
}

TEST_F(MediaGathering, FoldersGiveTheirMediaWithSubfoldersSortedAndHiddenLeftOut) {
    // A desktop's locale: there names sort ignoring case, numbers by value.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char* name : {"album/10 ten.mp3", "album/9 nine.ogg", "album/Cover.jpg", "album/notes.txt",
                             "album/.hidden.mp3", "album/Disc 2/b.wav", "album/disc 1/a.flac",
                             "album/.secret/x.mp3"})
        file(name);
    // The walk leaves out the dot-named file and folder and the non-media Cover.jpg and notes.txt;
    // 9 sorts before 10 by value, and disc 1 before Disc 2 despite the case.
    const GatheredMedia got = gather({"album"});
    EXPECT_EQ(got.paths, (Paths{path("album/9 nine.ogg"), path("album/10 ten.mp3"), path("album/disc 1/a.flac"),
                                path("album/Disc 2/b.wav")}));
    EXPECT_TRUE(got.problems.empty());
    EXPECT_FALSE(got.tracktidePlaylist);
    QLocale::setDefault(before);
}

TEST_F(MediaGathering, EachPathInOrderAndEachRefusalNamed) {
    file("a.mp3");
    file("b.ogg");
    file("notes.txt", "text\n");
    file("lists/rel.m3u", "../a.mp3\nhttp://radio.example/\n/abs/c.mp3\n");
    ASSERT_EQ(::mkfifo(path("pipe.mp3").c_str(), 0644), 0);
    // Results follow the given order, and the playlist's lines land where the playlist stood:
    // ../a.mp3 is relative to the lists folder and /abs/c.mp3 is kept though it does not exist.
    // a.mp3 therefore appears twice, reached two ways.
    const GatheredMedia got = gather({"b.ogg", "notes.txt", "missing.mp3", "pipe.mp3", "lists/rel.m3u", path("a.mp3")});
    EXPECT_EQ(got.paths, (Paths{path("b.ogg"), path("lists/../a.mp3"), "/abs/c.mp3", path("a.mp3")}));
    EXPECT_EQ(got.skippedUrls, 1);
    // The three refusals, in the given order, are the text file, the missing name and the FIFO,
    // which is refused despite its .mp3 name.
    ASSERT_EQ(got.problems.size(), 3u);
    EXPECT_NE(got.problems[0].find("notes.txt"), std::string::npos);
    EXPECT_NE(got.problems[1].find("missing.mp3"), std::string::npos);
    EXPECT_NE(got.problems[2].find("pipe.mp3"), std::string::npos);
}

TEST_F(MediaGathering, FileUrlsAsTheDesktopHandsThemOverAndOtherUrlsRefused) {
    file("a b.mp3");
    // Everything but / is percent-encoded, so the space arrives as %20, the way a desktop file URL
    // carries it.
    const QByteArray url = "file://" + QByteArray::fromStdString(path("a b.mp3")).toPercentEncoding("/");
    const GatheredMedia got = gather({url.toStdString(), "https://example.org/c.mp3"});
    EXPECT_EQ(got.paths, (Paths{path("a b.mp3")}));
    ASSERT_EQ(got.problems.size(), 1u);
    EXPECT_NE(got.problems[0].find("https://example.org/c.mp3"), std::string::npos);
}

struct HugeListCase {
    const char* what;
    const char* name;
    // A factory, so the large contents are built only while their own case runs.
    std::function<QByteArray()> content;
    int kept;          // entries read
    int leftOut;       // entries counted past a full playlist
    std::string first; // the first and last entries read, relative ones in the test's folder
    std::string last;
};

void PrintTo(const HugeListCase& c, std::ostream* os) { *os << c.what; }

class HugeForeignPlaylist : public MediaGathering, public ::testing::WithParamInterface<HugeListCase> {};

// AddressSanitizer's red zones and its quarantine of freed memory about
// double what the same allocations keep resident.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakGrowthKb = 48 * 1024;
#else
constexpr long kPeakGrowthKb = 24 * 1024;
#endif

// ru_maxrss is the process's high-water mark, in kilobytes on Linux, so the measured difference
// only shows growth past the highest peak reached before.
long peakResidentKb() {
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_P(HugeForeignPlaylist, KeepsWhatAPlaylistHoldsInLittleMemoryAndCountsTheRest) {
    const HugeListCase& c = GetParam();
    file(c.name, c.content());
    const long peakBefore = peakResidentKb();
    const GatheredMedia got = gather({c.name});
    // Far below what the lines themselves take; near what the entries kept take.
    EXPECT_LT(peakResidentKb() - peakBefore, kPeakGrowthKb) << "KB more at the peak";
    ASSERT_EQ(static_cast<int>(got.paths.size()), c.kept);
    // Expected entries without a leading / are relative names and are resolved in the test folder.
    EXPECT_EQ(got.paths.front(), c.first.front() == '/' ? c.first : path(c.first.c_str()));
    EXPECT_EQ(got.paths.back(), c.last.front() == '/' ? c.last : path(c.last.c_str()));
    EXPECT_EQ(got.leftOutEntries, c.leftOut);
    EXPECT_EQ(got.skippedUrls, 0);
    EXPECT_TRUE(got.problems.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HugeForeignPlaylist,
    ::testing::Values(
        HugeListCase{"million_lines", "million.m3u",
                     [] {
                         QByteArray bytes;
                         for (int i = 0; i < 1000000; ++i) bytes += "/m/" + QByteArray::number(i) + ".mp3\n";
                         return bytes;
                     },
                     Playlist::kMaxEntries, 1000000 - Playlist::kMaxEntries, "/m/0.mp3", "/m/32766.mp3"},
        HugeListCase{"sixteen_megabytes_of_one_letter_lines", "letters.m3u",
                     [] {
                         QByteArray bytes(16 << 20, 'a');
                         // Every second byte becomes a line end, leaving 8 << 20 = 8388608 lines
                         // that each name the relative file a.
                         for (qsizetype i = 1; i < bytes.size(); i += 2) bytes[i] = '\n';
                         return bytes;
                     },
                     Playlist::kMaxEntries, (8 << 20) - Playlist::kMaxEntries, "a", "a"},
        HugeListCase{"extended_m3u8_of_long_titles", "titles.m3u8",
                     [] {
                         QByteArray bytes = "#EXTM3U\n";
                         const QByteArray title(600, 't');
                         // Each entry carries a title line of over 600 bytes; 30000 entries stay
                         // under the cap, so nothing is left out.
                         for (int i = 0; i < 30000; ++i)
                             bytes += "#EXTINF:200,Artist - " + title + "\n/m/" + QByteArray::number(i) + ".mp3\n";
                         return bytes;
                     },
                     30000, 0, "/m/0.mp3", "/m/29999.mp3"},
        HugeListCase{"pls_numbered_backwards", "backwards.pls",
                     [] {
                         QByteArray bytes = "[playlist]\n";
                         // The entries are numbered downward, yet they are kept by number: File1
                         // to File32767 are kept though they come last in the file, and 40000 -
                         // 32767 = 7233 are left out.
                         for (int i = 40000; i >= 1; --i)
                             bytes += "File" + QByteArray::number(i) + "=/m/" + QByteArray::number(i) + ".mp3\n";
                         return bytes;
                     },
                     Playlist::kMaxEntries, 40000 - Playlist::kMaxEntries, "/m/1.mp3", "/m/32767.mp3"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MediaGathering, AFullPlaylistsWorthFromSeveralPlaylistsIsCountedPerPlaylist) {
    QByteArray bytes;
    for (int i = 0; i < Playlist::kMaxEntries + 5; ++i) bytes += "/m/" + QByteArray::number(i) + ".mp3\n";
    file("one.m3u", bytes);
    file("two.m3u", "/m/a.mp3\nhttp://radio.example/\n");
    const GatheredMedia got = gather({"one.m3u", "two.m3u"});
    // The cap applies per playlist: one.m3u gives kMaxEntries with 5 left out, and two.m3u still
    // adds a.mp3, one more than a playlist holds.
    EXPECT_EQ(static_cast<int>(got.paths.size()), Playlist::kMaxEntries + 1);
    EXPECT_EQ(got.leftOutEntries, 5);
    EXPECT_EQ(got.skippedUrls, 1);
}

TEST(MediaTypes, TheDesktopEntryDeclaresExactlyWhatTheProgramOpens) {
    QFile entry(QStringLiteral(TRACKTIDE_SOURCE_DIR "/data/tracktide.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QStringList declared;
    // mid(9) drops the 9 characters of MimeType=, and SkipEmptyParts drops the empty piece after a
    // trailing semicolon; a later MimeType line would replace an earlier one.
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("MimeType=")) declared = QString::fromUtf8(line.mid(9)).split(';', Qt::SkipEmptyParts);
    // Both the set and the order must match the media types followed by the playlist types.
    EXPECT_EQ(declared, mediaMimeTypes() + playlistMimeTypes());
}

TEST_F(MediaGathering, ATracktidePlaylistAloneIsLoadedAndAmongOthersAppended) {
    file("mine.ttp", "/m/a.mp3\r\n/m/b.mp3\r\n");
    file("c.mp3");
    // Given alone, the own-format playlist is handed back to be loaded and none of its lines are
    // read as paths; given with other names, its lines are appended first, in the given order.
    const GatheredMedia alone = gather({"mine.ttp"});
    EXPECT_EQ(alone.tracktidePlaylist, path("mine.ttp"));
    EXPECT_TRUE(alone.paths.empty());
    const GatheredMedia withOthers = gather({"mine.ttp", "c.mp3"});
    EXPECT_FALSE(withOthers.tracktidePlaylist);
    EXPECT_EQ(withOthers.paths, (Paths{"/m/a.mp3", "/m/b.mp3", path("c.mp3")}));
}

TEST_F(MediaGathering, NamesWithLineBreaksAndLinkLoopsAreHandled) {
    file("music/ok.mp3");
    file("music/two\nlines.mp3");
    // The link points back at the parent, which holds music again; the walk must end, and ok.mp3
    // is listed once.
    ASSERT_EQ(::symlink("..", path("music/loop").c_str()), 0);
    const GatheredMedia got = gather({"music"});
    EXPECT_EQ(got.paths, (Paths{path("music/ok.mp3")}));
    // The name with a line break is reported apart and kept out of paths.
    EXPECT_EQ(got.lineBreaks, (Paths{path("music/two\nlines.mp3")}));
}

TEST_F(MediaGathering, AFileSeventyFoldersDeepIsAdded) {
    QString relative = "deep";
    for (int level = 1; level < 70; ++level) relative += QStringLiteral("/level %1").arg(level);
    file((relative + "/bottom.mp3").toUtf8().constData());
    file("deep/top.mp3");
    const GatheredMedia got = gather({"deep"});
    // top.mp3 comes before the deeper file though "level 1" sorts before it by name, so a folder's
    // own files precede those of its subfolders.
    EXPECT_EQ(got.paths, (Paths{path("deep/top.mp3"), path((relative + "/bottom.mp3").toUtf8().constData())}));
    // googletest builds the message only on failure, when problems is not empty, so front() is
    // never read from an empty list.
    EXPECT_TRUE(got.problems.empty()) << got.problems.front();
}

TEST_F(MediaGathering, FoldersTooDeepToFollowAreNamedWithTheReason) {
    // Deeper than a walk follows: each left-out folder is named, and why.
    std::string relative = "maze";
    // The file lies 1100 levels below maze; the single problem holds the left-out folder's path,
    // which begins with maze/d/d, and the word deep.
    for (int level = 0; level < 1100; ++level) relative += "/d";
    file((relative + "/lost.mp3").c_str());
    file("maze/found.mp3");
    const GatheredMedia got = gather({"maze"});
    EXPECT_EQ(got.paths, (Paths{path("maze/found.mp3")}));
    ASSERT_EQ(got.problems.size(), 1u);
    EXPECT_NE(got.problems[0].find(path("maze/d/d")), std::string::npos) << got.problems[0];
    EXPECT_NE(got.problems[0].find("deep"), std::string::npos) << got.problems[0];
}

TEST_F(MediaGathering, AStoppedGatheringEndsWithoutWalkingOn) {
    for (int i = 0; i < 20; ++i) file(QStringLiteral("many/%1/a.mp3").arg(i).toUtf8().constData());
    std::stop_source stop;
    stop.request_stop();
    // The stop is requested before the call, so nothing is added, not even the file named
    // directly; the paths are absolute, so / serves as the base.
    const GatheredMedia stopped = gatherMedia({path("many"), path("many/1/a.mp3")}, "/", stop.get_token());
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.paths.empty());
    // A fresh stop_source never requests a stop, so the same folder yields all 20 files.
    const GatheredMedia whole = gatherMedia({path("many")}, "/", std::stop_source().get_token());
    EXPECT_FALSE(whole.stopped);
    EXPECT_EQ(whole.paths.size(), 20u);
}
