// Desktop notifications over a real session bus (run under dbus-run-session)
// with a stand-in notification service on a connection of its own: what a
// new entry starting behind another window sends, when nothing is sent, and
// that a missing or silent service holds nothing up.
#include "app/application.h"
#include "core/playlist_file.h"
#include "core/tag_cache.h"
#include "lifecycle/settings.h"
#include "lifecycle/state_files.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "support/message_catcher.h"
#include "support/tagged_media.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/desktop_notifier.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using namespace tracktide;
using tracktide::test::FakePlayer;
using tracktide::test::waitUntil;

namespace {

const QString kService = QString::fromLatin1(DesktopNotifier::kService);
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// One Notify call as the service saw it.
struct Notified {
    // 0 means the sender asked for a new notification instead of replacing one.
    uint replacesId = 0;
    QString summary;
    QString body;
    QVariantMap hints;
};

// Plays org.freedesktop.Notifications: keeps every Notify call and answers
// it as a notification server does (the id it was asked to replace, else a
// new one), or, while `silent`, holds the answer back until told.
class StandInService : public QDBusVirtualObject {
public:
    // Each connection name opens a separate session-bus connection, apart from the application's
    // default one, and the destructor closes it again by that name.
    explicit StandInService(const QString& connectionName)
        : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)) {}
    // Unregistering before disconnecting releases the name, so a later test in the same bus
    // session finds no service; the test without a service asserts exactly that at its start.
    ~StandInService() override {
        connection_.unregisterObject(kPath);
        connection_.unregisterService(kService);
        QDBusConnection::disconnectFromBus(connection_.name());
    }

    // Succeeds only if the connection is up, the object is on kPath and the name was taken;
    // because of the short-circuit, a failed object registration never claims the name.
    bool start() {
        return connection_.isConnected() && connection_.registerVirtualObject(kPath, this) &&
               connection_.registerService(kService);
    }

    // No introspection data is offered; handleMessage alone decides what gets an answer.
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        // Anything but a Notify with exactly this argument signature is left unhandled by
        // returning false.
        if (message.member() != "Notify" || message.signature() != "susssasa{sv}i") return false;
        const QVariantList a = message.arguments();
        // Arguments are read by position in that signature: 1 is the id to replace, 3 the summary,
        // 4 the body and 6 the hints, which arrive as a bus argument and need qdbus_cast.
        calls.push_back({a[1].toUInt(), a[3].toString(), a[4].toString(), qdbus_cast<QVariantMap>(a[6])});
        // A delayed reply stops Qt from answering by itself, so every answer comes from
        // answerHeld, even when the service is not silent.
        message.setDelayedReply(true);
        held_.push_back(message);
        if (!silent) answerHeld();
        return true;
    }

    // Answers every call held back so far.
    void answerHeld() {
        // Each held call gets back the id it asked to replace, or else a fresh one. With lastId_
        // at 40, a first call asking 0 gets 41, and a later call asking 41 gets 41 again.
        for (const QDBusMessage& message : held_) {
            const uint asked = message.arguments()[1].toUInt();
            connection_.send(message.createReply(QVariant::fromValue(asked != 0 ? asked : ++lastId_)));
        }
        held_.clear();
    }

    // While true, calls are still recorded, but their replies wait in held_ until answerHeld, so a
    // test can see whether the notifier waits for an answer before it sends again.
    bool silent = false;
    // Every Notify received, in arrival order, whether answered or not.
    std::vector<Notified> calls;

private:
    QDBusConnection connection_;
    std::vector<QDBusMessage> held_;
    // The first fresh id handed out is therefore 41, the value the tests expect.
    uint lastId_ = 40;
};

// A tagged copy of generated media, its cover embedded.
std::string taggedCopy(const QTemporaryDir& dir, const char* name, const char* title, const char* artist,
                       const char* album) {
    const std::string path = test::taggedMp3(dir, name, true);
    TagLib::MPEG::File file(path.c_str());
    TagLib::Tag* tag = file.tag();  // every tag the file holds, or an older one would still tell
    tag->setTitle(TagLib::String(title, TagLib::String::UTF8));
    tag->setArtist(TagLib::String(artist, TagLib::String::UTF8));
    tag->setAlbum(TagLib::String(album, TagLib::String::UTF8));
    // Saving writes the three fields into the file, so the application's tag cache reads these
    // values; SetUp passes markup characters whose escaping the first test checks.
    file.save();
    return path;
}

