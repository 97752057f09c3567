/*
 * Tests for the own playlist format, one full path per line. They cover how a line splits into
 * folder and name, how loading reads lines, and where it stops and with what reason. Loading
 * replaces the playlist, resets the current index and records the file's location even when the
 * file cannot be opened. Saving writes CR LF lines, refuses names with line breaks and leaves the
 * old file untouched when it fails.
 */
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace tracktide;
using tracktide::test::fileBytes;
using tracktide::test::writeBytes;

namespace {

// Rebuilds each entry's full path, folder plus name, so a playlist can be compared with plain
// strings.
std::vector<std::string> fullPaths(const Playlist& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.count(); ++i) out.push_back(p.fullPath(i));
    return out;
}

class PlaylistFileTest : public ::testing::Test {
protected:
    std::string dir() const { return tmp.path().toStdString(); }
    std::string file(const std::string& name) const { return dir() + "/" + name; }

    // Writes content to in.ttp in the temporary folder and loads it; the caption callback must get
    // the bare file name, and it is counted only when a counter is passed.
    LoadResult load(const std::string& content, int* captions = nullptr) {
        writeBytes(file("in.ttp"), content);
        return loadPlaylist(dir(), "in.ttp", playlist, location, [captions](const std::string& name) {
            EXPECT_EQ(name, "in.ttp");
            if (captions) ++*captions;
        });
    }

    QTemporaryDir tmp;
    Playlist playlist;
    PlaylistLocation location;
};

}  // namespace

struct SplitCase {
    const char* line;
    bool ok;
    const char* name;
    const char* directory;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class EntryFromPath : public ::testing::TestWithParam<SplitCase> {};

TEST_P(EntryFromPath, CutsAtTheLastSeparator) {
    const SplitCase& c = GetParam();
    // The line is cut after its last /, and the folder keeps that trailing separator; a backslash
    // is no separator, so a\b.mp3 has no folder and is refused like a.mp3 and the empty line.
    const auto entry = PlaylistEntry::fromPath(c.line);
    ASSERT_EQ(entry.has_value(), c.ok) << c.line;
    if (!c.ok) return;
    EXPECT_EQ(entry->name(), c.name);
    EXPECT_EQ(entry->directory(), c.directory);
}

// /music/ splits into folder /music/ and an empty name, which still counts as a valid entry.
INSTANTIATE_TEST_SUITE_P(
    Lines, EntryFromPath,
    ::testing::Values(SplitCase{"/music/a.mp3", true, "a.mp3", "/music/"},
                      SplitCase{"//a.mp3", true, "a.mp3", "//"},
                      SplitCase{"/a.mp3", true, "a.mp3", "/"},
                      SplitCase{"/music/", true, "", "/music/"},
                      SplitCase{"/m/x/y z.tar.mp3", true, "y z.tar.mp3", "/m/x/"},
                      SplitCase{"rel/a.mp3", true, "a.mp3", "rel/"},
                      SplitCase{"a\\b.mp3", false, "", ""},
                      SplitCase{"a.mp3", false, "", ""},
                      SplitCase{"", false, "", ""}));

TEST(AppendEntryFromPath, AppendsOneEntryOrNothing) {
    Playlist p;
    EXPECT_TRUE(appendEntryFromPath("/music/a.mp3", p));
    EXPECT_FALSE(appendEntryFromPath("no-folder.mp3", p));
    // The refused path adds nothing, so //b.mp3 lands at index 1.
    EXPECT_TRUE(appendEntryFromPath("//b.mp3", p));
    ASSERT_EQ(p.count(), 2);
    EXPECT_EQ(p.name(1), "b.mp3");
    EXPECT_EQ(p.directory(1), "//");
}

struct ReadCase {
    const char* what;
    std::string content;
    std::vector<std::string> entries;
    LoadResult::Stop stop;
    // The 1-based number of the line that stopped the load, or 0 when the end of the file was
    // reached.
    int line;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class PlaylistRead : public PlaylistFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PlaylistRead, TakesTheLinesAsTheyStand) {
    const ReadCase& c = GetParam();
    // The old entry must not survive: none of the expected lists contain /old/old.mp3.
    playlist.append("old.mp3", "/old/");
    int captions = 0;
    const LoadResult r = load(c.content, &captions);
    EXPECT_EQ(fullPaths(playlist), c.entries);
    EXPECT_EQ(r.stop, c.stop);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.entriesRead, static_cast<int>(c.entries.size()));
    // The caption callback runs once for a load that read entries and not at all when none were
    // read.
    EXPECT_EQ(captions, c.entries.empty() ? 0 : 1) << "the caption is set once a load";
}

