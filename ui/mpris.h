#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <optional>

namespace tracktide {

class CommandRunner;
class NowPlaying;
class PlaybackModes;

// The desktop's media interface (MPRIS 2): media keys and the desktop's
// player controls reach Tracktide's own commands through it. It reads what
// plays from the now-playing model and the Loop and AutoPlay settings from
// the play modes, and gives every command through the command runner.
class MprisService : public QObject, public QDBusContext {
    Q_OBJECT

public:
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.tracktide";

    MprisService(CommandRunner& commands, const NowPlaying& nowPlaying, PlaybackModes& modes,
                 QObject* parent = nullptr);
    // Owns the service name on the session bus; false without a bus, or
    // when another Tracktide holds the name. The program runs on either way.
    bool registerOnSessionBus();

    CommandRunner& commands() { return commands_; }
    const NowPlaying& nowPlaying() const { return nowPlaying_; }
    PlaybackModes& modes() { return modes_; }

    // What the Player interface shows.
    QString playbackStatus() const;
    // "Track" while Loop is checked, else "Playlist" while AutoPlay is, else "None".
    QString loopStatus() const;
    QVariantMap metadata() const;
    // The loaded media's length, when it has one.
    std::optional<qlonglong> length() const;
    QDBusObjectPath trackId() const;
    double volume() const;
    void setVolume(double linear);
    qlonglong position() const;
    // Seeks within the current media; tells Seeked when it did.
    void seekTo(qlonglong microseconds);
    double rate() const;
    bool shuffle() const;
    void setShuffle(bool on);
    bool fullScreen() const;
    void setFullScreen(bool on);

    // Opens a file:// URI as an argument naming its file would be opened;
    // false for any other URI.
    bool openUri(const QString& uri);

    // Tells the desktop which properties changed since it was last told.
    void refresh();

signals:
    void seeked(qlonglong position);

private:
    CommandRunner& commands_;
    const NowPlaying& nowPlaying_;
    PlaybackModes& modes_;
    QVariantMap told_;
    QVariantMap toldRoot_;  // the root interface's
};

class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
    Q_PROPERTY(bool CanSetFullscreen READ canSetFullscreen)
    Q_PROPERTY(bool Fullscreen READ fullscreen WRITE setFullscreen)

public:
    explicit MprisRootAdaptor(MprisService* service);
    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Tracktide"); }
    QString desktopEntry() const { return QStringLiteral("tracktide"); }
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    // The types the program plays and the playlists it opens.
    QStringList supportedMimeTypes() const;
    bool canSetFullscreen() const { return true; }
    bool fullscreen() const { return service_->fullScreen(); }
    void setFullscreen(bool on) { service_->setFullScreen(on); }

public slots:
    void Raise();
    void Quit();

private:
    MprisService* service_;
};

class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(bool CanGoNext READ canControl)
    Q_PROPERTY(bool CanGoPrevious READ canControl)
    Q_PROPERTY(bool CanPlay READ canControl)
    Q_PROPERTY(bool CanPause READ canControl)
    Q_PROPERTY(bool CanSeek READ canControl)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayerAdaptor(MprisService* service);
    QString playbackStatus() const { return service_->playbackStatus(); }
    QString loopStatus() const { return service_->loopStatus(); }
    void setLoopStatus(const QString& status);
    double rate() const;
    void setRate(double rate);
    bool shuffle() const { return service_->shuffle(); }
    void setShuffle(bool on) { service_->setShuffle(on); }
    QVariantMap metadata() const { return service_->metadata(); }
    double volume() const { return service_->volume(); }
    void setVolume(double linear) { service_->setVolume(linear); }
    qlonglong position() const { return service_->position(); }
    double minimumRate() const { return 0.01; }
    double maximumRate() const { return 2.0; }
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString& uri);

signals:
    void Seeked(qlonglong position);

private:
    MprisService* service_;
};

}  // namespace tracktide