// Each test gets a fresh temporary home, an Application over a FakePlayer with its window shown
// once, a second window `other` that can take activation, and three entries whose tags are already
// read.
class NotificationsBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a real session bus nothing here can be tested, so the test fails at once and
        // says how to run it.
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus: run under dbus-run-session";
        // The XDG cache folder is pointed into the temporary home before the Application exists.
        qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
        StateFiles files(home.path().toStdString() + "/config/");
        files.writeMarker();
        auto fake = std::make_unique<FakePlayer>();
        // The raw pointer is kept before ownership moves into the Application, which then owns the
        // player for the whole test.
        player = fake.get();
        app = std::make_unique<Application>(std::move(fake), files);
        app->startUp();
        // The spy exists before show(), so the first-shown signal cannot be missed.
        QSignalSpy firstShown(&app->window(), &MainWindow::firstShown);
        app->show();
        ASSERT_TRUE(firstShown.wait(5000));
        // Activating this separate top-level window puts the main window behind another one, which
        // is when starts are notified.
        other.setWindowTitle("another program");
        other.show();
        paths = {taggedCopy(media, "one.mp3", "First", "<b>Rock & Roll</b>", "Tom & Jerry's \"Best\""),
                 taggedCopy(media, "two.mp3", "Second", "Plain Artist", "Plain Album"),
                 taggedCopy(media, "three.mp3", "Third <i>", "A > B", "")};
        for (const std::string& path : paths) ASSERT_TRUE(appendEntryFromPath(path, app->playlist()));
        // The notifications the tests expect carry tag values, so all three entries' tags must be
        // in the cache before any test starts playing.
        ASSERT_TRUE(waitUntil(
            [this] {
                for (const std::string& path : paths)
                    if (!app->tagCache().tags(path)) return false;
                return true;
            },
            10000))
            << "the tags were not read";
    }

    // Activation is asked of both the window system and Qt, and the test fails unless the window
    // really becomes active.
    void activate(QWidget& window) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Waits until the player plays entry `index`.
    bool playing(int index) {
        // The entry is recognised by the path FakePlayer opened, compared with paths[index],
        // together with the Playing state.
        return waitUntil(
            [&] { return player->state == Player::Playing && player->opened == paths[size_t(index)]; }, 5000);
    }
    // Long enough for a notification that was due to have gone out: the
    // grace for tags and cover, and the bus's round trip.
    static void allowForANotification() { test::spin(DesktopNotifier::kGraceMilliseconds + 500); }

    QTemporaryDir home;
    QTemporaryDir media;
    FakePlayer* player = nullptr;
    std::unique_ptr<Application> app;
    QWidget other;
    std::vector<std::string> paths;
    // Tests check that this stays empty, so that no bus trouble surfaces as a message.
    test::MessageCatcher messages;
};

}  // namespace

TEST_F(NotificationsBusTest, EachEntryStartedBehindAnotherWindowReplacesTheLastNotification) {
    StandInService service("stand-in");
    ASSERT_TRUE(service.start());
    // With the main window behind `other`, every start from here on should be notified.
    activate(other);

    // A click (Enter in the playlist), then Next, then the advance at the end.
    app->commands().playEntry(0);
    // Each wait ties one command to exactly one Notify before the next command runs.
    ASSERT_TRUE(waitUntil([&] { return service.calls.size() == 1; }, 5000));
    app->commands().run(Command::Next);
    ASSERT_TRUE(waitUntil([&] { return service.calls.size() == 2; }, 5000));
    ASSERT_TRUE(playing(1));
    // The media ends as if played through, and the sequencer's advance to entry 2 is the third
    // start.
    player->finishMedia();
    ASSERT_TRUE(waitUntil([&] { return service.calls.size() == 3; }, 5000));
    ASSERT_TRUE(playing(2));

    const std::vector<Notified>& calls = service.calls;
    EXPECT_EQ(calls[0].replacesId, 0u) << "the first one replaces nothing";
    // The 41 traced in answerHeld: the reply to the first call, reused for every later one.
    EXPECT_EQ(calls[1].replacesId, 41u) << "the id the service gave the first";
    EXPECT_EQ(calls[2].replacesId, 41u);
    EXPECT_EQ(calls[0].summary, "First");
    // The body is the artist, a newline, then the album, with &, <, > and " written as entities;
    // the summary at index 2 keeps its markup unescaped.
    EXPECT_EQ(calls[0].body, "&lt;b&gt;Rock &amp; Roll&lt;/b&gt;\nTom &amp; Jerry's &quot;Best&quot;");
    EXPECT_EQ(calls[1].summary, "Second");
    EXPECT_EQ(calls[1].body, "Plain Artist\nPlain Album");
    EXPECT_EQ(calls[2].summary, "Third <i>") << "the summary is plain text";
    EXPECT_EQ(calls[2].body, "A &gt; B") << "no line for a missing album";
    for (const Notified& call : calls) {
        // The image-path hint must be a file URL naming an existing cover file, for every
        // notification.
        const QUrl cover(call.hints.value("image-path").toString());
        EXPECT_TRUE(cover.isLocalFile()) << call.summary.toStdString();
        EXPECT_TRUE(QFileInfo(cover.toLocalFile()).isFile()) << cover.toString().toStdString();
        EXPECT_EQ(call.hints.value("desktop-entry").toString(), "tracktide");
    }

    // Previous and a pause and resume: the resume is no new start.
    app->commands().run(Command::Previous);
    ASSERT_TRUE(waitUntil([&] { return service.calls.size() == 4; }, 5000));
    EXPECT_EQ(service.calls[3].summary, "Second");
    EXPECT_EQ(service.calls[3].replacesId, 41u);
    // The first Pause pauses and the second resumes, as the two waits on the player's state show.
    app->commands().run(Command::Pause);
    ASSERT_TRUE(waitUntil([&] { return player->state == Player::Paused; }, 5000));
    app->commands().run(Command::Pause);
    ASSERT_TRUE(waitUntil([&] { return player->state == Player::Playing; }, 5000));
    // A full grace period passes so that a notification sent late for the resume would still be
    // counted.
    allowForANotification();
    EXPECT_EQ(service.calls.size(), 4u) << "a resume was told";
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(NotificationsBusTest, NothingIsSentWhileTheMainWindowIsActive) {
    StandInService service("stand-in");
    ASSERT_TRUE(service.start());
    // While the main window is active, neither start is notified.
    activate(app->window());
    app->commands().playEntry(0);
    ASSERT_TRUE(playing(0));
    app->commands().run(Command::Next);
    ASSERT_TRUE(playing(1));
    allowForANotification();
    EXPECT_TRUE(service.calls.empty());

    // Behind another window the next start is told, and only it.
    activate(other);
    app->commands().run(Command::Next);
    ASSERT_TRUE(waitUntil([&] { return !service.calls.empty(); }, 5000));
    // After the first call arrives, a further wait lets any extra call show up before the count is
    // checked.
    allowForANotification();
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].summary, "Third <i>");
}

