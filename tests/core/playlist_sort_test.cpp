/*
 * Checks the playlist sorts and the natural string comparison they rely on. The parameterized test
 * builds a playlist from paths and answers tag lookups from a map in which untagged tracks are
 * absent. It then sorts by one key and compares the path order. The plain tests check
 * naturalCompare by sign, and check that the current entry and highlight follow their entries
 * through a sort and a reverse while reordered reports the new row of each old row. They also
 * check that an already sorted list or an invalid permutation changes nothing.
 */
#include "core/natural_compare.h"
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "core/playlist_sort.h"
#include "core/tag_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tracktide;

namespace {

struct Track {
    std::string path;
    const char* title = nullptr;  // nullptr: no tags at all
    const char* artist = "";
    const char* album = "";
    int number = 0;
};

struct SortCase {
    const char* name;
    SortKey key;
    std::vector<Track> tracks;
    std::vector<std::string> expected;  // paths in order
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortOrders : public ::testing::TestWithParam<SortCase> {};

std::vector<std::string> paths(const Playlist& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.count(); ++i) out.push_back(p.fullPath(i));
    return out;
}

}  // namespace

TEST_P(SortOrders, SortsByTheKeyNaturallyStablyAndUnknownLast) {
    Playlist p;
    std::map<std::string, MediaTags> tags;
    for (const Track& t : GetParam().tracks) {
        ASSERT_TRUE(appendEntryFromPath(t.path, p));
        // Only tracks with a title get a map entry, so lookup returns nullptr for untagged ones.
        // The last MediaTags field is left empty.
        if (t.title) tags[t.path] = MediaTags{t.title, t.artist, t.album, t.number, std::nullopt};
    }
    const TagLookup lookup = [&](const std::string& path) -> const MediaTags* {
        const auto it = tags.find(path);
        return it == tags.end() ? nullptr : &it->second;
    };
    sortPlaylist(p, GetParam().key, lookup);
    EXPECT_EQ(paths(p), GetParam().expected);
}

