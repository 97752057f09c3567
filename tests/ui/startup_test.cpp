// Start-up, shut-down and the file windows, run as the program runs them:
// each "run" is a fresh main window over the same data folder.
#include "app/application.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/files.h"
#include "support/message_catcher.h"
#include "support/program_run.h"
#include "support/wait.h"
#include "ui/file_windows.h"
#include "ui/folder_browser.h"
#include "ui/command_runner.h"
#include "ui/main_window.h"
#include "ui/secondary_windows.h"
#include "ui/welcome_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <QLabel>
#include <QSet>
#include <QUrl>

#include <sys/stat.h>

#include <unistd.h>

using namespace tracktide;
using tracktide::test::FakePlayer;
using tracktide::test::fileBytes;
using tracktide::test::writeBytes;
using tracktide::test::MessageCatcher;
using tracktide::test::ProgramRun;

namespace {

// HOME and XDG_CONFIG_HOME point into a temporary folder, so the data folder is
// home/config/tracktide and playlists live in home/lists; messages collects every message text
// shown during the test.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set in SetUp, before any ProgramRun in a test body is created.
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
        QDir().mkpath(lists());
    }
    // For example, dataFile("lastfile.ini") gives home/config/tracktide/lastfile.ini.
    QString dataFile(const char* name) const { return home.path() + "/config/tracktide/" + name; }
    QString lists() const { return home.path() + "/lists"; }
    std::string listsBytes() const { return lists().toStdString(); }
    // A playlist of entries that need not exist: the player is a double.
    void makePlaylist(const char* name, const QByteArray& entries) { writeBytes(lists() + "/" + name, entries); }
    // ASSERT inside this void helper only returns from the helper, so the calling test carries on
    // after a failure here.
    void loadThroughWindow(Application& app, const char* name) {
        LoadWindow* load = app.windows().loadWindow();
        ASSERT_TRUE(load->pointAt(listsBytes()));
        load->files()->setFileName(name);
        ASSERT_TRUE(load->loadPlaylist());
    }

    QTemporaryDir home;
    MessageCatcher messages;
};

}  // namespace

// The first run is destroyed at the closing brace, before the second run starts over the same data
// folder.
TEST_F(StartupTest, FirstRunGreetsOnceAndWritesTheToken) {
    {
        ProgramRun run;
        EXPECT_TRUE(run.welcomeShown());
        EXPECT_EQ(run.app->windows().welcomeWindow()->windowTitle(), "Welcome to Tracktide");
        // Its picture is the program's own, not a blank frame.
        auto* picture = run.app->windows().welcomeWindow()->findChild<QLabel*>("picture");
        ASSERT_NE(picture, nullptr);
        const QImage shown = picture->grab().toImage();
        QSet<QRgb> colours;
        // Every fourth pixel in both directions is sampled; more than three distinct colours
        // counts as a real picture.
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4) colours.insert(shown.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << "the picture is blank";
        EXPECT_FALSE(run.window->windowIcon().isNull());
        EXPECT_EQ(run.app->playlist().count(), 0);
        // The marker holds just the token followed by CRLF.
        EXPECT_EQ(fileBytes(dataFile("used1ce")), "TT7Q2KX\r\n");
        run.close();
        EXPECT_FALSE(run.welcomeShown()) << "closing the main window closes the others";
        // The player's last recorded call on closing is "close".
        EXPECT_EQ(run.player->calls.back(), "close");
    }
    ProgramRun second;
    EXPECT_FALSE(second.welcomeShown());
    // Neither run showed any message.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(StartupTest, OtherTextInTheMarkerCountsAsAFirstRun) {
    QDir().mkpath(home.path() + "/config/tracktide");
    writeBytes(dataFile("used1ce"), "hello, TT7Q2KX\r\n");  // the token is not in the first field
    ProgramRun run;
    EXPECT_TRUE(run.welcomeShown());
    // The marker is rewritten to hold only the token, replacing the other text.
    EXPECT_EQ(fileBytes(dataFile("used1ce")), "TT7Q2KX\r\n");
}

