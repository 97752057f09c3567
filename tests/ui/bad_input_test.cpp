// Bad playlists, state files, data folders and save targets, met through the
// program's own windows: it keeps running, speaks up only where the user
// asked for the action (Save, Load), and never leaves a truncated file.
#include "app/application.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/message_catcher.h"
#include "support/wait.h"
#include "ui/file_windows.h"
#include "ui/folder_browser.h"
#include "core/tag_cache.h"
#include "ui/command_runner.h"
#include "ui/main_window.h"
#include "ui/secondary_windows.h"
#include "ui/welcome_window.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tracktide;
using tracktide::test::FakePlayer;
using tracktide::test::MessageCatcher;

namespace {

// Returns the whole file, or the text "<missing>" when it cannot be opened, so an absent file
// compares unequal to any expected content, even an empty one.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces any earlier contents of the file. ASSERT_TRUE here only leaves this helper, so a failed
// open is reported with the path and the calling case runs on, usually failing again at a later
// content check.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Gives the same bytes for the same seed on every run, so a case built from noise(300, 1)
// reproduces exactly; each byte is an mt19937 output cut down to a char.
QByteArray noise(int size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& b : bytes) b = char(random());
    return bytes;
}

// A folder whose files cannot be written, or a tiny one that is full: a
// tmpfs mounted there when we may mount, else (for an unwritable folder
// only) its permission bits, which do not stop root.
class SpecialFolder {
public:
    // Unwritable ends with keep.ttp on a read-only mount, or with owner read and execute bits
    // only; Full ends with keep.ttp beside a filler file that takes the space left.
    enum Kind { Unwritable, Full };
    // Mounting tmpfs usually needs privilege. Only Unwritable has a fallback when the mount fails,
    // the permission bits, and only for a non-root user, since root writes past them; a Full
    // folder without its mount is never ready.
    SpecialFolder(const QString& path, Kind kind) : path_(path) {
        QDir().mkpath(path);
        const QByteArray where = path.toLocal8Bit();
        // A 16k tmpfs fills after a few 4096-byte filler blocks; mode=0777 lets any user write
        // into the mount's root until it is made read-only.
        const char* options = kind == Full ? "size=16k,mode=0777" : "size=64k,mode=0777";
        mounted_ = ::mount("tracktide-test", where.constData(), "tmpfs", 0, options) == 0;
        if (!mounted_) {
            ready_ = kind == Unwritable && ::geteuid() != 0 &&
                     QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        if (kind == Full) {
            // keep.ttp is written before the filler, so the old playlist exists and the filler
            // then takes all remaining space.
            writeBytes(path + "/keep.ttp", "/m/old.mp3\r\n");
            QFile filler(path + "/filler");
            filler.open(QIODevice::WriteOnly);
            const QByteArray block(4096, 'x');
            // Writes 4096-byte blocks until a write comes up short or a flush fails, which is when
            // the filesystem reports no space left.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        } else {
            // keep.ttp is written while the mount is still writable; the read-only remount then
            // lets it be read but not replaced.
            writeBytes(path + "/keep.ttp", "/m/old.mp3\r\n");
            ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
        }
        // A mounted folder counts as ready for both kinds.
        ready_ = true;
    }
    // MNT_DETACH unmounts even while something still holds the mount; the fallback gives back the
    // write bit so the temporary HOME can be removed.
    ~SpecialFolder() {
        if (mounted_)
            ::umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
        else
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A case returns false from its act when this is false, and the test then skips that case.
    bool ready() const { return ready_; }

private:
    QString path_;
    bool mounted_ = false;
    bool ready_ = false;
};

// Built in the test body after SetUp and the case's prepare, so startUp reads the state files and
// folders the case laid out under the temporary HOME.
struct ProgramRun {
    ProgramRun() {
        // The raw pointer stays valid only as long as app, which takes ownership of the player.
        auto fake = std::make_unique<FakePlayer>();
        player = fake.get();
        app = std::make_unique<Application>(std::move(fake), StateFiles(StateFiles::defaultFolder()));
        window = &app->window();
        app->startUp();
        // The spy is made before show so that a firstShown emitted during show is still counted;
        // wait runs the event loop for up to five seconds.
        QSignalSpy firstShown(window, &MainWindow::firstShown);
        window->show();
        EXPECT_TRUE(firstShown.wait(5000)) << "the first activation";
    }
    FakePlayer* player;
    std::unique_ptr<Application> app;
    MainWindow* window;
};

// One row of the table: prepare runs before the program starts, act after it is shown, then
// message is compared with what was caught, and check runs last.
struct BadInput {
    const char* what;
    // Prepares the case under `home` (the temporary HOME) before the program starts.
    std::function<void(const QString& home)> prepare;
    // Runs the user's action; returns false to skip the case on this machine.
    std::function<bool(ProgramRun& run, const QString& home)> act;
    // Compared only with whether any message text was caught, not with its wording.
    bool message;  // whether the user is told
    std::function<void(ProgramRun& run, const QString& home)> check;
};

// gtest calls this to print the parameter, so failure output names the case instead of dumping the
// struct's bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.what; }

class BadInputTable : public ::testing::TestWithParam<BadInput> {
protected:
    // Each case gets its own HOME and config folder inside a fresh temporary directory, so state
    // left by one case never reaches the next; lists is made here for the cases that place
    // playlists in it.
    void SetUp() override {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        QDir().mkpath(home.path() + "/lists");
    }
    // Removed when the fixture is torn down, after the case's ProgramRun, a local of the test
    // body, is gone.
    QTemporaryDir home;
};

// Drives the Load window as the user would; it always returns true because loading needs no
// special folder, so these cases never skip.
bool loadThroughWindow(ProgramRun& run, const QString& home, const char* name) {
    LoadWindow* load = run.app->windows().loadWindow();
    load->pointAt((home + "/lists").toStdString());
    load->files()->setFileName(name);
    load->loadPlaylist();
    return true;
}

bool saveThroughWindow(ProgramRun& run, const QString& folder) {
    run.app->playlist().append("new.mp3", "/m/");
    run.app->commands().run(Command::Save);
    SaveWindow* save = run.app->windows().saveWindow();
    if (!save->pointAt(folder.toStdString())) return false;
    save->nameField()->setText("keep.ttp");
    save->save();
    return true;
}

// The config folder here is the one SetUp named in XDG_CONFIG_HOME, with tracktide beneath it.
QString state(const QString& home, const char* name) { return home + "/.config/tracktide/" + name; }

// Writes all three state files at once, making their folder first; the program has not started
// yet, so their order does not matter.
void prepareState(const QString& home, const QByteArray& used1ce, const QByteArray& lastdir, const QByteArray& lastfile) {
    QDir().mkpath(home + "/.config/tracktide");
    writeBytes(state(home, "used1ce"), used1ce);
    writeBytes(state(home, "lastdir.ini"), lastdir);
    writeBytes(state(home, "lastfile.ini"), lastfile);
}

// Order: prepare, start catching messages, start the program, act, let queued work run, wait for
// any modal to close, then compare the message, run check, and close.
TEST_P(BadInputTable, KeepsRunningAndLosesNothing) {
    const BadInput& c = GetParam();
    c.prepare(home.path());
    // Made before ProgramRun, so messages shown during start-up count as well.
    MessageCatcher messages;
    ProgramRun run;
    if (!c.act(run, home.path())) GTEST_SKIP() << "this machine cannot make the folder for this case";
    // A message asked for shows once what is queued has run, and is answered.
    ASSERT_TRUE(test::settle());
    // Waits up to two seconds for a shown message to be answered before anything else is checked.
    test::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 2000);
    // Only whether some message appeared is compared; the first text is printed to show which one.
    EXPECT_EQ(!messages.texts.empty(), c.message) << (messages.texts.empty() ? "" : messages.texts[0].toStdString());
    c.check(run, home.path());
    run.window->close();
    EXPECT_FALSE(run.window->isVisible());
    // No half-written file is left behind by any write.
    EXPECT_TRUE(QDir(home.path() + "/.config/tracktide").entryList({".tracktide-*"}, QDir::Hidden | QDir::Files).isEmpty());
}

// For cases whose act already checks everything, because their SpecialFolder exists only while act
// runs.
const auto noCheck = [](ProgramRun&, const QString&) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTable,
    ::testing::Values(
        BadInput{"playlist_with_nul_bytes",
                 [](const QString& h) { writeBytes(h + "/lists/nul.ttp", QByteArray("/m/a\0b.mp3\r\n/m/c.mp3\r\n", 22)); },
                 [](ProgramRun& r, const QString& h) { return loadThroughWindow(r, h, "nul.ttp"); }, false,
                 [](ProgramRun& r, const QString&) {
                     // The literal is given its 22-byte length so the NUL stays in the file; both
                     // lines load, and the first path keeps the NUL in its 10 bytes.
                     ASSERT_EQ(r.app->playlist().count(), 2);
                     EXPECT_EQ(r.app->playlist().fullPath(0), std::string("/m/a\0b.mp3", 10));
                 }},
        BadInput{"playlist_line_longer_than_any_path",
                 [](const QString& h) {
                     // The middle line holds 1 << 20 = 1048576 x's; only the first line is kept
                     // and the user is told.
                     writeBytes(h + "/lists/long.ttp", "/m/a.mp3\r\n/m/" + QByteArray(1 << 20, 'x') + ".mp3\r\n/m/b.mp3\r\n");
                 },
                 [](ProgramRun& r, const QString& h) { return loadThroughWindow(r, h, "long.ttp"); }, true,
                 [](ProgramRun& r, const QString&) {
                     ASSERT_EQ(r.app->playlist().count(), 1) << "the load ends at the long line";
                     EXPECT_EQ(r.app->playlist().fullPath(0), "/m/a.mp3");
                 }},
        BadInput{"remembered_playlist_is_a_pipe",
                 [](const QString& h) {
                     ::mkfifo((h + "/lists/pipe.ttp").toLocal8Bit().constData(), 0644);
                     // The state files name the fifo as the last playlist; it has no writer, so an
                     // open for reading that blocked would keep the window from ever showing.
                     prepareState(h, "TT7Q2KX\r\n", (h + "/lists/\r\n").toLocal8Bit(), "pipe.ttp\r\n");
                 },
                 [](ProgramRun&, const QString&) { return true; }, false,
                 [](ProgramRun& r, const QString&) {
                     EXPECT_TRUE(r.window->isVisible());
                     EXPECT_EQ(r.app->playlist().count(), 0);
                 }},
        BadInput{"state_files_are_pipes_and_devices",
                 [](const QString& h) {
                     // Two state files are fifos, and lastfile.ini is a link to a fifo in lists;
                     // stat on the fifo's own path shows it is still a fifo after the close writes
                     // the state files.
                     QDir().mkpath(h + "/.config/tracktide");
                     ::mkfifo(state(h, "used1ce").toLocal8Bit().constData(), 0644);
                     ::mkfifo(state(h, "lastdir.ini").toLocal8Bit().constData(), 0644);
                     ::mkfifo((h + "/lists/elsewhere").toLocal8Bit().constData(), 0644);
                     ::symlink("../../lists/elsewhere", state(h, "lastfile.ini").toLocal8Bit().constData());
                 },
                 [](ProgramRun&, const QString&) { return true; }, false,
                 [](ProgramRun& r, const QString& h) {
                     EXPECT_TRUE(r.window->isVisible());
                     EXPECT_EQ(r.app->playlist().count(), 0);
                     r.window->close();  // closing writes the state files: never over a pipe
                     EXPECT_FALSE(r.window->isVisible());
                     struct stat st {};
                     EXPECT_EQ(::stat((h + "/lists/elsewhere").toLocal8Bit().constData(), &st), 0);
                     EXPECT_TRUE(S_ISFIFO(st.st_mode));
                 }},
        BadInput{"add_files_whose_names_hold_line_breaks",
                 [](const QString& h) {
                     // Three files exist, two with a line break in the name; all are selected,
                     // only a.mp3 is added, and the user is told about the rest.
                     QDir().mkpath(h + "/media");
                     for (const char* name : {"a.mp3", "two\nlines.mp3", "carriage\rreturn.mp3"})
                         writeBytes(h + "/media/" + name, "x");
                 },
                 [](ProgramRun& r, const QString& h) {
                     r.app->commands().run(Command::AddFiles);
                     AddFilesWindow* add = r.app->windows().addFilesWindow();
                     if (!add->pointAt((h + "/media").toStdString())) return false;
                     for (int row = 0; row < add->files()->count(); ++row) add->files()->selectRow(row);
                     EXPECT_EQ(add->files()->count(), 3);
                     // add() returns the number of entries added: 1 of the 3 selected.
                     EXPECT_EQ(add->add(), 1);
                     return true;
                 },
                 true,
                 [](ProgramRun& r, const QString&) {
                     ASSERT_EQ(r.app->playlist().count(), 1);
                     EXPECT_EQ(r.app->playlist().name(0), "a.mp3");
                 }},
        BadInput{"entries_with_hostile_tags",
                 [](const QString& h) {
                     QDir().mkpath(h + "/media");
                     // A tag claiming far more than the file, a pipe, noise, and a loop of links.
                     writeBytes(h + "/media/claims.mp3", QByteArray("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10) + noise(3000, 4));
                     ::mkfifo((h + "/media/pipe.mp3").toLocal8Bit().constData(), 0644);
                     writeBytes(h + "/media/noise.ogg", noise(300000, 5));
                     ::symlink("loop.wav", (h + "/media/loop.wav").toLocal8Bit().constData());
                     // The playlist holds the four full paths, one per CRLF-ended line.
                     QByteArray list;
                     for (const char* name : {"claims.mp3", "pipe.mp3", "noise.ogg", "loop.wav"})
                         list += (h + "/media/" + name + "\r\n").toLocal8Bit();
                     writeBytes(h + "/lists/hostile.ttp", list);
                 },
                 [](ProgramRun& r, const QString& h) {
                     const bool loaded = loadThroughWindow(r, h, "hostile.ttp");
                     r.app->tagCache().waitForIdle();  // the tag readers at work
                     EXPECT_TRUE(test::settle()) << "their results are applied";
                     return loaded;
                 },
                 false,
                 [](ProgramRun& r, const QString&) {
                     ASSERT_EQ(r.app->playlist().count(), 4);
                     for (int i = 0; i < 4; ++i) {
                         // A null result means no tags are held for that path; where tags exist,
                         // no title may have been taken from these files.
                         const MediaTags* tags = r.app->tagCache().tags(r.app->playlist().fullPath(i));
                         if (tags) {
                             EXPECT_TRUE(tags->title.isEmpty()) << i;
                         }
                     }
                 }},
        BadInput{"save_with_a_line_break_in_a_name",
                 [](const QString& h) { writeBytes(h + "/lists/keep.ttp", "/m/old.mp3\r\n"); },
                 [](ProgramRun& r, const QString& h) {
                     // The new entry's line break makes the save fail: keep.ttp keeps its old
                     // line, a message shows, and the Save window stays open.
                     r.app->playlist().append("two\nlines.mp3", "/m/");
                     return saveThroughWindow(r, h + "/lists");
                 },
                 true,
                 [](ProgramRun& r, const QString& h) {
                     EXPECT_EQ(readBytes(h + "/lists/keep.ttp"), "/m/old.mp3\r\n");
                     EXPECT_TRUE(r.app->windows().saveWindow()->isVisible()) << "the Save window stays open";
                 }},
        BadInput{"playlist_of_40000_lines",
                 [](const QString& h) {
                     QByteArray text;
                     // 40000 lines are written; 32767 are kept and the other 7233 dropped, with a
                     // message.
                     for (int i = 0; i < 40000; ++i) text += "/m/" + QByteArray::number(i) + ".mp3\r\n";
                     writeBytes(h + "/lists/huge.ttp", text);
                 },
                 [](ProgramRun& r, const QString& h) { return loadThroughWindow(r, h, "huge.ttp"); }, true,
                 [](ProgramRun& r, const QString&) { EXPECT_EQ(r.app->playlist().count(), 32767); }},
        BadInput{"playlist_with_names_that_are_not_utf8",
                 [](const QString& h) { writeBytes(h + "/lists/latin.ttp", "/m/caf\xe9/\xff\xfe.mp3\r\n"); },
                 [](ProgramRun& r, const QString& h) { return loadThroughWindow(r, h, "latin.ttp"); }, false,
                 [](ProgramRun& r, const QString&) {
                     ASSERT_EQ(r.app->playlist().count(), 1);
                     EXPECT_EQ(r.app->playlist().fullPath(0), "/m/caf\xe9/\xff\xfe.mp3");
                 }},
        BadInput{"playlist_of_only_empty_lines",
                 [](const QString& h) { writeBytes(h + "/lists/empty.ttp", "\r\n\r\n\r\n"); },
                 [](ProgramRun& r, const QString& h) { return loadThroughWindow(r, h, "empty.ttp"); }, true,
                 [](ProgramRun& r, const QString&) { EXPECT_EQ(r.app->playlist().count(), 0); }},
        BadInput{"state_files_of_garbage",
                 [](const QString& h) { prepareState(h, noise(300, 1), noise(5000, 2), noise(70000, 3)); },
                 [](ProgramRun&, const QString&) { return true; }, false,
                 [](ProgramRun& r, const QString& h) {
                     EXPECT_EQ(r.app->playlist().count(), 0);
                     EXPECT_EQ(readBytes(state(h, "used1ce")), "TT7Q2KX\r\n") << "garbage counts as a first run";
                 }},
        BadInput{"lastdir_naming_a_file",
                 [](const QString& h) {
                     // lastdir.ini names a file, not a folder, so nothing is loaded and the title
                     // stays plain.
                     writeBytes(h + "/lists/real.ttp", "/m/a.mp3\r\n");
                     prepareState(h, "TT7Q2KX\r\n", (h + "/lists/real.ttp\r\n").toLocal8Bit(), "real.ttp\r\n");
                 },
                 [](ProgramRun&, const QString&) { return true; }, false,
                 [](ProgramRun& r, const QString&) {
                     EXPECT_EQ(r.app->playlist().count(), 0);
                     EXPECT_EQ(r.window->windowTitle(), "Tracktide");
                 }},
        BadInput{"data_folder_that_is_a_file",
                 [](const QString& h) {
                     // The data folder's path is taken by a file, so the welcome window shows and
                     // the file is left byte for byte as it was.
                     QDir().mkpath(h + "/.config");
                     writeBytes(h + "/.config/tracktide", "not a folder");
                 },
                 [](ProgramRun&, const QString&) { return true; }, false,
                 [](ProgramRun& r, const QString& h) {
                     EXPECT_NE(r.app->windows().welcomeWindow(), nullptr) << "every start is a first run";
                     EXPECT_EQ(readBytes(h + "/.config/tracktide"), "not a folder");
                 }},
        BadInput{"data_folder_not_writable",
                 [](const QString& h) { QDir().mkpath(h + "/.config"); },
                 [](ProgramRun& r, const QString& h) {
                     // Made after start-up, when the folder did not exist yet; closing tries to
                     // write the state files, no lastdir.ini appears, and no message shows because
                     // the user asked for nothing. The folder is restored when act returns.
                     SpecialFolder folder(h + "/.config/tracktide", SpecialFolder::Unwritable);
                     if (!folder.ready()) return false;
                     r.window->close();  // closing tries to write the state files
                     EXPECT_FALSE(r.window->isVisible());
                     EXPECT_FALSE(QFile::exists(state(h, "lastdir.ini")));
                     return true;
                 },
                 false, noCheck},
        BadInput{"save_into_a_folder_not_writable",
                 [](const QString&) {},
                 [](ProgramRun& r, const QString& h) {
                     // With the permission-bit fallback keep.ttp is never written, so before is
                     // "<missing>" and the check is that no file appears.
                     SpecialFolder folder(h + "/readonly", SpecialFolder::Unwritable);
                     if (!folder.ready()) return false;
                     const QByteArray before = readBytes(h + "/readonly/keep.ttp");
                     const bool tried = saveThroughWindow(r, h + "/readonly");
                     EXPECT_TRUE(r.app->windows().saveWindow()->isVisible()) << "the Save window stays open";
                     EXPECT_EQ(readBytes(h + "/readonly/keep.ttp"), before);
                     return tried;
                 },
                 true, noCheck},
        BadInput{"save_onto_a_full_disk",
                 [](const QString&) {},
                 [](ProgramRun& r, const QString& h) {
                     SpecialFolder folder(h + "/full", SpecialFolder::Full);
                     if (!folder.ready()) return false;
                     // 2000 entries of 14 to 17 bytes, about 32890 bytes in all, cannot fit in
                     // what the 16k folder has left.
                     for (int i = 0; i < 2000; ++i) r.app->playlist().append("padding-" + std::to_string(i), "/m/");
                     const bool tried = saveThroughWindow(r, h + "/full");
                     EXPECT_EQ(readBytes(h + "/full/keep.ttp"), "/m/old.mp3\r\n") << "the old playlist is intact";
                     // No hidden temporary file starting with .tracktide- remains in the full
                     // folder after the failed save.
                     EXPECT_TRUE(QDir(h + "/full").entryList({".tracktide-*"}, QDir::Hidden | QDir::Files).isEmpty());
                     return tried;
                 },
                 true, noCheck}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
