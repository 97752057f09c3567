/*
 * Tests how the playlist shown at close is kept as kept.ttp in the data folder and brought back at
 * the next start-up. A ProgramRun is one start: its constructor restores, `closing()` is a normal
 * close, and going out of scope without `closing()` is an exit that writes nothing. FakeWindows
 * stands in for the Load window, so start-up can still load the playlist that lastdir.ini and
 * lastfile.ini name. Each test begins after an earlier run loaded loaded.ttp and closed, and
 * checks what the next run shows and what happens to spoiled, stale or orphaned kept lists.
 */
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "lifecycle/kept_playlist.h"
#include "lifecycle/session.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace tracktide;

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream truncates, writes, and closes at the end of the statement, so the file
    // is complete before anything reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> paths(const Playlist& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.count(); ++i) out.push_back(p.fullPath(i));
    return out;
}

// The Load window as start-up uses it, without a window: it loads the
// playlist the state files name.
class FakeWindows : public SessionWindows {
public:
    FakeWindows(Playlist& playlist, PlaylistLocation& location) : playlist_(playlist), location_(location) {}
    void openLoadWindowHidden() override {}
    bool pointLoadWindowAt(const std::string& folder) override {
        folder_ = folder;
        return true;
    }
    bool chooseLoadFile(const std::string& name) override {
        name_ = name;
        return true;
    }
    bool loadChosenPlaylist() override {
        std::string folder = folder_;
        // The remembered folder ends in '/' (lastdir.ini holds music_ + "/"). One trailing slash
        // is dropped before loading, but a lone "/" is kept.
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        // Loads into the run's own playlist and location, which is how the tests see what start-up
        // chose.
        return loadPlaylist(folder, name_, playlist_, location_).ok();
    }
    void showWelcome() override {}
    void closeOtherWindows() override {}

private:
    Playlist& playlist_;
    PlaylistLocation& location_;
    std::string folder_, name_;
};

// One run of the program: its playlist, start-up and closing.
struct ProgramRun {
    // Members are built in declaration order, so playlist, location, player and sequencer exist
    // before windows and session take references to them. The restore runs last, once everything
    // is built.
    explicit ProgramRun(const std::string& dataFolder)
        : windows(playlist, location), session(StateFiles(dataFolder), playlist, location, sequencer, player, windows) {
        session.restoreAtStartUp();
    }
    Playlist playlist;
    PlaylistLocation location;
    test::FakePlayer player;
    Sequencer sequencer{playlist, player};
    FakeWindows windows;
    Session session;
};

class KeptList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        data_ = tmp_.path().toStdString() + "/data/";
        music_ = tmp_.path().toStdString() + "/music";
        QDir().mkpath(QString::fromStdString(data_));
        QDir().mkpath(QString::fromStdString(music_));
        writeBytes(music_ + "/loaded.ttp", "/m/one.mp3\r\n/m/two.mp3\r\n");
        writeBytes(data_ + "used1ce", "TT7Q2KX\r\n");
        // An earlier run loaded loaded.ttp and was closed.
        ProgramRun earlier(data_);
        ASSERT_TRUE(loadPlaylist(music_, "loaded.ttp", earlier.playlist, earlier.location).ok());
        // This close writes kept.ttp with the two loaded entries, plus lastfile.ini and
        // lastdir.ini, so every test starts from a close that showed loaded.ttp.
        earlier.session.closing();
    }
    std::string kept() const { return data_ + "kept.ttp"; }

    QTemporaryDir tmp_;
    std::string data_, music_;
};

}  // namespace

TEST_F(KeptList, AListNeverSavedIsBackAfterClosingWhileTheStateFilesStillNameThePlaylistLoaded) {
    {
        ProgramRun run(data_);
        ASSERT_EQ(paths(run.playlist), (std::vector<std::string>{"/m/one.mp3", "/m/two.mp3"}));
        // The list is changed in memory only; loaded.ttp itself is never rewritten.
        run.playlist.clear();
        for (const char* path : {"/a/3.ogg", "/b/1.mp3", "/a/2.flac"}) ASSERT_TRUE(appendEntryFromPath(path, run.playlist));
        run.session.closing();
    }
    // Entries are kept in the order shown, one CRLF line each.
    EXPECT_EQ(readBytes(kept()), "/a/3.ogg\r\n/b/1.mp3\r\n/a/2.flac\r\n");
    EXPECT_EQ(readBytes(data_ + "lastfile.ini"), "loaded.ttp\r\n");
    EXPECT_EQ(readBytes(data_ + "lastdir.ini"), music_ + "/\r\n");

    ProgramRun next(data_);
    // The kept list wins over loaded.ttp, though the state files still name loaded.ttp.
    EXPECT_EQ(next.session.keptListAtStartUp().outcome, KeptPlaylist::Outcome::Restored);
    EXPECT_EQ(paths(next.playlist), (std::vector<std::string>{"/a/3.ogg", "/b/1.mp3", "/a/2.flac"}));
    EXPECT_EQ(next.playlist.currentIndex(), 0);
    EXPECT_EQ(next.location.name, "loaded.ttp") << "the playlist last loaded stays the one remembered";
    next.session.closing();
    EXPECT_EQ(readBytes(data_ + "lastfile.ini"), "loaded.ttp\r\n");
}

