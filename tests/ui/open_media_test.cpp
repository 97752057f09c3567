// Opening media the way Linux players do, through the window: files and
// folders named at start-up, dropped on the window or the playlist, or
// handed over by the desktop's media interface.
#include "app/application.h"
#include "core/playlist.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/message_catcher.h"
#include "support/wait.h"
#include "ui/main_window.h"
#include "ui/media_opener.h"
#include "ui/mpris.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;
using tracktide::test::MessageCatcher;
using Calls = std::vector<std::string>;

namespace {

// HOME and XDG_CONFIG_HOME point into a temporary folder, so StateFiles::defaultFolder() resolves
// under it; remembered() reads lastfile.ini from there.
class OpenMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
        // The album folder has a nested subfolder and a text file, which the folder drop test
        // expects to be skipped.
        for (const char* name : {"a.mp3", "b.ogg", "album/1 one.wav", "album/sub/2 two.mp3", "album/notes.txt"})
            make(name, "x");
        make("notes.txt", "plain text\n");
        // The CRLF playlist names restored.mp3, which is never created, yet FakePlayer is still
        // asked to open it.
        make("restored.ttp", (home.path() + "/restored.mp3\r\n").toLocal8Bit());
        // A remembered playlist, to see that it neither plays nor is forgotten.
        StateFiles files(StateFiles::defaultFolder());
        files.writeMarker();
        // The remembered folder and file make startUp restore restored.ttp as the playlist.
        files.writeLastDir(home.path().toStdString() + "/");
        files.writeLastFile("restored.ttp");
    }
    void make(const QString& relative, const QByteArray& bytes) {
        const QString path = home.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::string at(const char* relative) const { return (home.path() + "/" + relative).toStdString(); }
    void start(const std::vector<std::string>& arguments) {
        auto fake = std::make_unique<FakePlayer>();
        player = fake.get();
        // A new StateFiles on the same folder reads what SetUp wrote.
        app = std::make_unique<Application>(std::move(fake), StateFiles(StateFiles::defaultFolder()));
        window = &app->window();
        // The spy is made before startUp, so an opened signal sent during start-up is caught.
        opened = std::make_unique<QSignalSpy>(&app->opener(), &MediaOpener::opened);
        QSignalSpy firstShown(window, &MainWindow::firstShown);
        app->startUp(arguments);
        window->show();
        EXPECT_TRUE(firstShown.wait(5000)) << "the first activation";
    }
    // Lets what is queued run: a message asked for has shown and been answered.
    void settle() {
        EXPECT_TRUE(test::settle());
        EXPECT_TRUE(test::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 2000));
    }
    bool waitOpened() { return test::waitUntil([&] { return !opened->isEmpty(); }, 5000); }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (int i = 0; i < app->playlist().count(); ++i) out.push_back(app->playlist().fullPath(i));
        return out;
    }
    std::string remembered() const {
        // Gives the raw file contents, or an empty string if the file is missing.
        QFile f(home.path() + "/config/tracktide/lastfile.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // Sends a drag of `urls` to `target` and drops it there; whether it was taken.
    bool drop(QWidget* target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint centre = target->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // As in a real drag, a refused enter event means the drop is never sent.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }

    QTemporaryDir home;
    MessageCatcher messages;
    FakePlayer* player = nullptr;
    std::unique_ptr<Application> app;
    MainWindow* window = nullptr;
    std::unique_ptr<QSignalSpy> opened;
};

}  // namespace

TEST_F(OpenMediaTest, MediaArgumentsAreAppendedAndTheFirstPlaysWithNothingRemembered) {
    // "b.ogg" is relative, so it is resolved against the test's working folder, where it does not
    // exist, and is reported in a message.
    start({at("a.mp3"), "b.ogg"});  // relative: to the test's own folder, which has none
    ASSERT_TRUE(waitOpened());
    settle();
    // The restored entry stays at 0 and named media are appended after it.
    EXPECT_EQ(paths(), (std::vector<std::string>{at("restored.mp3"), at("a.mp3")}));
    EXPECT_EQ(player->callsStartingWith("open"), (Calls{"open " + at("a.mp3")}))
        << "the first appended entry plays, not the restored entry 0";
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0].contains("b.ogg"));
    window->close();
    // Named arguments leave the remembered playlist file unchanged.
    EXPECT_EQ(remembered(), "restored.ttp\r\n");
}

TEST_F(OpenMediaTest, NothingUsableNamedPlaysTheRestoredPlaylistAndSaysWhy) {
    // One argument is not media and the other does not exist; both are named in one message, and
    // the restored playlist plays.
    start({at("notes.txt"), at("missing.mp3")});
    ASSERT_TRUE(waitOpened());
    settle();
    EXPECT_EQ(paths(), (std::vector<std::string>{at("restored.mp3")}));
    EXPECT_EQ(player->callsStartingWith("open"), (Calls{"open " + at("restored.mp3")}));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0].contains("notes.txt"));
    EXPECT_TRUE(messages.texts[0].contains("missing.mp3"));
}

TEST_F(OpenMediaTest, DropsAppendFilesAndFoldersWithoutStartingPlayback) {
    start({});
    settle();
    // The calls made at start-up are cleared, so only what the drop causes is counted.
    player->calls.clear();
    EXPECT_TRUE(drop(window, {QUrl::fromLocalFile(home.path() + "/album"), QUrl::fromLocalFile(home.path() + "/a.mp3")}));
    ASSERT_TRUE(waitOpened());
    // The folder is walked into its subfolder, notes.txt is skipped, and the dropped items keep
    // their order.
    EXPECT_EQ(paths(), (std::vector<std::string>{at("restored.mp3"), at("album/1 one.wav"),
                                                 at("album/sub/2 two.mp3"), at("a.mp3")}));
    EXPECT_TRUE(player->callsStartingWith("open").empty()) << "a drop starts no playback by itself";

    // Dropped on the playlist itself.
    window->findChild<QCheckBox*>("showPlaylistBox")->setChecked(true);
    auto* view = window->findChild<QListView*>("playlistView");
    // Clearing the spy lets waitOpened see this second drop rather than the first.
    opened->clear();
    EXPECT_TRUE(drop(view->viewport(), {QUrl::fromLocalFile(home.path() + "/b.ogg")}));
    ASSERT_TRUE(waitOpened());
    EXPECT_EQ(paths().back(), at("b.ogg"));

    // Anything but local files is refused.
    EXPECT_FALSE(drop(window, {QUrl("https://example.org/a.mp3")}));
    // An empty URL list is refused too.
    EXPECT_FALSE(drop(window, {}));
}

TEST_F(OpenMediaTest, MediaInterfaceOpensFileUrisOnly) {
    start({});
    // The service is built over the application's commands, now-playing model and modes.
    MprisService mpris(app->commands(), app->nowPlaying(), app->modes());
    settle();
    player->calls.clear();
    const QString uri = QUrl::fromLocalFile(home.path() + "/b.ogg").toString(QUrl::FullyEncoded);
    EXPECT_TRUE(mpris.openUri(uri));
    ASSERT_TRUE(waitOpened());
    EXPECT_EQ(paths().back(), at("b.ogg"));
    // Unlike a drop, openUri also starts playback of the opened file.
    EXPECT_EQ(player->callsStartingWith("open"), (Calls{"open " + at("b.ogg")}));
    // Other schemes, a file URI with another host, an empty string and a bare relative name are
    // all refused.
    for (const char* refused : {"https://example.org/a.mp3", "smb://host/a.mp3", "file://otherhost/a.mp3", "", "a.mp3"})
        EXPECT_FALSE(mpris.openUri(refused)) << refused;
}
