/*
 * Checks that a PlaylistHistory attached to a Playlist records each kind of edit, so that an undo
 * puts back the entries, their order, the highlight and the current index, and a redo makes the
 * edit again. The parameterized test starts from five entries and a two-line playlist file in a
 * temporary folder. It runs one edit from a table, then steps undo, redo, undo while counting
 * selectionChanged. The other tests walk a series of edits both ways, drop redo after a new edit,
 * check that clear and undo move the very same entries, cap the history at kMostEdits, and record
 * nothing once the history is destroyed.
 */
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "core/playlist_history.h"
#include "core/playlist_sort.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace tracktide;

namespace {

// Everything an undo must put back.
struct Shown {
    std::vector<std::string> paths;
    int selection;
    int current;
    bool operator==(const Shown&) const = default;
};

// Snapshot of the playlist. With the defaulted operator==, two snapshots match only when every
// path, the highlight and the current index agree.
Shown shown(const Playlist& p) {
    Shown s{{}, p.selection(), p.currentIndex()};
    for (int i = 0; i < p.count(); ++i) s.paths.push_back(p.fullPath(i));
    return s;
}

// Appends a.mp3 to e.mp3 in /m/, so rows 0 to 4 hold /m/a.mp3 to /m/e.mp3.
void fillFive(Playlist& p) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}) ASSERT_TRUE(p.append(name, "/m/"));
}

struct EditCase {
    const char* name;
    std::function<void(Playlist&, const std::string& folder)> edit;
    std::function<void(Playlist&)> before = {};  // sets the scene; its own edits are forgotten
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class UndoEveryEdit : public ::testing::TestWithParam<EditCase> {};

}  // namespace

TEST_P(UndoEveryEdit, UndoRestoresEntriesOrderHighlightAndCurrentAndRedoMakesItAgain) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string folder = tmp.path().toStdString();
    {
        // Binary mode keeps the CRLF endings exactly as written, so loading sees lines that end in
        // carriage returns.
        std::ofstream out(folder + "/list.ttp", std::ios::binary);
        out << "/x/one.mp3\r\n/x/two.mp3\r\n";
    }
    Playlist p;
    fillFive(p);
    PlaylistHistory history(p);
    // Highlight row 2 (c.mp3) and make row 3 (d.mp3) current, so every edit starts from a known
    // highlight and current index.
    p.select(2);
    p.setCurrentIndex(3);
    if (GetParam().before) GetParam().before(p);
    // Drops the five appends and whatever before did, so the history holds only the edit under
    // test and one undo empties it.
    history.forget();

    const Shown before = shown(p);
    GetParam().edit(p, folder);
    const Shown after = shown(p);
    // Guards each case, since an edit that left the snapshot alone would let the undo checks pass
    // trivially. LoadThatFails therefore requires that a failed load still changes the playlist
    // and can be undone.
    ASSERT_NE(before, after) << "the edit changed nothing";
    ASSERT_TRUE(history.canUndo());

    // Neither an undo nor a redo runs the selection handler, which would
    // start playback with Click to play.
    QSignalSpy handlerRuns(&p, &Playlist::selectionChanged);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(shown(p), before);
    EXPECT_FALSE(history.canUndo());
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(shown(p), after);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(shown(p), before);
    EXPECT_EQ(handlerRuns.count(), 0);
}

