// The media interface's Shuffle over a real session bus (run under
// dbus-run-session): a client on its own connection reads and sets it, and
// hears every change in PropertiesChanged, whoever made it.
#include "app/application.h"
#include "lifecycle/state_files.h"
#include "playback/sequencer.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/mpris.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tracktide;
using tracktide::test::FakePlayer;
using tracktide::test::waitUntil;

namespace {

// Object path and interfaces used on the bus; the bus name itself is taken from MprisService.
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Keeps every Shuffle value the Player interface told.
class ChangeCatcher : public QObject {
    Q_OBJECT
public:
    // Values are kept in arrival order, so a test can check both how many changes were heard and
    // their sequence.
    QList<bool> shuffles;
public slots:
    // Takes the PropertiesChanged arguments (interface, changed properties, invalidated names);
    // signals for other interfaces or without Shuffle are dropped.
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&) {
        if (interface == kPlayer && properties.contains("Shuffle")) shuffles << properties.value("Shuffle").toBool();
    }
};

// Members are built in declaration order: the state directory, then the state files inside it,
// then the application from those files, so that order must stay.
class MprisBusTest : public ::testing::Test {
protected:
    MprisBusTest() { files.writeMarker(); }

    // Calls a Properties method from the client and waits for its answer.
    QDBusMessage call(const QString& method, const QVariantList& arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QString::fromLatin1(MprisService::kServiceName), kPath, kProperties, method);
        message.setArguments(arguments);
        // The application's service answers from this same process, so the call is sent
        // asynchronously and waited on instead of blocking; the 6000 ms wait outlasts the 5000 ms
        // call timeout, so a silent service ends in an error reply rather than an unfinished one.
        QDBusPendingCall pending = client.asyncCall(message, 5000);
        EXPECT_TRUE(waitUntil([&] { return pending.isFinished(); }, 6000)) << method.toStdString();
        return pending.reply();
    }

    QTemporaryDir state;
    StateFiles files{state.path().toStdString() + "/"};
    Application app{std::make_unique<FakePlayer>(), files};
    // A second, named connection, so requests leave through the bus and come back as they would
    // from another program.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "shuffle-client");
    ChangeCatcher catcher;
};

}  // namespace

TEST_F(MprisBusTest, ShuffleIsReadAndSetOverTheBusAndEveryChangeIsTold) {
    ASSERT_TRUE(app.registerMediaInterface()) << "no session bus: run under dbus-run-session";
    ASSERT_TRUE(client.isConnected());
    // An empty service name matches the signal from any sender on that path.
    ASSERT_TRUE(client.connect(QString(), kPath, kProperties, "PropertiesChanged", &catcher,
                               SLOT(changed(QString, QVariantMap, QStringList))));

    QDBusMessage got = call("Get", {kPlayer, QStringLiteral("Shuffle")});
    ASSERT_EQ(got.type(), QDBusMessage::ReplyMessage) << got.errorMessage().toStdString();
    // Get answers with the value wrapped in a variant, which is unwrapped twice here.
    EXPECT_EQ(got.arguments().value(0).value<QDBusVariant>().variant(), QVariant(false));

    // Properties.Set takes its value wrapped in a QDBusVariant.
    QDBusMessage set = call("Set", {kPlayer, QStringLiteral("Shuffle"), QVariant::fromValue(QDBusVariant(true))});
    ASSERT_EQ(set.type(), QDBusMessage::ReplyMessage) << set.errorMessage().toStdString();
    EXPECT_TRUE(app.sequencer().shuffle());
    EXPECT_TRUE(app.commands().action(Command::Shuffle)->isChecked());
    // Waits until exactly one Shuffle value, true, has been heard.
    ASSERT_TRUE(waitUntil([&] { return catcher.shuffles == QList<bool>{true}; }, 3000))
        << "PropertiesChanged told " << catcher.shuffles.size() << " Shuffle values";

    got = call("Get", {kPlayer, QStringLiteral("Shuffle")});
    EXPECT_EQ(got.arguments().value(0).value<QDBusVariant>().variant(), QVariant(true));

    // Set from the menu: the desktop hears it too.
    app.commands().action(Command::Shuffle)->trigger();
    // The menu's toggle turns shuffle off, and the client hears false after the earlier true.
    ASSERT_TRUE(waitUntil([&] { return catcher.shuffles == QList<bool>{true, false}; }, 3000));
    // Setting what it already is tells nothing.
    call("Set", {kPlayer, QStringLiteral("Shuffle"), QVariant::fromValue(QDBusVariant(false))});
    // The short spin gives any stray signal time to arrive before the list is checked.
    test::spin(100);
    EXPECT_EQ(catcher.shuffles, (QList<bool>{true, false}));
}

#include "mpris_bus_test.moc"
