/*
 * Keeps the desktop screen saver off over D-Bus while the player plays video. follow compares what
 * is wanted with the current state: a cookie held, a request pending, or a refusal. It sends at
 * most one Inhibit at a time, and sends UnInhibit for a held cookie once playback stops or has no
 * video. A refused request is not asked again until the play state changes.
 */
#include "ui/screen_saver.h"

#include "playback/player.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tracktide {

namespace {
// The same name serves as both the service and the interface of the call.
QDBusMessage screenSaverCall(const char* method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(ScreenSaverInhibitor::kService),
                                          QString::fromLatin1(ScreenSaverInhibitor::kPath),
                                          QString::fromLatin1(ScreenSaverInhibitor::kService),
                                          QString::fromLatin1(method));
}
}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const Player& player, QDBusConnection bus, QObject* parent)
    : QObject(parent), player_(player), bus_(std::move(bus)) {
    // Each change of play state clears the refusal, so a new start may ask again.
    connect(&player_, &Player::playStateChanged, this, [this] {
        refused_ = false;
        follow();
    });
}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (cookie_) release();
    if (!pending_) return;
    // An inhibition still being granted is released when its answer comes.
    pending_->disconnect(this);
    pending_->setParent(QCoreApplication::instance());
    // The watcher is moved under the application so it outlives this object, and the lambda holds
    // a copy of the bus rather than this. Only a valid reply's cookie is released.
    connect(pending_, &QDBusPendingCallWatcher::finished, [bus = bus_](QDBusPendingCallWatcher* done) mutable {
        done->deleteLater();
        const QDBusPendingReply<uint> reply = *done;
        if (!reply.isValid()) return;
        QDBusMessage call = screenSaverCall("UnInhibit");
        call << reply.value();
        bus.send(call);
    });
}

void ScreenSaverInhibitor::follow() {
    const bool wanted = player_.playState() == Player::Playing && player_.hasVideo();
    if (wanted && !cookie_ && !pending_ && !refused_) inhibit();
    if (!wanted && cookie_) release();
}

void ScreenSaverInhibitor::inhibit() {
    // With no bus connection nothing is asked and nothing changes; follow tries again on the next
    // change of play state.
    if (!bus_.isConnected()) return;
    QDBusMessage call = screenSaverCall("Inhibit");
    call << QString::fromLatin1(kApplication) << QString::fromLatin1(kReason);
    pending_ = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending_, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        pending_ = nullptr;
        const QDBusPendingReply<uint> reply = *done;
        // An invalid reply becomes nullopt, which answered records as a refusal.
        answered(reply.isValid() ? std::optional<uint>(reply.value()) : std::nullopt);
    });
}

void ScreenSaverInhibitor::answered(std::optional<uint> cookie) {
    cookie_ = cookie;
    refused_ = !cookie;
    follow();  // what changed while it was asked: a pause releases it at once
}

void ScreenSaverInhibitor::release() {
    QDBusMessage call = screenSaverCall("UnInhibit");
    call << *cookie_;
    cookie_.reset();
    bus_.send(call);  // no answer awaited
}

}  // namespace tracktide