TEST_F(NotificationsBusTest, TheOptionTurnsThemOffAndIsKept) {
    StandInService service("stand-in");
    ASSERT_TRUE(service.start());
    QAction* option = app->commands().action(Command::Notifications);
    ASSERT_TRUE(option->isCheckable());
    EXPECT_TRUE(option->isChecked()) << "on at first";
    // Triggering the action both turns notifications off and writes the choice at once, since
    // settings are read back from disk on the next line.
    option->trigger();
    EXPECT_FALSE(option->isChecked());
    EXPECT_FALSE(Settings::read(home.path().toStdString() + "/config/").notifications) << "kept in settings.ini";

    activate(other);
    app->commands().playEntry(0);
    ASSERT_TRUE(playing(0));
    app->commands().run(Command::Next);
    ASSERT_TRUE(playing(1));
    allowForANotification();
    EXPECT_TRUE(service.calls.empty());

    // Switched back on, only the next start (entry 2) is told; the starts made while it was off
    // are not sent later.
    option->trigger();
    EXPECT_TRUE(Settings::read(home.path().toStdString() + "/config/").notifications);
    app->commands().run(Command::Next);
    ASSERT_TRUE(waitUntil([&] { return !service.calls.empty(); }, 5000));
    allowForANotification();
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].summary, "Third <i>");
}

TEST_F(NotificationsBusTest, WithoutAServiceNothingFailsAndTheNextOneGoesToAServiceThatCame) {
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value());
    activate(other);
    app->commands().playEntry(0);
    ASSERT_TRUE(playing(0));
    app->commands().run(Command::Next);
    ASSERT_TRUE(playing(1));
    allowForANotification();
    // Missing service: the starts are simply not notified, and no message appears.
    EXPECT_TRUE(messages.texts.empty());

    // This service comes up after the application has started, and the next start must still reach
    // it.
    StandInService service("late-stand-in");
    ASSERT_TRUE(service.start());
    app->commands().run(Command::Next);
    ASSERT_TRUE(playing(2));
    ASSERT_TRUE(waitUntil([&] { return !service.calls.empty(); }, 5000));
    EXPECT_EQ(service.calls[0].summary, "Third <i>");
    // No earlier call was ever answered, so there is no id to replace.
    EXPECT_EQ(service.calls[0].replacesId, 0u) << "no id was ever given";
}

TEST_F(NotificationsBusTest, AServiceThatDoesNotAnswerHoldsNothingUpAndGetsTheLatestOnceItAnswers) {
    StandInService service("stand-in");
    ASSERT_TRUE(service.start());
    // Silence is set before any call arrives, so the very first Notify is held.
    service.silent = true;
    activate(other);
    app->commands().playEntry(0);
    ASSERT_TRUE(waitUntil([&] { return service.calls.size() == 1; }, 5000));

    // The program goes on while the first call waits for its answer.
    app->commands().run(Command::Next);
    ASSERT_TRUE(playing(1));
    app->commands().run(Command::Next);
    ASSERT_TRUE(playing(2));
    allowForANotification();
    // While the first call waits for its reply, the two later starts send nothing.
    EXPECT_EQ(service.calls.size(), 1u) << "a second call went out before the first was answered";

    // Answered, the latest start follows with the id the first was given.
    service.silent = false;
    // The reply gives the first call id 41; after that only the latest start, entry 2, follows,
    // and it replaces 41.
    service.answerHeld();
    ASSERT_TRUE(waitUntil([&] { return service.calls.size() == 2; }, 5000));
    EXPECT_EQ(service.calls[1].summary, "Third <i>");
    EXPECT_EQ(service.calls[1].replacesId, 41u);
}
