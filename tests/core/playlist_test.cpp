/*
 * Checks Playlist on its own. It covers how each name is kept beside its folder and joined into a
 * full path, what rows outside the list return, the 32767-entry limit, and bytes that are not
 * UTF-8. It also covers when select, remove, clear and the moves change the highlight, the current
 * index and the signals. The helpers give each name the folder /dir/<name>/, so any reordering
 * that split a pair shows up in expectPairsIntact.
 */
#include "core/playlist.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using tracktide::Playlist;
using tracktide::PlaylistEntry;

namespace {

void fill(Playlist& p, const std::vector<std::string>& names) {
    for (const auto& n : names) ASSERT_TRUE(p.append(n, "/dir/" + n + "/"));
}

std::vector<std::string> names(const Playlist& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.count(); ++i) out.emplace_back(p.name(i));
    return out;
}

// Every name must still sit beside the directory it was added with.
void expectPairsIntact(const Playlist& p) {
    for (int i = 0; i < p.count(); ++i) EXPECT_EQ(p.directory(i), "/dir/" + std::string(p.name(i)) + "/") << i;
}

}  // namespace

TEST(Playlist, AppendKeepsNameAndFolderTogetherAndFullPathJoinsThem) {
    Playlist p;
    ASSERT_TRUE(p.append("a.mp3", "/music/"));
    ASSERT_TRUE(p.append("a.mp3", "/other/"));
    ASSERT_TRUE(p.append("a.mp3", "/other/"));
    EXPECT_EQ(p.count(), 3);
    EXPECT_EQ(p.rowCount(), 3);
    EXPECT_EQ(p.fullPath(0), "/music/a.mp3");
    EXPECT_EQ(p.fullPath(1), "/other/a.mp3");
    EXPECT_EQ(p.fullPath(2), "/other/a.mp3");
    // The display role shows only the name, not the folder.
    EXPECT_EQ(p.data(p.index(0), Qt::DisplayRole).toString(), "a.mp3");
    // Rows below zero or at or past count give empty strings rather than failing.
    for (int outside : {-1, 3, 40000}) {
        EXPECT_EQ(p.fullPath(outside), "");
        EXPECT_EQ(p.name(outside), "");
        EXPECT_EQ(p.directory(outside), "");
    }
}

TEST(Playlist, HoldsAtMost32767Entries) {
    Playlist p;
    std::vector<PlaylistEntry> many(Playlist::kMaxEntries + 5, PlaylistEntry("x.mp3", "/m/"));
    // appendMany returns how many entries it took; the five past the limit are dropped.
    EXPECT_EQ(p.appendMany(many), Playlist::kMaxEntries);
    EXPECT_EQ(p.count(), 32767);
    EXPECT_FALSE(p.append("y.mp3", "/m/"));
    EXPECT_EQ(p.count(), 32767);
    EXPECT_EQ(p.appendMany({PlaylistEntry("z.mp3", "/m/")}), 0);
    p.select(32766);
    EXPECT_TRUE(p.remove());
    // Removing one row frees room, and the new entry takes the last row, 32766.
    EXPECT_TRUE(p.append("y.mp3", "/m/"));
    EXPECT_EQ(p.fullPath(32766), "/m/y.mp3");
}

TEST(Playlist, NameThatIsNotUtf8IsKeptAsBytesAndStillDisplays) {
    Playlist p;
    // \xe9 alone is not valid UTF-8, yet the path must come back byte for byte.
    const std::string latin1 = "caf\xe9.mp3";
    ASSERT_TRUE(p.append(latin1, "/m\xff/"));
    EXPECT_EQ(p.fullPath(0), "/m\xff/caf\xe9.mp3");
    EXPECT_FALSE(p.data(p.index(0), Qt::DisplayRole).toString().isEmpty());
}

TEST(Playlist, SelectNotifiesOnlyRealChanges) {
    Playlist p;
    fill(p, {"a", "b", "c"});
    QSignalSpy spy(&p, &Playlist::selectionChanged);
    // Choosing row 1 again still returns true but emits nothing. Rows 3 and -2 lie outside the
    // list and return false.
    EXPECT_TRUE(p.select(1));
    EXPECT_TRUE(p.select(1));
    EXPECT_TRUE(p.select(2));
    EXPECT_FALSE(p.select(3));
    EXPECT_FALSE(p.select(-2));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 2);
    EXPECT_EQ(p.selection(), 2);
}

