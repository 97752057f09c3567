#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusPendingCallWatcher;

namespace tracktide {

class Player;

// Keeps the screen awake while a picture plays: while the player plays
// media holding video (not paused, not stopped, not sound alone) it holds
// an inhibition of the desktop's screen saver (org.freedesktop.ScreenSaver
// on the session bus), and it releases it on pause, stop, the end, media
// without a picture and when it goes. Every call is sent without waiting
// for the bus; without the service nothing happens.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
    static constexpr const char* kApplication = "Tracktide";
    static constexpr const char* kReason = "Playing a video";

    ScreenSaverInhibitor(const Player& player, QDBusConnection bus, QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // Whether an inhibition is held now.
    bool holding() const { return cookie_.has_value(); }

private:
    void follow();
    void inhibit();
    void release();
    void answered(std::optional<uint> cookie);

    const Player& player_;
    QDBusConnection bus_;
    QDBusPendingCallWatcher* pending_ = nullptr;  // an Inhibit waiting for its answer
    bool refused_ = false;  // the last Inhibit failed: not asked again until the state changes
    std::optional<uint> cookie_;
};

}  // namespace tracktide