using Stop = LoadResult::Stop;
// A carriage return is dropped wherever it stands, so a line ended only by CR, like a last line
// without LF, is never finished and is lost. An empty line or a line without a folder stops the
// load at its number. The length limit applies after CRs are removed: a line of PATH_MAX - 1 bytes
// (one slash and PATH_MAX - 2 letters) is taken, one byte more ends the load, and PATH_MAX * 2 CRs
// around a short name do not count.
INSTANTIATE_TEST_SUITE_P(
    Contents, PlaylistRead,
    ::testing::Values(
        ReadCase{"crlf", "/m/a.mp3\r\n/m/b.mp3\r\n", {"/m/a.mp3", "/m/b.mp3"}, Stop::EndOfFile, 0},
        ReadCase{"lf_only", "/m/a.mp3\n/m/b.mp3\n", {"/m/a.mp3", "/m/b.mp3"}, Stop::EndOfFile, 0},
        ReadCase{"stray_cr_vanishes", "/m/a\r.mp3\r\r\n\r/n/b.mp3\n", {"/m/a.mp3", "/n/b.mp3"}, Stop::EndOfFile, 0},
        ReadCase{"last_line_without_lf_lost", "/m/a.mp3\r\n/m/b.mp3", {"/m/a.mp3"}, Stop::EndOfFile, 0},
        ReadCase{"last_line_ended_by_cr_lost", "/m/a.mp3\r\n/m/b.mp3\r", {"/m/a.mp3"}, Stop::EndOfFile, 0},
        ReadCase{"empty_file", "", {}, Stop::EndOfFile, 0},
        ReadCase{"no_line_end_at_all", "/m/a.mp3", {}, Stop::EndOfFile, 0},
        ReadCase{"root_folder", "//a.mp3\r\n", {"//a.mp3"}, Stop::EndOfFile, 0},
        ReadCase{"trailing_separator", "/m/\r\n", {"/m/"}, Stop::EndOfFile, 0},
        ReadCase{"empty_line_ends_load", "/m/a.mp3\r\n\r\n/m/b.mp3\r\n", {"/m/a.mp3"}, Stop::LineWithoutFolder, 2},
        ReadCase{"line_without_folder", "a.mp3\r\n/m/b.mp3\r\n", {}, Stop::LineWithoutFolder, 1},
        ReadCase{"only_empty_lines", "\r\n\r\n\n", {}, Stop::LineWithoutFolder, 1},
        ReadCase{"longest_path_taken", "/" + std::string(PATH_MAX - 2, 'a') + "\n", {"/" + std::string(PATH_MAX - 2, 'a')}, Stop::EndOfFile, 0},
        ReadCase{"line_longer_than_a_path_ends_load", "/m/a.mp3\n/" + std::string(PATH_MAX - 1, 'a') + "\n/m/b.mp3\n", {"/m/a.mp3"}, Stop::LineTooLong, 2},
        ReadCase{"long_line_without_line_end", "/m/a.mp3\n/" + std::string(1 << 20, 'a'), {"/m/a.mp3"}, Stop::LineTooLong, 2},
        ReadCase{"long_line_of_carriage_returns_is_short", "/m/a" + std::string(PATH_MAX * 2, '\r') + ".mp3\n", {"/m/a.mp3"}, Stop::EndOfFile, 0},
        ReadCase{"nul_byte_kept_in_name", std::string("/m/a\0b.mp3\n", 11), {std::string("/m/a\0b.mp3", 10)}, Stop::EndOfFile, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PlaylistFileTest, LoadRemembersTheLocationAndResetsTheCurrentIndex) {
    playlist.append("old.mp3", "/old/");
    // Index 5 lies past the single old entry; after the load it is 0 again.
    playlist.setCurrentIndex(5);
    load("/m/a.mp3\r\n");
    // The folder is recorded with a trailing separator added.
    EXPECT_EQ(location.directory, dir() + "/");
    EXPECT_EQ(location.name, "in.ttp");
    EXPECT_EQ(playlist.currentIndex(), 0);
}

TEST_F(PlaylistFileTest, MissingFileEmptiesThePlaylistButRemembersTheLocation) {
    playlist.append("old.mp3", "/old/");
    playlist.setCurrentIndex(3);
    int captions = 0;
    // Even a failed open empties the playlist and records the location, while the caption callback
    // is not called.
    const LoadResult r = loadPlaylist(dir(), "gone.ttp", playlist, location, [&](const std::string&) { ++captions; });
    EXPECT_EQ(r.stop, Stop::CannotOpen);
    EXPECT_FALSE(r.error.empty());
    EXPECT_NE(r.describe().find(r.error), std::string::npos);
    EXPECT_EQ(playlist.count(), 0);
    EXPECT_EQ(playlist.currentIndex(), 0);
    EXPECT_EQ(location.directory, dir() + "/");
    EXPECT_EQ(location.name, "gone.ttp");
    EXPECT_EQ(captions, 0);
}

TEST_F(PlaylistFileTest, FolderGivenAsPlaylistCannotBeOpened) {
    ASSERT_TRUE(QDir(tmp.path()).mkdir("folder.ttp"));
    const LoadResult r = loadPlaylist(dir(), "folder.ttp", playlist, location);
    EXPECT_EQ(r.stop, Stop::CannotOpen);
    EXPECT_EQ(playlist.count(), 0);
    // No file selected at all: the folder itself.
    EXPECT_EQ(loadPlaylist(dir(), "", playlist, location).stop, Stop::CannotOpen);
}

TEST_F(PlaylistFileTest, OnlyRegularFilesAreReadAndAPipeIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(file("pipe.ttp").c_str(), 0644), 0);
    // A pipe without a writer would block a plain open for good.
    const LoadResult pipe = loadPlaylist(dir(), "pipe.ttp", playlist, location);
    EXPECT_EQ(pipe.stop, Stop::CannotOpen);
    EXPECT_FALSE(pipe.error.empty());
    // A device that never ends a line is not read either.
    EXPECT_EQ(loadPlaylist("/dev", "zero", playlist, location).stop, Stop::CannotOpen);
    EXPECT_EQ(playlist.count(), 0);
}

TEST_F(PlaylistFileTest, LoadStopsWhenThePlaylistIsFull) {
    std::string content;
    for (int i = 0; i < Playlist::kMaxEntries + 2; ++i) content += "/m/" + std::to_string(i) + ".mp3\r\n";
    // With kMaxEntries + 2 lines, line kMaxEntries + 1 = 32768 is the first that does not fit, so
    // the last entry kept is /m/32766.mp3.
    const LoadResult r = load(content);
    EXPECT_EQ(r.stop, Stop::PlaylistFull);
    EXPECT_EQ(r.line, Playlist::kMaxEntries + 1);
    EXPECT_EQ(playlist.count(), Playlist::kMaxEntries);
    EXPECT_EQ(playlist.fullPath(Playlist::kMaxEntries - 1), "/m/32766.mp3");
}

TEST_F(PlaylistFileTest, LoadIntoAFullPlaylistReplacesItWithEveryLine) {
    // A load replaces what the playlist held: the room is the whole playlist,
    // not what the old entries left over.
    std::string content;
    for (int i = 0; i < 20000; ++i) content += "/old/" + std::to_string(i) + ".mp3\r\n";
    ASSERT_TRUE(load(content).ok());
    ASSERT_EQ(playlist.count(), 20000);
    // With 20000 and with kMaxEntries entries held, a 20000-line load still succeeds; if the room
    // were what the old entries left, only 12767 or 0 lines would fit.
    for (int held : {20000, Playlist::kMaxEntries}) {
        while (playlist.count() < held) playlist.append("more.mp3", "/old/");
        content.clear();
        for (int i = 0; i < 20000; ++i) content += "/new/" + std::to_string(i) + ".mp3\r\n";
        const LoadResult r = load(content);
        EXPECT_TRUE(r.ok()) << held << ": " << r.describe();
        EXPECT_EQ(r.entriesRead, 20000) << held;
        ASSERT_EQ(playlist.count(), 20000) << held;
        EXPECT_EQ(playlist.fullPath(0), "/new/0.mp3");
        EXPECT_EQ(playlist.fullPath(19999), "/new/19999.mp3");
    }
}

TEST_F(PlaylistFileTest, EveryFailedLoadNamesItsReason) {
    ASSERT_TRUE(QDir(tmp.path()).mkdir("folder.ttp"));
    ASSERT_EQ(::mkfifo(file("pipe.ttp").c_str(), 0644), 0);
    std::string full;
    // kMaxEntries + 1 lines, one more than fits, so full.ttp stops with PlaylistFull.
    for (int i = 0; i <= Playlist::kMaxEntries; ++i) full += "/m/" + std::to_string(i) + ".mp3\n";
    writeBytes(file("full.ttp"), full);
    writeBytes(file("nofolder.ttp"), "/m/a.mp3\nb.mp3\n");
    writeBytes(file("long.ttp"), "/" + std::string(PATH_MAX, 'a') + "\n");
    const struct {
        std::string folder, name;
        Stop stop;
        const char* said;  // a word of the reason
    } cases[] = {
        {dir(), "gone.ttp", Stop::CannotOpen, "No such file"},
        {dir(), "folder.ttp", Stop::CannotOpen, "directory"},
        {dir(), "", Stop::CannotOpen, "directory"},
        {dir(), "pipe.ttp", Stop::CannotOpen, "regular file"},
        {"/dev", "zero", Stop::CannotOpen, "regular file"},
        {dir(), "nofolder.ttp", Stop::LineWithoutFolder, "Line 2"},
        {dir(), "long.ttp", Stop::LineTooLong, "Line 1"},
        {dir(), "full.ttp", Stop::PlaylistFull, "full"},
    };
    // Every failure, whether the open or a line stopped it, must be not ok and must say why in
    // describe().
    for (const auto& c : cases) {
        const LoadResult r = loadPlaylist(c.folder, c.name, playlist, location);
        EXPECT_EQ(r.stop, c.stop) << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.describe().find(c.said), std::string::npos) << c.name << ": " << r.describe();
    }
}