TEST(Playlist, RemoveTakesTheSelectedEntryAndLeavesCurtrack) {
    Playlist p;
    fill(p, {"a", "b", "c"});
    p.setCurrentIndex(1);
    p.select(1);
    QSignalSpy spy(&p, &Playlist::selectionChanged);
    // Row 1 (b) goes. The current index keeps its number and now names c, and the highlight is
    // cleared without a selectionChanged.
    EXPECT_TRUE(p.remove());
    EXPECT_EQ(names(p), (std::vector<std::string>{"a", "c"}));
    expectPairsIntact(p);
    EXPECT_EQ(p.currentIndex(), 1);  // now the entry that followed
    EXPECT_EQ(p.selection(), -1);
    EXPECT_EQ(spy.count(), 0);

    EXPECT_FALSE(p.remove());  // nothing selected
    EXPECT_EQ(names(p), (std::vector<std::string>{"a", "c"}));

    p.select(1);
    p.remove();
    // Removing c leaves current index 1 beyond the last row, where fullPath gives an empty string.
    EXPECT_EQ(p.currentIndex(), 1);  // past the end now
    EXPECT_EQ(p.fullPath(p.currentIndex()), "");
}

TEST(Playlist, ClearEmptiesThePlaylistAndLeavesTheCurrentIndex) {
    Playlist p;
    fill(p, {"a", "b"});
    p.setCurrentIndex(1);
    p.select(0);
    QSignalSpy spy(&p, &Playlist::selectionChanged);
    p.clear();
    EXPECT_EQ(p.count(), 0);
    EXPECT_EQ(p.rowCount(), 0);
    // Clear does not reset the current index, even though no row is left.
    EXPECT_EQ(p.currentIndex(), 1);
    EXPECT_EQ(p.selection(), -1);
    EXPECT_EQ(spy.count(), 0);
}

struct MoveCase {
    const char* what;
    std::vector<std::string> before;
    int selection;
    bool up;
    std::vector<std::string> after;
    // Whether the move asks for auto-play to be switched off. In the table, every move that
    // happens and every move with nothing highlighted does so, except move down on an empty list.
    // A move blocked at the top or bottom does not.
    bool autoPlayOff;
    int selectionAfter;  // also the index the selection handler makes current
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class PlaylistMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PlaylistMove, FollowsTheMoveRules) {
    const MoveCase& c = GetParam();
    Playlist p;
    fill(p, c.before);
    p.select(c.selection);
    // What the selection handler does with the moved entry.
    QObject::connect(&p, &Playlist::selectionChanged, [&p](int i) { p.setCurrentIndex(i); });
    QSignalSpy autoPlay(&p, &Playlist::autoPlayOffRequested);
    QSignalSpy selected(&p, &Playlist::selectionChanged);
    // Row 7 lies outside every list in the table, so a current index still at 7 shows that the
    // handler never ran.
    const int indexBefore = 7;
    p.setCurrentIndex(indexBefore);

    const bool moved = c.up ? p.moveUp() : p.moveDown();

    EXPECT_EQ(names(p), c.after);
    expectPairsIntact(p);
    EXPECT_EQ(autoPlay.count(), c.autoPlayOff ? 1 : 0);
    EXPECT_EQ(p.selection(), c.selectionAfter);
    // A move counts only when the order changed. Only then is selectionChanged emitted once and
    // the current index moved to the new highlight.
    EXPECT_EQ(moved, c.before != c.after);
    EXPECT_EQ(selected.count(), moved ? 1 : 0);
    EXPECT_EQ(p.currentIndex(), moved ? c.selectionAfter : indexBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistMove,
    ::testing::Values(
        MoveCase{"up_middle", {"a", "b", "c"}, 1, true, {"b", "a", "c"}, true, 0},
        MoveCase{"up_last", {"a", "b", "c"}, 2, true, {"a", "c", "b"}, true, 1},
        MoveCase{"up_first_stays", {"a", "b", "c"}, 0, true, {"a", "b", "c"}, false, 0},
        MoveCase{"up_no_selection", {"a", "b", "c"}, -1, true, {"a", "b", "c"}, true, -1},
        MoveCase{"down_first", {"a", "b", "c"}, 0, false, {"b", "a", "c"}, true, 1},
        MoveCase{"down_middle", {"a", "b", "c"}, 1, false, {"a", "c", "b"}, true, 2},
        MoveCase{"down_last_stays", {"a", "b", "c"}, 2, false, {"a", "b", "c"}, false, 2},
        MoveCase{"down_no_selection", {"a", "b", "c"}, -1, false, {"a", "b", "c"}, true, -1},
        MoveCase{"down_empty_list", {}, -1, false, {}, false, -1},
        MoveCase{"up_empty_list", {}, -1, true, {}, true, -1}),
    [](const auto& info) { return std::string(info.param.what); });