// In the first case, "Track 2" and "track 02b" read their digit runs as equal, and then "." sorts
// before "b". The three "same" names compare equal regardless of case and keep their input order.
// "disc 9" precedes "disc 10". An empty title counts as unknown, and unknown titles keep their
// input order at the end. In the artist case, abba and ABBA match and Arrival precedes Gold. Track
// 0 follows tracks 2 and 10, an empty artist follows named ones, and the untagged file comes last.
INSTANTIATE_TEST_SUITE_P(
    Keys, SortOrders,
    ::testing::Values(
        SortCase{"FileNameNumbersAsNumbers",
                 SortKey::FileName,
                 {{"/m/track 10.mp3"}, {"/m/Track 2.mp3"}, {"/m/track 1.mp3"}, {"/m/track 02b.mp3"}},
                 {"/m/track 1.mp3", "/m/Track 2.mp3", "/m/track 02b.mp3", "/m/track 10.mp3"}},
        SortCase{"FileNameStableForEqualNames",
                 SortKey::FileName,
                 {{"/z/same.mp3"}, {"/a/same.mp3"}, {"/k/SAME.mp3"}, {"/b/other.mp3"}},
                 {"/b/other.mp3", "/z/same.mp3", "/a/same.mp3", "/k/SAME.mp3"}},
        SortCase{"FullPathFolderFirst",
                 SortKey::FullPath,
                 {{"/m/disc 10/a.mp3"}, {"/m/disc 9/b.mp3"}, {"/m/disc 9/a.mp3"}},
                 {"/m/disc 9/a.mp3", "/m/disc 9/b.mp3", "/m/disc 10/a.mp3"}},
        SortCase{"TitleUnknownLast",
                 SortKey::Title,
                 {{"/m/u1.mp3"}, {"/m/b.mp3", "beta"}, {"/m/e.mp3", ""}, {"/m/a.mp3", "Alpha 10"},
                  {"/m/c.mp3", "alpha 9"}, {"/m/u2.mp3"}},
                 {"/m/c.mp3", "/m/a.mp3", "/m/b.mp3", "/m/u1.mp3", "/m/e.mp3", "/m/u2.mp3"}},
        SortCase{"ArtistThenAlbumThenTrack",
                 SortKey::ArtistAlbumTrack,
                 {{"/m/1.mp3", "t", "Zed", "A", 1},
                  {"/m/2.mp3", "t", "abba", "Gold", 10},
                  {"/m/3.mp3", "t", "ABBA", "Gold", 2},
                  {"/m/4.mp3", "t", "abba", "Arrival", 3},
                  {"/m/5.mp3"},
                  {"/m/6.mp3", "t", "abba", "Gold", 0},
                  {"/m/7.mp3", "t", "", "Gold", 1}},
                 {"/m/4.mp3", "/m/3.mp3", "/m/2.mp3", "/m/6.mp3", "/m/1.mp3", "/m/7.mp3", "/m/5.mp3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaylistSort, NaturalCompareReadsDigitRunsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Leading zeros do not change a number's value, letters sort after digits and a prefix sorts
    // first. Twenty-digit runs, wider than a 64-bit integer, still compare by value.
    for (const Case& c : {Case{"2", "10", -1}, Case{"a2b", "a10b", -1}, Case{"a10", "a9", 1}, Case{"x", "x", 0},
                          Case{"07", "7", 0}, Case{"7", "007", 0}, Case{"a", "0", 1}, Case{"1", "a", -1}, Case{"track", "track 1", -1},
                          Case{"99999999999999999999", "100000000000000000000", -1}, Case{"b", "a1", 1}}) {
        const int result = naturalCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of the result is checked, reduced to -1, 0 or 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(PlaylistSort, ThePlayingEntryAndTheHighlightFollowTheirEntries) {
    Playlist p;
    for (const char* path : {"/m/c.mp3", "/m/a.mp3", "/m/d.mp3", "/m/b.mp3"}) ASSERT_TRUE(appendEntryFromPath(path, p));
    p.setCurrentIndex(2);  // d
    p.select(3);           // b
    std::vector<int> movedTo;
    QObject::connect(&p, &Playlist::reordered, [&](const std::vector<int>& newRows) { movedTo = newRows; });
    ASSERT_TRUE(sortPlaylist(p, SortKey::FileName, {}));
    EXPECT_EQ(p.fullPath(p.currentIndex()), "/m/d.mp3");
    EXPECT_EQ(p.fullPath(p.selection()), "/m/b.mp3");
    // newRows gives each old row its new row: c.mp3 at old row 0 goes to 2, a.mp3 to 0, d.mp3 to 3
    // and b.mp3 to 1.
    EXPECT_EQ(movedTo, (std::vector<int>{2, 0, 3, 1}));
    ASSERT_TRUE(reversePlaylist(p));
    EXPECT_EQ(paths(p), (std::vector<std::string>{"/m/d.mp3", "/m/c.mp3", "/m/b.mp3", "/m/a.mp3"}));
    EXPECT_EQ(p.fullPath(p.currentIndex()), "/m/d.mp3");
    EXPECT_EQ(p.fullPath(p.selection()), "/m/b.mp3");
}

TEST(PlaylistSort, AListAlreadyInOrderIsNoEditAndABadOrderIsRefused) {
    Playlist p;
    for (const char* path : {"/m/a.mp3", "/m/b.mp3"}) ASSERT_TRUE(appendEntryFromPath(path, p));
    const quint64 before = p.generation();
    // a.mp3 and b.mp3 are already in order, so the sort returns false and the generation counter
    // does not move.
    EXPECT_FALSE(sortPlaylist(p, SortKey::FileName, {}));
    EXPECT_EQ(p.generation(), before);
    // Refused permutations: a repeated row, the wrong length, and a row past the end.
    EXPECT_FALSE(p.reorder({0, 0}));
    EXPECT_FALSE(p.reorder({1}));
    EXPECT_FALSE(p.reorder({1, 2}));
    EXPECT_EQ(paths(p), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"}));
}