TEST_F(PlaylistFileTest, SaveWritesFullPathsWithCrLf) {
    playlist.append("a.mp3", "/music/");
    playlist.append("b c.wav", "//");
    ASSERT_TRUE(savePlaylist(dir(), "out.ttp", playlist).ok);
    // Folder and name are joined as stored, so // gives //b c.wav, with no quoting of the space,
    // and each line ends in CR LF.
    EXPECT_EQ(fileBytes(file("out.ttp")), "/music/a.mp3\r\n//b c.wav\r\n");
}

TEST_F(PlaylistFileTest, EmptyPlaylistSavesAsEmptyFileAndLoadsLeavingCaptionAlone) {
    writeBytes(file("out.ttp"), "/old/content.mp3\r\n");
    // Saving an empty playlist overwrites the old content with a zero-byte file, which then loads
    // as ok with no entries.
    ASSERT_TRUE(savePlaylist(dir(), "out.ttp", playlist).ok);
    EXPECT_EQ(fileBytes(file("out.ttp")), "");
    int captions = 0;
    const LoadResult r = loadPlaylist(dir(), "out.ttp", playlist, location, [&](const std::string&) { ++captions; });
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(playlist.count(), 0);
    EXPECT_EQ(captions, 0);
}

TEST_F(PlaylistFileTest, SaveThenLoadReproducesNamesAndFoldersAlsoWhenTheyAreNotUtf8) {
    // Bytes that are not UTF-8 (0xe9, 0xff, 0xe4) pass through unchanged in names, folders and the
    // playlist's own file name; a duplicate entry and an empty name after a trailing separator
    // survive as well.
    const std::vector<PlaylistEntry> entries = {
        {"a.mp3", "/music/"}, {"a.mp3", "/music/other/"}, {"caf\xe9 \xff.mp3", "/m\xe4rz/"},
        {"x.wav", "//"},      {"", "/trailing/"},        {"a.mp3", "/music/"}};
    for (const auto& e : entries) playlist.append(e.name(), e.directory());
    ASSERT_TRUE(savePlaylist(dir(), "round \xe9.ttp", playlist).ok);

    Playlist back;
    const LoadResult r = loadPlaylist(dir(), "round \xe9.ttp", back, location);
    EXPECT_TRUE(r.ok()) << r.describe();
    ASSERT_EQ(back.count(), static_cast<int>(entries.size()));
    for (int i = 0; i < back.count(); ++i) {
        EXPECT_EQ(back.name(i), entries[i].name()) << i;
        EXPECT_EQ(back.directory(i), entries[i].directory()) << i;
    }
}