// RemoveFirst highlights row 0, so every later row shifts. SortByPath first reorders the rows so
// the sort has work to do. TidyAroundTheHighlight drops rows 0, 3 and 4 and keeps the highlighted
// c.mp3, while TidyTheHighlight drops rows 1 and 2, the highlight among them.
INSTANTIATE_TEST_SUITE_P(
    Edits, UndoEveryEdit,
    ::testing::Values(
        EditCase{"AddOne", [](Playlist& p, const std::string&) { p.append("f.mp3", "/n/"); }},
        EditCase{"AddMany",
                 [](Playlist& p, const std::string&) {
                     p.appendMany({PlaylistEntry("f.mp3", "/n/"), PlaylistEntry("g.mp3", "/n/")});
                 }},
        EditCase{"Remove", [](Playlist& p, const std::string&) { p.remove(); }},
        EditCase{"RemoveFirst", [](Playlist& p, const std::string&) { p.remove(); },
                 [](Playlist& p) { p.select(0); }},
        EditCase{"Clear", [](Playlist& p, const std::string&) { p.clear(); }},
        EditCase{"MoveUp", [](Playlist& p, const std::string&) { p.moveUp(); }},
        EditCase{"MoveDown", [](Playlist& p, const std::string&) { p.moveDown(); }},
        EditCase{"SortByPath", [](Playlist& p, const std::string&) { sortPlaylist(p, SortKey::FullPath, {}); },
                 [](Playlist& p) { p.reorder({4, 2, 0, 1, 3}); }},
        EditCase{"Reverse", [](Playlist& p, const std::string&) { reversePlaylist(p); }},
        EditCase{"TidyAroundTheHighlight", [](Playlist& p, const std::string&) { p.removeRows({0, 3, 4}); }},
        EditCase{"TidyTheHighlight", [](Playlist& p, const std::string&) { p.removeRows({1, 2}); }},
        EditCase{"LoadReplaces",
                 [](Playlist& p, const std::string& folder) {
                     PlaylistLocation location;
                     // Replaces the five entries with the two paths from list.ttp; location is not
                     // read afterwards.
                     ASSERT_TRUE(loadPlaylist(folder, "list.ttp", p, location).ok());
                 }},
        EditCase{"LoadThatFails",
                 [](Playlist& p, const std::string& folder) {
                     PlaylistLocation location;
                     EXPECT_FALSE(loadPlaylist(folder, "missing.ttp", p, location).ok());
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaylistHistory, StepsBackThroughASeriesOfEditsOneByOneAndForwardAgain) {
    Playlist p;
    PlaylistHistory history(p);
    // The state before each edit and after the last: a highlight set
    // between edits is part of the state an undo returns to.
    std::vector<Shown> states;
    std::vector<Shown> afters;
    const std::vector<std::function<void()>> edits = {
        [&] { p.appendMany({PlaylistEntry("a.mp3", "/m/"), PlaylistEntry("b.mp3", "/m/"), PlaylistEntry("c.mp3", "/m/")}); },
        [&] { p.moveUp(); },
        [&] { reversePlaylist(p); },
        [&] { p.remove(); },
        [&] { p.clear(); },
        [&] { p.append("z.mp3", "/z/"); },
    };
    // Selections made before edits 1 and 3 are taken into states, since shown runs after them. A
    // select is no edit of its own: exactly six undos succeed.
    for (size_t i = 0; i < edits.size(); ++i) {
        if (i == 1) p.select(2);
        if (i == 3) p.select(1);
        states.push_back(shown(p));
        edits[i]();
        afters.push_back(shown(p));
    }
    states.push_back(shown(p));
    // states holds seven snapshots. Undoing edit number back must return to states[back - 1], so
    // the first undo gives states[5], the list before z.mp3 was appended.
    for (size_t back = states.size() - 1; back > 0; --back) {
        ASSERT_TRUE(history.undo()) << back;
        EXPECT_EQ(shown(p), states[back - 1]) << "after undoing edit " << back;
    }
    EXPECT_FALSE(history.undo());
    for (size_t forward = 0; forward < afters.size(); ++forward) {
        ASSERT_TRUE(history.redo()) << forward;
        EXPECT_EQ(shown(p), afters[forward]) << "after redoing edit " << forward;
    }
    EXPECT_FALSE(history.redo());
}

TEST(PlaylistHistory, ANewEditForgetsWhatWasUndone) {
    Playlist p;
    PlaylistHistory history(p);
    fillFive(p);
    p.select(0);
    p.remove();
    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(history.canRedo());
    p.append("n.mp3", "/n/");
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo());
    // Six rows: the five brought back by the undo plus n.mp3, with the removal not reapplied.
    EXPECT_EQ(p.count(), 6);
}

TEST(PlaylistHistory, ClearMovesTheEntriesIntoTheHistoryAndUndoMovesTheSameOnesBack) {
    Playlist p;
    PlaylistHistory history(p);
    // Long paths live on the heap; the very same buffers must come back.
    std::vector<PlaylistEntry> entries;
    for (int i = 0; i < 100; ++i)
        entries.emplace_back("a rather long file name number " + std::to_string(i) + ".mp3", "/music/somewhere/");
    p.appendMany(std::move(entries));
    std::vector<const char*> buffers;
    // Addresses of each path's characters before clearing. After the undo each row must point at
    // the same address, so a copy with equal text would fail.
    for (int i = 0; i < p.count(); ++i) buffers.push_back(p.fullPath(i).data());
    p.clear();
    ASSERT_EQ(p.count(), 0);
    ASSERT_TRUE(history.undo());
    ASSERT_EQ(p.count(), 100);
    for (int i = 0; i < p.count(); ++i) EXPECT_EQ(p.fullPath(i).data(), buffers[static_cast<size_t>(i)]) << i;
}

TEST(PlaylistHistory, KeepsAtMostItsLimitOfEditsAndNothingOnceForgotten) {
    Playlist p;
    PlaylistHistory history(p);
    for (size_t i = 0; i < PlaylistHistory::kMostEdits + 10; ++i) p.append("x.mp3", "/m/");
    size_t undos = 0;
    while (history.undo()) ++undos;
    EXPECT_EQ(undos, PlaylistHistory::kMostEdits);
    // Undoing every kept append leaves the ten oldest, which fell out of the history.
    EXPECT_EQ(p.count(), 10);
    history.forget();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST(PlaylistHistory, NothingIsRecordedWithoutAHistoryOrForAMoveThatMovesNothing) {
    Playlist p;
    fillFive(p);
    {
        PlaylistHistory history(p);
        p.select(0);
        p.moveUp();  // the top entry cannot move up
        EXPECT_FALSE(history.canUndo());
    }
    p.append("f.mp3", "/m/");  // the history is gone: nothing may reach it
    // The append after the history is destroyed still works, and the playlist grows to six.
    EXPECT_EQ(p.count(), 6);
}
