/*
 * Sends one desktop notification for each new start of an entry while the main window is not
 * active. followPlayState marks a start as due and starts the grace timer. sendWhenReady sends
 * early once the tag cache holds the entry's tags and a cover file is known, and the timer's
 * timeout sends with whatever is known by then. send makes an asynchronous Notify call, and
 * answered stores the returned id so the next notification replaces this one. A notice made while
 * a call is in flight is queued, and only the latest queued one goes out after the answer.
 */
#include "ui/desktop_notifier.h"

#include "core/tag_cache.h"
#include "playback/player.h"
#include "ui/now_playing.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

namespace tracktide {

namespace {
constexpr int kCallTimeoutMilliseconds = 5000;
}  // namespace

DesktopNotifier::DesktopNotifier(const Player& player, const NowPlaying& nowPlaying, const TagCache& tags,
                                 const QWidget& mainWindow, QDBusConnection bus, QObject* parent)
    : QObject(parent), player_(player), nowPlaying_(nowPlaying), tags_(tags), mainWindow_(mainWindow), bus_(bus) {
    grace_.setSingleShot(true);
    grace_.setInterval(kGraceMilliseconds);
    connect(&grace_, &QTimer::timeout, this, &DesktopNotifier::sendNow);
    connect(&player_, &Player::playStateChanged, this, &DesktopNotifier::followPlayState);
    // Tags and the cover arrive after the start.
    connect(&nowPlaying_, &NowPlaying::changed, this, &DesktopNotifier::sendWhenReady);
}

void DesktopNotifier::setEnabled(bool on) {
    enabled_ = on;
    // Turning it off also drops a pending start and a queued notice; a call already in flight
    // still gets its answer.
    if (on) return;
    due_ = false;
    grace_.stop();
    queued_.reset();
}

void DesktopNotifier::passOverLoadedMedia() {
    started_ = nowPlaying_.path();
    startedIndex_ = nowPlaying_.index();
}

void DesktopNotifier::followPlayState(int oldState, int newState) {
    // Only a change into Playing from another state counts; every other change is ignored.
    if (newState != Player::Playing || oldState == Player::Playing) return;
    // A resume, or the same entry opened again (Click to play opens the
    // entry it selects, then the command opens it once more), is no new start.
    const std::string& path = nowPlaying_.path();
    const int index = nowPlaying_.index();
    if (path == started_ && index == startedIndex_) return;
    started_ = path;
    startedIndex_ = index;
    // Due only when enabled, with a non-empty path, while another window is active and the bus is
    // connected.
    due_ = enabled_ && !path.empty() && !mainWindow_.isActiveWindow() && bus_.isConnected();
    if (!due_) {
        grace_.stop();
        return;
    }
    grace_.start();
    // Tried at once: when tags and cover are already known, the notice goes out without waiting
    // for the timer.
    sendWhenReady();
}

void DesktopNotifier::sendWhenReady() {
    // A change reported for an entry other than the one that started is ignored.
    if (!due_ || nowPlaying_.path() != started_) return;
    if (tags_.tags(started_) && !nowPlaying_.coverFile().isEmpty()) sendNow();
}

void DesktopNotifier::sendNow() {
    if (!due_) return;
    due_ = false;
    grace_.stop();
    QStringList lines;
    for (const QString& tag : {nowPlaying_.artist(), nowPlaying_.album()})
        if (!tag.isEmpty()) lines << tag.toHtmlEscaped();
    const Notice notice{nowPlaying_.title(), lines.join('\n'), nowPlaying_.coverFile()};
    // A newer notice overwrites one already queued, so after the answer only the newest goes out,
    // carrying the id that answer returned.
    if (inFlight_)
        queued_ = notice;  // its id is not known yet: the next call must reuse it
    else
        send(notice);
}

void DesktopNotifier::send(const Notice& notice) {
    QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tracktide")}};
    if (!notice.cover.isEmpty())
        hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(notice.cover).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService),
                                                       QStringLiteral("/org/freedesktop/Notifications"),
                                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    // Notify's arguments in order: application name, the id to replace (0 the first time, so a new
    // notification), icon, summary, body, no actions, hints, and -1 for the server's default
    // timeout.
    call << QStringLiteral("Tracktide") << lastId_ << QStringLiteral("tracktide") << notice.summary << notice.body
         << QStringList() << hints << -1;
    inFlight_ = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMilliseconds), this);
    connect(inFlight_, &QDBusPendingCallWatcher::finished, this, &DesktopNotifier::answered);
}

void DesktopNotifier::answered(QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<uint> reply = *call;
    // An error (no service, no answer) keeps the last id for the next try.
    if (reply.isValid()) lastId_ = reply.value();
    call->deleteLater();
    inFlight_ = nullptr;
    if (!queued_) return;
    const Notice next = *queued_;
    queued_.reset();
    send(next);
}

}  // namespace tracktide