TEST_F(PlaylistFileTest, FailedSaveReportsWhyAndLeavesTheOldFile) {
    writeBytes(file("keep.ttp"), "/m/old.mp3\r\n");
    playlist.append("new.mp3", "/m/");
    // A folder that does not exist fails the save; an empty name makes the target the folder
    // itself, which fails too.
    const WriteResult noFolder = savePlaylist(dir() + "/missing", "keep.ttp", playlist);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.error.empty());
    const WriteResult onFolder = savePlaylist(dir(), "", playlist);
    EXPECT_FALSE(onFolder.ok);
    EXPECT_EQ(fileBytes(file("keep.ttp")), "/m/old.mp3\r\n");
    // The listing shows that neither failed save left a temporary file behind.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"keep.ttp"});
}

TEST_F(PlaylistFileTest, SaveRefusesANameWithALineBreakAndWritesNothing) {
    writeBytes(file("keep.ttp"), "/m/old.mp3\r\n");
    for (const char* bad : {"two\nlines.mp3", "carriage\rreturn.mp3"}) {
        Playlist withBreak;
        withBreak.append("good.mp3", "/m/");
        withBreak.append(bad, "/m/");
        const WriteResult r = savePlaylist(dir(), "keep.ttp", withBreak);
        EXPECT_FALSE(r.ok) << bad;
        // The error names the offending full path and its 1-based position, entry 2, and keep.ttp
        // keeps its old bytes.
        EXPECT_NE(r.error.find(std::string("/m/") + bad), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("entry 2"), std::string::npos) << r.error;
    }
    EXPECT_EQ(fileBytes(file("keep.ttp")), "/m/old.mp3\r\n");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"keep.ttp"});
}

TEST_F(PlaylistFileTest, SaveThroughALinkReplacesItsTarget) {
    ASSERT_TRUE(QDir(tmp.path()).mkdir("real"));
    writeBytes(file("real/list.ttp"), "/m/old.mp3\r\n");
    ASSERT_EQ(::symlink("real/list.ttp", file("link.ttp").c_str()), 0);
    playlist.append("new.mp3", "/m/");
    ASSERT_TRUE(savePlaylist(dir(), "link.ttp", playlist).ok);
    struct stat st {};
    ASSERT_EQ(::lstat(file("link.ttp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(fileBytes(file("real/list.ttp")), "/m/new.mp3\r\n");
}