// The empty kept file is restored as an empty list; it does not fall back to loaded.ttp's two
// entries.
TEST_F(KeptList, AnEmptyListShownAtCloseComesBackEmpty) {
    {
        ProgramRun run(data_);
        run.playlist.clear();
        run.session.closing();
    }
    EXPECT_EQ(readBytes(kept()), "");
    ProgramRun next(data_);
    EXPECT_EQ(next.playlist.count(), 0);
}

TEST_F(KeptList, ExitWritesNothingSoTheNextStartShowsWhatTheLastCloseShowed) {
    // This is what the fixture's close kept.
    const std::string before = readBytes(kept());
    {
        ProgramRun run(data_);
        ASSERT_TRUE(appendEntryFromPath("/new/entry.mp3", run.playlist));
        // Exit: no closing step runs.
    }
    EXPECT_EQ(readBytes(kept()), before);
    ProgramRun next(data_);
    EXPECT_EQ(paths(next.playlist), (std::vector<std::string>{"/m/one.mp3", "/m/two.mp3"}));
}

TEST_F(KeptList, AnUnreadableKeptListIsSetAsideAndTheLoadedPlaylistRestoredInstead) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
    };
    const std::vector<Case> cases = {
        {"line without a folder", [](const std::string& path) { writeBytes(path, "/a/x.mp3\r\nnonsense\r\n"); }},
        {"a folder", [](const std::string& path) {
             // The kept path becomes a directory of that name.
             std::remove(path.c_str());
             ::mkdir(path.c_str(), 0755);
         }},
        {"a line longer than any path", [](const std::string& path) {
             writeBytes(path, "/" + std::string(70000, 'x') + "\r\n");
         }},
    };
    for (const Case& c : cases) {
        c.spoil(kept());
        ProgramRun run(data_);
        const auto& result = run.session.keptListAtStartUp();
        EXPECT_EQ(result.outcome, KeptPlaylist::Outcome::SetAside) << c.name;
        EXPECT_FALSE(result.reason.empty()) << c.name;
        ASSERT_FALSE(result.setAsideAs.empty()) << c.name;
        struct stat st {};
        // setAsideAs is a name within the data folder. The file or folder must still exist under
        // that name.
        EXPECT_EQ(::lstat((data_ + result.setAsideAs).c_str(), &st), 0) << c.name << ": set aside, not deleted";
        EXPECT_NE(::lstat(kept().c_str(), &st), 0) << c.name;
        EXPECT_EQ(paths(run.playlist), (std::vector<std::string>{"/m/one.mp3", "/m/two.mp3"})) << c.name;
        // Closing writes a readable kept list again, which the next case then spoils.
        run.session.closing();  // a good one again
    }
    // AllEntries also counts the set-aside directory, so all three cases show up under the
    // kept-unreadable- prefix.
    EXPECT_GE(QDir(QString::fromStdString(data_)).entryList({"kept-unreadable-*"}, QDir::AllEntries).size(), 3);
}

TEST_F(KeptList, AKeptListOlderThanTheStateFilesIsPassedOver) {
    // State files written after the kept list (an older build closed since):
    // the list kept then was not what the last close showed.
    writeBytes(kept(), "/stale/entry.mp3\r\n");
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    // Access and modification times are pushed far back, which makes the kept list older than the
    // state files the fixture's close wrote.
    ASSERT_EQ(::utimensat(AT_FDCWD, kept().c_str(), old, 0), 0);
    ProgramRun run(data_);
    // Passed over without being set aside: the loaded playlist is restored, and the stale file
    // stays as it was.
    EXPECT_EQ(run.session.keptListAtStartUp().outcome, KeptPlaylist::Outcome::None);
    EXPECT_EQ(paths(run.playlist), (std::vector<std::string>{"/m/one.mp3", "/m/two.mp3"}));
    EXPECT_EQ(readBytes(kept()), "/stale/entry.mp3\r\n") << "left alone";
}

TEST_F(KeptList, WithoutAPlaylistEverLoadedTheKeptListStillComesBack) {
    // Without these two files no loaded playlist is named, so start-up has only the kept list.
    std::remove((data_ + "lastdir.ini").c_str());
    std::remove((data_ + "lastfile.ini").c_str());
    {
        ProgramRun run(data_);
        ASSERT_TRUE(appendEntryFromPath("/only/this.mp3", run.playlist));
        run.session.closing();
    }
    ProgramRun next(data_);
    // The two entries kept by the fixture's close, with the appended one after them.
    EXPECT_EQ(paths(next.playlist), (std::vector<std::string>{"/m/one.mp3", "/m/two.mp3", "/only/this.mp3"}));
    EXPECT_EQ(next.location.name, "");
}