TEST_F(StartupTest, ClosingRemembersTheLoadedPlaylistAndTheNextStartPlaysIt) {
    makePlaylist("mine.ttp", "/m/first.mp3\r\n/m/second.mp3\r\n");
    {
        ProgramRun run;
        loadThroughWindow(*run.app, "mine.ttp");
        EXPECT_EQ(run.window->windowTitle(), "Tracktide - mine.ttp");
        EXPECT_EQ(run.app->windows().loadWindow()->isVisible(), false);
        run.close();
    }
    // A second restart proves that the first restart's closing wrote the same state back.
    for (int restart = 0; restart < 2; ++restart) {
        ProgramRun run;
        EXPECT_FALSE(run.welcomeShown());
        EXPECT_EQ(run.window->windowTitle(), "Tracktide - mine.ttp");
        EXPECT_EQ(run.app->playlist().count(), 2) << "entry 0 is not removed";
        EXPECT_EQ(run.app->playlist().currentIndex(), 0);
        // Only the first entry is opened, and play is called once for it.
        EXPECT_EQ(run.opens(), (std::vector<std::string>{"open /m/first.mp3"}));
        EXPECT_EQ(run.player->count("play"), 1);
        run.close();
    }
    // The folder is stored with a trailing separator and CRLF.
    EXPECT_EQ(fileBytes(dataFile("lastdir.ini")), listsBytes() + "/\r\n");
    EXPECT_EQ(fileBytes(dataFile("lastfile.ini")), "mine.ttp\r\n");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(StartupTest, SavingAnotherPlaylistDoesNotChangeWhatIsReopened) {
    makePlaylist("loaded.ttp", "/m/a.mp3\r\n");
    {
        ProgramRun run;
        loadThroughWindow(*run.app, "loaded.ttp");
        run.app->playlist().append("b.mp3", "/m/");
        SaveWindow* save = run.app->windows().saveWindow();
        ASSERT_TRUE(save->pointAt(listsBytes()));
        save->nameField()->setText("saved.ttp");
        ASSERT_TRUE(save->save());
        run.close();
    }
    // Each entry is written as its full path, folder plus name, with CRLF: "/m/" and "b.mp3" give
    // "/m/b.mp3".
    EXPECT_EQ(fileBytes(lists() + "/saved.ttp"), "/m/a.mp3\r\n/m/b.mp3\r\n");
    EXPECT_EQ(fileBytes(dataFile("lastfile.ini")), "loaded.ttp\r\n");
    ProgramRun next;
    EXPECT_EQ(next.window->windowTitle(), "Tracktide - loaded.ttp");
    // The list shown at closing comes back; the one remembered stays loaded.ttp.
    EXPECT_EQ(next.app->playlist().count(), 2);
    next.close();
    EXPECT_EQ(fileBytes(dataFile("lastfile.ini")), "loaded.ttp\r\n");
}

// The first run closes and saves one.ttp; the second loads two.ttp but leaves by Exit without
// closing, so lastfile.ini still names one.ttp.
TEST_F(StartupTest, ExitKeepsTheStateFilesAsTheyWere) {
    makePlaylist("one.ttp", "/m/a.mp3\r\n");
    makePlaylist("two.ttp", "/m/b.mp3\r\n");
    {
        ProgramRun run;
        loadThroughWindow(*run.app, "one.ttp");
        run.close();
    }
    {
        ProgramRun run;
        loadThroughWindow(*run.app, "two.ttp");
        // Counts emissions of exitRequested.
        QSignalSpy exit(&run.app->commands(), &CommandRunner::exitRequested);
        run.app->commands().run(Command::Exit);  // the program leaves without closing anything
        EXPECT_EQ(exit.count(), 1);
        // No close reached the player.
        EXPECT_EQ(run.player->count("close"), 0);
    }
    EXPECT_EQ(fileBytes(dataFile("lastfile.ini")), "one.ttp\r\n");
}

TEST_F(StartupTest, DeletedRememberedPlaylistGivesAnEmptyStartWithoutMessage) {
    makePlaylist("gone.ttp", "/m/a.mp3\r\n");
    {
        ProgramRun run;
        loadThroughWindow(*run.app, "gone.ttp");
        run.close();
    }
    QFile::remove(lists() + "/gone.ttp");
    // The list kept at closing would bring its entries back; without it the
    // start is empty.
    QFile::remove(dataFile("kept.ttp"));
    {
        ProgramRun run;
        EXPECT_EQ(run.app->playlist().count(), 0);
        // With nothing loaded the title is "Tracktide" with no " - name" part.
        EXPECT_EQ(run.window->windowTitle(), "Tracktide");
        EXPECT_TRUE(run.opens().empty());
        run.close();
    }
    EXPECT_TRUE(messages.texts.empty());
    // The location was remembered before the file was missed, so it is kept.
    EXPECT_EQ(fileBytes(dataFile("lastfile.ini")), "gone.ttp\r\n");
}

TEST_F(StartupTest, DataFolderThatCannotBeWrittenMakesEveryStartAFirstRun) {
    QDir().mkpath(home.path() + "/config");
    // A plain file where the data folder belongs means the folder cannot be created, so nothing
    // can be written there.
    writeBytes(home.path() + "/config/tracktide", "a file where the folder should be");
    for (int start = 0; start < 2; ++start) {
        ProgramRun run;
        EXPECT_TRUE(run.welcomeShown());
        run.close();
    }
}

TEST_F(StartupTest, PlaylistGivenAsArgumentIsLoadedPlayedAndRemembered) {
    makePlaylist("restored.ttp", "/m/r.mp3\r\n");
    makePlaylist("given.ttp", "/m/g1.mp3\r\n/m/g2.mp3\r\n");
    {
        ProgramRun run;
        loadThroughWindow(*run.app, "restored.ttp");
        run.close();
    }
    {
        // The argument replaces the playlist that the previous run left to be restored.
        ProgramRun run((lists() + "/given.ttp").toStdString());
        EXPECT_EQ(run.window->windowTitle(), "Tracktide - given.ttp");
        EXPECT_EQ(run.opens(), (std::vector<std::string>{"open /m/g1.mp3"}));
        run.close();
    }
    EXPECT_EQ(fileBytes(dataFile("lastfile.ini")), "given.ttp\r\n");
    {
        // As the desktop hands it over: a file URL.
        ProgramRun run("file://" + QUrl::toPercentEncoding(lists() + "/given.ttp", "/").toStdString());
        EXPECT_EQ(run.window->windowTitle(), "Tracktide - given.ttp");
        EXPECT_EQ(run.app->playlist().count(), 2);
        run.close();
    }
    {
        // The previous list, given.ttp, stays loaded, and one message names the missing file
        // together with the system's reason.
        ProgramRun run((lists() + "/missing.ttp").toStdString());
        EXPECT_EQ(run.window->windowTitle(), "Tracktide - given.ttp");
        EXPECT_EQ(run.app->playlist().count(), 2);
        // Waits up to two seconds for the message; the next line then checks that exactly one
        // arrived.
        test::waitUntil([&] { return !messages.texts.empty(); }, 2000);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_TRUE(messages.texts[0].contains("missing.ttp"));
        EXPECT_TRUE(messages.texts[0].contains("No such file or directory")) << "a refusal names its reason";
        run.close();
    }
    // A refused argument leaves the remembered playlist unchanged.
    EXPECT_EQ(fileBytes(dataFile("lastfile.ini")), "given.ttp\r\n");
    {
        // A pipe given as the playlist: refused at once, as it has no writer.
        ASSERT_EQ(::mkfifo((lists() + "/pipe.ttp").toLocal8Bit().constData(), 0644), 0);
        ProgramRun run((lists() + "/pipe.ttp").toStdString());
        // Messages add up over the whole test, so the missing.ttp refusal is the first one and the
        // pipe refusal the second.
        test::waitUntil([&] { return messages.texts.size() >= 2; }, 2000);
        EXPECT_EQ(run.window->windowTitle(), "Tracktide - given.ttp");
        ASSERT_EQ(messages.texts.size(), 2u);
        EXPECT_TRUE(messages.texts[1].contains("pipe.ttp"));
        EXPECT_TRUE(messages.texts[1].contains("Not a regular file")) << "a refusal names its reason";
        run.close();
    }
    EXPECT_EQ(fileBytes(dataFile("lastfile.ini")), "given.ttp\r\n");
}

// Adds a media folder with five files (three mp3 names in mixed case, a .txt, a name without a
// dot) and a folder named like an mp3, then starts one run over it.
class FileWindowsTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        media = home.path() + "/media";
        QDir().mkpath(media);
        for (const char* name : {"b.mp3", "a.mp3", "notes.txt", "README", "c.MP3"}) writeBytes(media + "/" + name, "x");
        QDir().mkpath(media + "/sub.mp3");  // a folder is no file
        // The run starts only after the media files exist.
        run = std::make_unique<ProgramRun>();
    }
    std::unique_ptr<ProgramRun> run;
    QString media;
};

