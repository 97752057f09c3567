#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

class QDBusPendingCallWatcher;
class QWidget;

namespace tracktide {

class NowPlaying;
class Player;
class TagCache;

// Tells the desktop which entry starts playing while the main window is not
// the active one: one notification through org.freedesktop.Notifications
// with the title (or file name), the artist and album and the cover, each
// new one replacing the one before instead of stacking. Every call is
// asynchronous, one at a time: without a notification service, or with one
// that never answers, nothing fails and nothing waits.
class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    // How long a notification waits for the tags and cover of its entry
    // before it goes out with what is known.
    static constexpr int kGraceMilliseconds = 500;

    DesktopNotifier(const Player& player, const NowPlaying& nowPlaying, const TagCache& tags,
                    const QWidget& mainWindow, QDBusConnection bus = QDBusConnection::sessionBus(),
                    QObject* parent = nullptr);

    // The media loaded now starts without a notification: the entry that
    // plays as the program starts is no news, whichever window is active.
    void passOverLoadedMedia();

    // Options > Notifications; on at first.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

private:
    struct Notice {
        QString summary;
        QString body;  // markup: the tags in it are escaped
        QString cover;
    };

    void followPlayState(int oldState, int newState);
    void sendWhenReady();
    void sendNow();
    void send(const Notice& notice);
    void answered(QDBusPendingCallWatcher* call);

    const Player& player_;
    const NowPlaying& nowPlaying_;
    const TagCache& tags_;
    const QWidget& mainWindow_;
    QDBusConnection bus_;
    bool enabled_ = true;
    std::string started_;  // the entry whose start was last seen
    int startedIndex_ = -1;
    bool due_ = false;     // its notification waits for tags and cover
    QTimer grace_;
    QDBusPendingCallWatcher* inFlight_ = nullptr;
    std::optional<Notice> queued_;  // the latest, sent once the call in flight is answered
    uint lastId_ = 0;               // what the service called the last notification
};

}  // namespace tracktide
