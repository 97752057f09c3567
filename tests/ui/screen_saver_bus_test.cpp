// The screen stays awake while a picture plays: against a stand-in
// org.freedesktop.ScreenSaver on a private session bus (run under
// dbus-run-session), the real engine playing generated media.
#include "playback/gst_engine.h"
#include "support/media.h"
#include "support/wait.h"
#include "ui/screen_saver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <gtest/gtest.h>

#include <memory>

using namespace tracktide;
using tracktide::test::mediaPath;
using tracktide::test::waitUntil;

namespace {

// Records every call as "Inhibit APP REASON -> COOKIE" or "UnInhibit COOKIE".
class StandInScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Every call in arrival order; the test reads it to match the cookie a release names and to
    // print it in failure messages.
    QStringList calls;
    // Inhibit calls minus UnInhibit calls, whatever cookies they carry.
    int held() const { return inhibitions_; }

public slots:
    // Exported as a bus method through ExportAllSlots; cookies count up from 7, so the first
    // Inhibit answers 7 and the next 8.
    uint Inhibit(const QString& application, const QString& reason) {
        ++inhibitions_;
        const uint cookie = nextCookie_++;
        calls << QStringLiteral("Inhibit %1 %2 -> %3").arg(application, reason).arg(cookie);
        return cookie;
    }
    // Decrements for any cookie, known or not; the test checks the cookie through calls instead.
    void UnInhibit(uint cookie) {
        --inhibitions_;
        calls << QStringLiteral("UnInhibit %1").arg(cookie);
    }

private:
    uint nextCookie_ = 7;
    int inhibitions_ = 0;
};

class ScreenSaverTest : public ::testing::Test {
protected:
    // The service on a connection of its own, as another process would be.
    void offerService() {
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject(ScreenSaverInhibitor::kPath, &saver, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(ScreenSaverInhibitor::kService));
    }
    // connectToBus with the same name hands back the existing connection, so the name and object
    // must be released here or the next test, which expects no service, would still find them.
    void TearDown() override {
        service.unregisterService(ScreenSaverInhibitor::kService);
        service.unregisterObject(ScreenSaverInhibitor::kPath);
    }
    // Polls the engine's state for up to ten seconds.
    bool reachesState(int state) {
        return waitUntil([&] { return engine.playState() == state; }, 10000);
    }
    // Everything the inhibitor sent has reached the service: a call over
    // the same connection after it is answered after it.
    void flush() {
        QDBusMessage ping = QDBusMessage::createMethodCall(ScreenSaverInhibitor::kService, ScreenSaverInhibitor::kPath,
                                                           "org.freedesktop.DBus.Peer", "Ping");
        // The five-second call timeout is shorter than the six-second wait, so an unanswered Ping
        // still ends as a finished error instead of failing the wait.
        QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(ping, 5000);
        ASSERT_TRUE(waitUntil([&] { return pending.isFinished(); }, 6000));
    }

    QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stand-in-screen-saver");
    StandInScreenSaver saver;
    GstEngine engine{test::testAudioOutput()};
    // Held in a unique_ptr so the "exit" step can destroy it while the video still plays.
    std::unique_ptr<ScreenSaverInhibitor> inhibitor =
        std::make_unique<ScreenSaverInhibitor>(engine, QDBusConnection::sessionBus());
};

TEST_F(ScreenSaverTest, HeldWhileAVideoPlaysAndReleasedOnPauseStopEndAndExit) {
    offerService();
    ASSERT_TRUE(engine.open(mediaPath("clip.avi")));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(reachesState(Player::Playing));
    ASSERT_TRUE(waitUntil([&] { return saver.held() == 1; }, 5000)) << saver.calls.join("; ").toStdString();
    // value(0) gives an empty string when no call arrived, so a missing call fails the comparison
    // instead of crashing.
    EXPECT_EQ(saver.calls.value(0), "Inhibit Tracktide Playing a video -> 7");
    EXPECT_TRUE(waitUntil([&] { return inhibitor->holding(); }, 5000));

    struct Step {
        const char* what;
        std::function<bool()> leave;  // ends playing
        int state;                    // where it ends
    };
    // For "exit" the engine stays Playing; only destroying the inhibitor can bring about the
    // release.
    const Step steps[] = {
        {"pause", [&] { return engine.pause(); }, Player::Paused},
        {"stop", [&] { return engine.stop(); }, Player::Stopped},
        {"the end", [] { return true; }, Player::Stopped},  // the three-second clip plays out
        {"exit", [&] { inhibitor.reset(); return true; }, Player::Playing},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // After "pause" the engine is Paused and after "stop" or "the end" it is Stopped, so it
        // plays again to give each step a fresh hold with a new cookie.
        if (engine.playState() != Player::Playing) {
            ASSERT_TRUE(engine.play());
            ASSERT_TRUE(reachesState(Player::Playing));
        }
        ASSERT_TRUE(waitUntil([&] { return saver.held() == 1; }, 5000)) << saver.calls.join("; ").toStdString();
        // The last space-separated field is the cookie: "Inhibit Tracktide Playing a video -> 8"
        // gives "8".
        const QString held = saver.calls.last().section(' ', -1);
        if (std::string(step.what) != "exit") {
            ASSERT_TRUE(waitUntil([&] { return inhibitor->holding(); }, 5000));
        }
        ASSERT_TRUE(step.leave());
        ASSERT_TRUE(reachesState(step.state));
        ASSERT_TRUE(waitUntil([&] { return saver.held() == 0; }, 8000)) << saver.calls.join("; ").toStdString();
        // The release must name the very cookie that the latest Inhibit returned.
        EXPECT_EQ(saver.calls.last(), "UnInhibit " + held);
    }
}

// A flush after each start of playing makes sure any Inhibit the inhibitor sent has arrived before
// calls is checked for emptiness.
TEST_F(ScreenSaverTest, SoundAloneNeverInhibits) {
    offerService();
    ASSERT_TRUE(engine.open(mediaPath("tone.mp3")));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(reachesState(Player::Playing));
    flush();
    ASSERT_TRUE(engine.pause());
    ASSERT_TRUE(reachesState(Player::Paused));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(reachesState(Player::Playing));
    flush();
    EXPECT_TRUE(saver.calls.isEmpty()) << saver.calls.join("; ").toStdString();
    EXPECT_FALSE(inhibitor->holding());
}

TEST_F(ScreenSaverTest, WithoutTheServiceAVideoPlaysOn) {
    // Relies on the earlier tests' TearDown having released the name on the shared session bus.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(ScreenSaverInhibitor::kService));
    ASSERT_TRUE(engine.open(mediaPath("clip.avi")));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(reachesState(Player::Playing));
    ASSERT_TRUE(engine.pause());
    ASSERT_TRUE(reachesState(Player::Paused));
    ASSERT_TRUE(engine.play());
    ASSERT_TRUE(reachesState(Player::Playing));
    // Play and pause still succeed with nobody to answer, and the inhibitor reports holding
    // nothing.
    EXPECT_FALSE(inhibitor->holding());
}

}  // namespace

#include "screen_saver_bus_test.moc"