TEST_F(FileWindowsTest, AddFilesOffersThePatternsAndAddsTheSelectedFilesInListOrder) {
    run->app->commands().run(Command::AddFiles);
    AddFilesWindow* add = run->app->windows().addFilesWindow();
    EXPECT_EQ(add->folders()->path(), QDir(home.path()).canonicalPath().toStdString())
        << "it first opens at the home folder";
    QStringList offered;
    for (int i = 0; i < add->patternBox()->count(); ++i) offered << add->patternBox()->itemText(i);
    // 14 is the every-media pattern followed by the 13 entries of patterns().
    ASSERT_EQ(offered.size(), 14);
    EXPECT_EQ(offered.first(), AddFilesWindow::everyMediaPattern());
    EXPECT_EQ(offered.mid(1), AddFilesWindow::patterns()) << "the thirteen follow in their order";
    EXPECT_EQ(AddFilesWindow::patterns().first(), "*.mp3");
    EXPECT_EQ(AddFilesWindow::patterns().last(), "*.*");
    EXPECT_EQ(add->patternBox()->currentIndex(), 0);
    add->patternBox()->setCurrentText("*.mp3");

    ASSERT_TRUE(add->pointAt(media.toStdString() + "/"));
    // The trailing separator given to pointAt is not part of the shown path.
    EXPECT_EQ(add->folders()->path(), media.toStdString());
    // c.MP3 matches *.mp3 regardless of case, and the folder sub.mp3 is not listed.
    EXPECT_EQ(add->files()->count(), 3) << "a.mp3, b.mp3, c.MP3";
    EXPECT_EQ(add->add(), 0) << "nothing selected";
    EXPECT_EQ(run->app->playlist().count(), 0);

    add->patternBox()->setCurrentText("*.*");
    // a.mp3, b.mp3, c.MP3, notes.txt and README.
    ASSERT_EQ(add->files()->count(), 5) << "every file, also without a dot";
    // Rows are selected as 4, 0, 2 but added in list order: row 0 a.mp3, row 2 c.MP3, row 4
    // README.
    for (int row : {4, 0, 2}) add->files()->selectRow(row);
    EXPECT_EQ(add->add(), 3);
    const Playlist& playlist = run->app->playlist();
    ASSERT_EQ(playlist.count(), 3);
    EXPECT_EQ(playlist.name(0), "a.mp3");
    EXPECT_EQ(playlist.name(1), "c.MP3");
    EXPECT_EQ(playlist.name(2), "README");
    // The stored folder ends with a separator.
    EXPECT_EQ(playlist.directory(0), media.toStdString() + "/");
    EXPECT_TRUE(add->isVisible()) << "the window stays open for more";
}

