/*
 * Checks playlist tidying on a real folder. duplicateRows finds rows naming a file that an earlier
 * row already names, after resolving dots and links. missingRows finds rows that are not a regular
 * file. PlaylistTidier runs one such job at a time, reports through finished how many rows it
 * removed, and removes them as one undoable edit. It starts the work again when the playlist is
 * edited before its answer arrives.
 */
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "core/playlist_history.h"
#include "core/playlist_tidier.h"
#include "core/playlist_tidy.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tracktide;

namespace {

// A folder with a/x.mp3, a/y.mp3, a link l.mp3 to a/x.mp3, a link "b" to
// the folder a, a folder "d.mp3", a named pipe and a dangling link.
class TidyFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        root_ = tmp_.path().toStdString();
        ASSERT_EQ(::mkdir((root_ + "/a").c_str(), 0755), 0);
        for (const char* name : {"/a/x.mp3", "/a/y.mp3"}) std::ofstream(root_ + name) << "data";
        ASSERT_EQ(::symlink((root_ + "/a/x.mp3").c_str(), (root_ + "/l.mp3").c_str()), 0);
        // A relative target resolves against the link's own folder, so b stands for a.
        ASSERT_EQ(::symlink("a", (root_ + "/b").c_str()), 0);
        ASSERT_EQ(::mkdir((root_ + "/d.mp3").c_str(), 0755), 0);
        ASSERT_EQ(::mkfifo((root_ + "/pipe.mp3").c_str(), 0644), 0);
        ASSERT_EQ(::symlink((root_ + "/gone.mp3").c_str(), (root_ + "/dangling.mp3").c_str()), 0);
    }
    std::string at(const std::string& relative) const { return root_ + relative; }

    QTemporaryDir tmp_;
    std::string root_;
};

}  // namespace

TEST_F(TidyFolder, DuplicatesAreTheSameFileByItsResolvedPathAndTheFirstIsKept) {
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::vector<int> duplicates;
    };
    // Only later copies are listed; row 0 is never a duplicate. In "linked folder", b/y.mp3
    // resolves to a/y.mp3, while b/x.mp3 has no earlier match. In "missing files", both later rows
    // match the first even though no gone.mp3 exists.
    const std::vector<Case> cases = {
        {"same path twice", {at("/a/x.mp3"), at("/a/y.mp3"), at("/a/x.mp3")}, {2}},
        {"dot dot", {at("/a/../a/x.mp3"), at("/a/x.mp3"), at("/a/./y.mp3"), at("/a/y.mp3")}, {1, 3}},
        {"link to another entry", {at("/l.mp3"), at("/a/x.mp3"), at("/a/y.mp3")}, {1}},
        {"linked folder", {at("/a/y.mp3"), at("/b/y.mp3"), at("/b/x.mp3")}, {1}},
        {"missing files by their text", {at("/a/gone.mp3"), at("/a/../a/gone.mp3"), at("/b/gone.mp3")}, {1, 2}},
        {"all different", {at("/a/x.mp3"), at("/a/y.mp3"), at("/a/z.mp3")}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(duplicateRows(c.paths), c.duplicates) << c.name;
}

TEST_F(TidyFolder, MissingFilesAreThoseThatNoLongerExistOrAreNoRegularFile) {
    const std::vector<std::string> paths = {at("/a/x.mp3"),    at("/gone.mp3"),  at("/l.mp3"),
                                            at("/d.mp3"),      at("/pipe.mp3"),  at("/dangling.mp3"),
                                            at("/b/y.mp3"),    "/dev/null",      at("/a/y.mp3")};
    // Rows 1 (no file), 3 (a folder), 4 (a pipe), 5 (a dangling link) and 7 (a device) are
    // missing. Links that reach real files count as present.
    EXPECT_EQ(missingRows(paths), (std::vector<int>{1, 3, 4, 5, 7}));
}

TEST_F(TidyFolder, TheTidierRemovesInOneEditOnTheEventLoopAndSaysHowMany) {
    Playlist p;
    PlaylistHistory history(p);
    for (const char* path : {"/a/x.mp3", "/gone.mp3", "/a/y.mp3", "/l.mp3", "/d.mp3", "/a/../a/y.mp3"})
        ASSERT_TRUE(appendEntryFromPath(at(path), p));
    p.select(2);
    p.setCurrentIndex(4);
    history.forget();
    PlaylistTidier tidier(p);
    QSignalSpy finished(&tidier, &PlaylistTidier::finished);

    ASSERT_TRUE(tidier.start(PlaylistTidier::Job::Duplicates));
    EXPECT_FALSE(tidier.start(PlaylistTidier::Job::Missing)) << "one job at a time";
    ASSERT_TRUE(finished.wait(5000));
    // The second argument of finished is the count removed: l.mp3 repeats a/x.mp3, and
    // a/../a/y.mp3 repeats a/y.mp3.
    EXPECT_EQ(finished.takeFirst().at(1).toInt(), 2);
    EXPECT_EQ(p.count(), 4);
    EXPECT_EQ(p.fullPath(p.selection()), at("/a/y.mp3")) << "the highlight follows its entry";
    // The current index stays 4 even though only rows 0 to 3 remain.
    EXPECT_EQ(p.currentIndex(), 4) << "the current index stays, as with Remove";

    ASSERT_TRUE(tidier.start(PlaylistTidier::Job::Missing));
    ASSERT_TRUE(finished.wait(5000));
    // Now /gone.mp3 and the folder d.mp3 go, leaving the two real files.
    EXPECT_EQ(finished.takeFirst().at(1).toInt(), 2);
    ASSERT_EQ(p.count(), 2);
    EXPECT_EQ(p.fullPath(0), at("/a/x.mp3"));
    EXPECT_EQ(p.fullPath(1), at("/a/y.mp3"));

    // Each job was one edit, so two undos restore all six rows and the highlight.
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(p.count(), 6);
    EXPECT_EQ(p.fullPath(3), at("/l.mp3"));
    EXPECT_EQ(p.selection(), 2);
}

TEST_F(TidyFolder, AnEditWhileTheDiskIsReadStartsTheWorkAgainOnTheNewList) {
    Playlist p;
    for (const char* path : {"/a/x.mp3", "/a/x.mp3"}) ASSERT_TRUE(appendEntryFromPath(at(path), p));
    PlaylistTidier tidier(p);
    QSignalSpy finished(&tidier, &PlaylistTidier::finished);
    ASSERT_TRUE(tidier.start(PlaylistTidier::Job::Duplicates));
    // Before the worker's answer can arrive: a new first entry shifts every row.
    p.select(0);
    p.remove();
    ASSERT_TRUE(appendEntryFromPath(at("/a/y.mp3"), p));
    ASSERT_TRUE(finished.wait(5000));
    // Applying the first answer, row 1, to the new list x, y would have removed y. Instead the
    // work starts again and finds no duplicates.
    EXPECT_EQ(finished.takeFirst().at(1).toInt(), 0);
    EXPECT_EQ(p.count(), 2);
}