TEST_F(FileWindowsTest, RefusedPatternIsIgnored) {
    run->app->commands().run(Command::AddFiles);
    AddFilesWindow* add = run->app->windows().addFilesWindow();
    ASSERT_TRUE(add->pointAt(media.toStdString()));
    add->patternBox()->setCurrentText("*.txt");
    EXPECT_EQ(add->files()->count(), 1);
    // A pattern containing a folder part is refused, so the file list keeps "*.txt" and its single
    // match.
    add->patternBox()->setCurrentText("sub/*.mp3");
    EXPECT_EQ(add->files()->pattern(), "*.txt");
    EXPECT_EQ(add->files()->count(), 1);
}

TEST_F(FileWindowsTest, AddingFromTheRootFolderStoresTwoSeparators) {
    // The process id keeps the probe file's name apart from other runs.
    const QString name = QString("tracktide-root-test-%1.mp3").arg(::getpid());
    QFile probe("/" + name);
    if (!probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "the root folder is not writable here";
    probe.close();
    run->app->commands().run(Command::AddFiles);
    AddFilesWindow* add = run->app->windows().addFilesWindow();
    ASSERT_TRUE(add->pointAt("/"));
    add->files()->setFileName(name.toStdString());
    // Selects the row that setFileName made current.
    add->files()->selectRow(add->files()->currentIndex().row());
    add->add();
    // The probe is removed before any assertion, so a failed assertion does not leave it behind.
    QFile::remove("/" + name);
    ASSERT_EQ(run->app->playlist().count(), 1);
    // The root "/" plus the added separator gives "//", and the full path is that followed by the
    // name.
    EXPECT_EQ(run->app->playlist().directory(0), "//");
    EXPECT_EQ(run->app->playlist().fullPath(0), "//" + name.toStdString());
}

TEST_F(FileWindowsTest, UnreadableOrMissingFoldersChangeNothing) {
    AddFilesWindow* add = run->app->windows().addFilesWindow();
    ASSERT_TRUE(add->pointAt(media.toStdString()));
    // A missing folder and a plain file are both refused, and the shown folder stays as it was.
    EXPECT_FALSE(add->pointAt(media.toStdString() + "/no-such-folder"));
    EXPECT_FALSE(add->pointAt(media.toStdString() + "/a.mp3"));
    EXPECT_EQ(add->folders()->path(), media.toStdString());
}

TEST_F(FileWindowsTest, FoldersAndFilesAreListedByKindAndNameLinksAsWhatTheyLeadTo) {
    QDir().mkpath(media + "/Disc 10");
    QDir().mkpath(media + "/disc 9");
    QDir().mkpath(media + "/.hidden-folder");
    writeBytes(media + "/.hidden.mp3", "x");
    ASSERT_EQ(::symlink((media + "/a.mp3").toLocal8Bit().constData(), (media + "/link.mp3").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink((media + "/disc 9").toLocal8Bit().constData(), (media + "/linked disc").toLocal8Bit().constData()), 0);
    // Points at a path that does not exist, so the link dangles.
    ASSERT_EQ(::symlink((media + "/gone").toLocal8Bit().constData(), (media + "/dangling.mp3").toLocal8Bit().constData()), 0);

    // The C locale sorts by code point; a desktop's locale as below.
    const QLocale old;
    QLocale::setDefault(QLocale("en_US"));
    run->app->commands().run(Command::AddFiles);  // a window lists its folder while shown
    AddFilesWindow* add = run->app->windows().addFilesWindow();
    const bool pointed = add->pointAt(media.toStdString());
    // The default locale is restored before any assertion, so a failure does not leave en_US set
    // for later tests.
    QLocale::setDefault(old);
    ASSERT_TRUE(pointed);
    QStringList files;
    for (int row = 0; row < add->files()->count(); ++row) files << add->files()->shownAt(row);
    // Hidden files and the dangling link are left out; link.mp3 is listed because it leads to a
    // file.
    EXPECT_EQ(files, (QStringList{"a.mp3", "b.mp3", "c.MP3", "link.mp3"}));
    const QTreeWidgetItem* current = add->folders()->currentItem();
    ASSERT_NE(current, nullptr);
    QStringList folders;
    for (int i = 0; i < current->childCount(); ++i) folders << current->child(i)->text(0);
    // "disc 9" comes before "Disc 10" regardless of case, and "linked disc" sits among the folders
    // because it leads to one.
    EXPECT_EQ(folders, (QStringList{"disc 9", "Disc 10", "linked disc", "sub.mp3"}));
}

TEST_F(FileWindowsTest, AFileWindowListsNothingBeforeItIsShown) {
    // Start-up prepares the Add Files window at the home folder, unseen.
    AddFilesWindow* add = run->app->windows().addFilesWindow();
    ASSERT_TRUE(add->pointAt(media.toStdString()));
    add->patternBox()->setCurrentText("*.*");
    EXPECT_FALSE(add->isVisible());
    // Pointing at a folder and changing the pattern while hidden fills neither list.
    EXPECT_EQ(add->files()->count(), 0) << "listed although never shown";
    EXPECT_EQ(add->folders()->topLevelItemCount(), 0);
    run->app->commands().run(Command::AddFiles);
    // Showing the window lists the folder with the current pattern, "*.*", giving all five files.
    EXPECT_EQ(add->files()->count(), 5) << "listed when shown";
    EXPECT_GT(add->folders()->topLevelItemCount(), 0);
}

// One Save window is reused while it is open; closing destroys it, and asking again yields a
// window.
TEST_F(FileWindowsTest, WindowsAreCreatedOnceShownAgainAndDestroyedOnClose) {
    run->app->commands().run(Command::Save);
    QPointer<SaveWindow> first = run->app->windows().saveWindow();
    EXPECT_TRUE(first->isVisible());
    run->app->commands().run(Command::Save);
    EXPECT_EQ(run->app->windows().saveWindow(), first.data());
    first->close();
    // Waits so the deferred deletion can run and the QPointer becomes null.
    test::waitUntil([&] { return first.isNull(); }, 2000);
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(run->app->windows().saveWindow(), nullptr);
}

TEST_F(FileWindowsTest, SaveStartsInTheCurrentDirectoryAndAClickedNameIsOverwritten) {
    const QString old = QDir::currentPath();
    QDir::setCurrent(lists());
    writeBytes(lists() + "/old.ttp", "/x/old.mp3\r\n");
    run->app->playlist().append("new.mp3", "/m/");
    run->app->commands().run(Command::Save);
    SaveWindow* save = run->app->windows().saveWindow();
    // The working directory is put back after the window has already read it.
    QDir::setCurrent(old);
    EXPECT_EQ(save->folders()->path(), lists().toStdString());
    // The name field starts with "default.ttp".
    EXPECT_EQ(save->nameField()->text(), "default.ttp");
    ASSERT_EQ(save->files()->count(), 1);
    // Clicking the centre of row 0 copies that file's name into the name field.
    QTest::mouseClick(save->files()->viewport(), Qt::LeftButton, {},
                      save->files()->visualRect(save->files()->model()->index(0, 0)).center());
    EXPECT_EQ(save->nameField()->text(), "old.ttp");
    EXPECT_TRUE(save->save());
    // The old contents are replaced entirely by the current playlist.
    EXPECT_EQ(fileBytes(lists() + "/old.ttp"), "/m/new.mp3\r\n");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(FileWindowsTest, FailedSaveSaysSoAndKeepsTheWindow) {
    QDir().mkpath(lists() + "/doomed");
    run->app->commands().run(Command::Save);
    SaveWindow* save = run->app->windows().saveWindow();
    ASSERT_TRUE(save->pointAt((lists() + "/doomed").toStdString()));
    // The folder disappears after the window points at it, so writing into it fails.
    QDir(lists() + "/doomed").removeRecursively();
    EXPECT_FALSE(save->save());
    ASSERT_EQ(messages.texts.size(), 1u);
    // The failure message names the file the window tried to write.
    EXPECT_TRUE(messages.texts[0].contains("default.ttp")) << messages.texts[0].toStdString();
    EXPECT_TRUE(save->isVisible());
}

TEST_F(FileWindowsTest, LoadPlaylistReplacesThePlaylistAndAFailureKeepsWhatWasRead) {
    run->app->playlist().append("old.mp3", "/m/");
    makePlaylist("broken.ttp", "/m/a.mp3\r\nno folder here\r\n/m/c.mp3\r\n");
    run->app->commands().run(Command::Load);
    LoadWindow* load = run->app->windows().loadWindow();
    ASSERT_TRUE(load->pointAt(listsBytes()));
    load->files()->setFileName("broken.ttp");
    EXPECT_FALSE(load->loadPlaylist());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0].contains("broken.ttp"));
    EXPECT_TRUE(messages.texts[0].contains("Line 2"));
    EXPECT_TRUE(load->isVisible());
    ASSERT_EQ(run->app->playlist().count(), 1);
    EXPECT_EQ(run->app->playlist().fullPath(0), "/m/a.mp3");
}

TEST_F(FileWindowsTest, AddFilesOpensShowingEveryMediaFileTheProgramPlays) {
    for (const char* name : {"d.ogg", "e.flac", "f.opus", "g.m4a", "h.mp4", "i.mkv", "j.webm", "k.wma", "l.MID"})
        writeBytes(media + "/" + name, "x");
    run->app->commands().run(Command::AddFiles);
    AddFilesWindow* add = run->app->windows().addFilesWindow();
    ASSERT_TRUE(add->pointAt(media.toStdString() + "/"));
    QStringList listed;
    for (int row = 0; row < add->files()->count(); ++row) listed << add->files()->shownAt(row);
    // Sorted here because only the set of listed files is checked, not the window's order.
    listed.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed, (QStringList{"a.mp3", "b.mp3", "c.MP3", "d.ogg", "e.flac", "f.opus", "g.m4a", "h.mp4", "i.mkv",
                                   "j.webm", "k.wma", "l.MID"}))
        << "no text file, no README, no folder";
    // Each glob must be a whole ';'-separated item of the every-media pattern.
    for (const char* glob : {"*.ogg", "*.flac", "*.opus", "*.m4a", "*.mkv", "*.webm", "*.wm", "*.qt"})
        EXPECT_TRUE(AddFilesWindow::everyMediaPattern().split(';').contains(glob)) << glob;
}
