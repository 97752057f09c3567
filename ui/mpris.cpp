/*
 * Serves the MPRIS 2 root and Player interfaces on the session bus. MprisService holds references
 * to the command runner, the now-playing model and the play modes. The two adaptors it creates as
 * its children turn its getters, setters and slots into D-Bus properties and methods. The change
 * signals connected in the constructor run refresh, which rebuilds the property values, compares
 * them with the copies last sent in told_ and toldRoot_, and sends a PropertiesChanged signal
 * holding only the differences. Seeks are reported through the service's seeked signal, which the
 * player adaptor forwards as Seeked.
 */
#include "mpris.h"

#include "core/file_url.h"
#include "core/media_types.h"
#include "core/volume_scale.h"
#include "ui/command_runner.h"
#include "ui/now_playing.h"
#include "ui/playback_modes.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tracktide {

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// MPRIS times are in microseconds while the player's are in seconds; every conversion here
// multiplies or divides by this.
constexpr double kMicroseconds = 1e6;

}  // namespace

MprisService::MprisService(CommandRunner& commands, const NowPlaying& nowPlaying, PlaybackModes& modes,
                           QObject* parent)
    : QObject(parent), commands_(commands), nowPlaying_(nowPlaying), modes_(modes) {
    // Both adaptors take the service as parent, and registerObject exports a parent's adaptors by
    // default, so one registration publishes both interfaces.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    connect(&nowPlaying_, &NowPlaying::changed, this, &MprisService::refresh);
    // A restart of the same media changes nothing that NowPlaying compares, so refresh would stay
    // silent; Seeked with the new position is what tells clients that the position jumped back.
    connect(&nowPlaying_, &NowPlaying::startedAgain, this, [this] { emit seeked(position()); });
    connect(&commands_, &CommandRunner::commandRan, this, &MprisService::refresh);
    connect(&commands_, &CommandRunner::volumeChanged, this, &MprisService::refresh);
    connect(&commands_, &CommandRunner::shuffleChanged, this, &MprisService::refresh);
    connect(&commands_, &CommandRunner::fullScreenChanged, this, &MprisService::refresh);
    connect(&modes_, &PlaybackModes::loopsChanged, this, &MprisService::refresh);
    connect(&modes_, &PlaybackModes::autoPlaysChanged, this, &MprisService::refresh);
}

bool MprisService::registerOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // The object goes up before the name is claimed; when the name is refused, the object is taken
    // down again so nothing stays exported without the name.
    if (!bus.registerObject(kObjectPath, this)) return false;
    if (!bus.registerService(QString::fromLatin1(kServiceName))) {
        bus.unregisterObject(kObjectPath);
        return false;
    }
    // After this, told_ and toldRoot_ hold the current values, so later refreshes send only what
    // changes.
    refresh();
    return true;
}

QString MprisService::playbackStatus() const {
    switch (nowPlaying_.status()) {
    case NowPlaying::Status::Playing:
        return QStringLiteral("Playing");
    case NowPlaying::Status::Paused:
        return QStringLiteral("Paused");
    case NowPlaying::Status::Stopped:
        // Stopped breaks out so that the return after the switch also covers any value outside the
        // three.
        break;
    }
    return QStringLiteral("Stopped");
}

QString MprisService::loopStatus() const {
    // Loop wins over AutoPlay: with both on the status is "Track".
    if (modes_.loops()) return QStringLiteral("Track");
    return modes_.autoPlays() ? QStringLiteral("Playlist") : QStringLiteral("None");
}

QDBusObjectPath MprisService::trackId() const {
    // The empty-path case uses the MPRIS NoTrack path, so trackId is always a valid object path.
    if (nowPlaying_.path().empty())
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    // The id follows the playlist row: row 3 gives /org/tracktide/Track/3. SetPosition compares
    // against it, so a request naming another row is ignored.
    return QDBusObjectPath(QStringLiteral("/org/tracktide/Track/%1").arg(nowPlaying_.index()));
}

QVariantMap MprisService::metadata() const {
    // What the player holds, which a click without Click to play leaves alone.
    const std::string& path = nowPlaying_.path();
    QVariantMap data;
    data.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId()));
    // With nothing loaded, Metadata holds only the track id.
    if (path.empty()) return data;
    data.insert(QStringLiteral("xesam:url"), fileUrlOf(path));
    data.insert(QStringLiteral("xesam:title"), nowPlaying_.title());
    // xesam:artist is a list of strings, so the one artist goes in a one-element list; an empty
    // artist is left out.
    if (const QString artist = nowPlaying_.artist(); !artist.isEmpty())
        data.insert(QStringLiteral("xesam:artist"), QStringList{artist});
    if (const QString album = nowPlaying_.album(); !album.isEmpty()) data.insert(QStringLiteral("xesam:album"), album);
    if (const int track = nowPlaying_.trackNumber(); track > 0) data.insert(QStringLiteral("xesam:trackNumber"), track);
    // mpris:length is added only when the length is known.
    if (const auto microseconds = length()) data.insert(QStringLiteral("mpris:length"), *microseconds);
    if (const QString cover = nowPlaying_.coverFile(); !cover.isEmpty())
        data.insert(QStringLiteral("mpris:artUrl"), fileUrlOf(QFile::encodeName(cover).toStdString()));
    return data;
}

std::optional<qlonglong> MprisService::length() const {
    const auto seconds = nowPlaying_.length();
    if (!seconds) return std::nullopt;
    // Rounded to the nearest microsecond: 183.4567891 s gives 183456789.
    return qlonglong(std::llround(*seconds * kMicroseconds));
}

double MprisService::volume() const {
    const auto level = nowPlaying_.volume();
    // The player's level, in hundredths of a decibel, goes through gainOfLevel; without a level
    // Volume reads 0.
    return level ? gainOfLevel(*level) : 0.0;
}

void MprisService::setVolume(double linear) {
    // Outside the player's scale (silence, or louder than its loudest) the
    // level is refused, as Volume Up and Down refuse it.
    if (!(linear > 0) || !std::isfinite(linear)) return;
    commands_.setVolume(levelOfGain(linear));
}

qlonglong MprisService::position() const {
    const auto seconds = nowPlaying_.position();
    // Position reads 0 while the player reports none.
    return seconds ? qlonglong(std::llround(*seconds * kMicroseconds)) : 0;
}

double MprisService::rate() const { return nowPlaying_.rate(); }

void MprisService::seekTo(qlonglong microseconds) {
    // A negative target is clamped to 0, and Seeked carries the clamped value, not the requested
    // one.
    if (microseconds < 0) microseconds = 0;
    // Dividing by the double constant gives fractional seconds: 1500000 becomes 1.5. Seeked is not
    // sent when the runner refuses the seek.
    if (!commands_.seekTo(microseconds / kMicroseconds)) return;
    emit seeked(microseconds);
}

bool MprisService::openUri(const QString& uri) {
    // The path's bytes, percent-decoded: names need not be UTF-8.
    const std::string path = pathOfFileUrl(uri.toStdString());
    // Any URI that is not a file URL gives an empty path and is refused here.
    if (path.empty()) return false;
    commands_.openPaths({path}, "/", true);
    return true;
}

bool MprisService::shuffle() const { return commands_.shuffles(); }

void MprisService::setShuffle(bool on) { commands_.setShuffle(on); }

bool MprisService::fullScreen() const { return commands_.fullScreen(); }

void MprisService::setFullScreen(bool on) { commands_.setFullScreen(on); }

namespace {
// The properties of `now` that differ from `told`, which then holds `now`.
QVariantMap changesSince(QVariantMap& told, const QVariantMap& now) {
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (told.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    // told is replaced whole, so a key missing from `now` is forgotten too.
    told = now;
    return changed;
}

void tellChanged(const QString& interface, const QVariantMap& changed) {
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // PropertiesChanged takes the interface name, the changed values and a list of invalidated
    // names, which stays empty because every changed value is sent.
    signal << interface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
}  // namespace

void MprisService::refresh() {
    // The root interface has only Fullscreen to follow, kept in toldRoot_ apart from the Player
    // values in told_.
    tellChanged(QStringLiteral("org.mpris.MediaPlayer2"),
                changesSince(toldRoot_, {{QStringLiteral("Fullscreen"), fullScreen()}}));
    QVariantMap now;
    now.insert(QStringLiteral("PlaybackStatus"), playbackStatus());
    now.insert(QStringLiteral("LoopStatus"), loopStatus());
    now.insert(QStringLiteral("Metadata"), metadata());
    now.insert(QStringLiteral("Volume"), volume());
    now.insert(QStringLiteral("Rate"), rate());
    now.insert(QStringLiteral("Shuffle"), shuffle());
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (told_.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    told_ = now;
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The Player interface goes through the same compare-and-send steps as the helpers above,
    // against told_.
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

MprisRootAdaptor::MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

QStringList MprisRootAdaptor::supportedMimeTypes() const { return mediaMimeTypes() + playlistMimeTypes(); }

void MprisRootAdaptor::Raise() { service_->commands().raiseWindow(); }

void MprisRootAdaptor::Quit() { service_->commands().closeWindow(); }

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {
    // Automatic relaying is off, so the service's signals do not reach the bus by themselves; only
    // seeked is wired, to Seeked, below.
    setAutoRelaySignals(false);
    connect(service_, &MprisService::seeked, this, &MprisPlayerAdaptor::Seeked);
}

double MprisPlayerAdaptor::rate() const { return service_->rate(); }

// A rate that is not above 0, NaN included, is ignored; others are clamped: 3.0 becomes 2.0 and
// 0.001 becomes 0.01.
void MprisPlayerAdaptor::setRate(double rate) {
    // Within what MinimumRate and MaximumRate advertise, the Speed row's range.
    if (rate > 0) service_->commands().setRate(std::clamp(rate, minimumRate(), maximumRate()));
}

void MprisPlayerAdaptor::setLoopStatus(const QString& status) {
    PlaybackModes& modes = service_->modes();
    // An unknown status string changes nothing.
    if (status == QLatin1String("None")) {
        modes.setLoops(false);
        modes.setAutoPlays(false);
    } else if (status == QLatin1String("Playlist")) {
        modes.setLoops(false);
        modes.setAutoPlays(true);
    } else if (status == QLatin1String("Track")) {
        // "Track" turns on Loop only and leaves AutoPlay as it was, which loopStatus hides while
        // Loop is on.
        modes.setLoops(true);
    }
}

void MprisPlayerAdaptor::Next() { service_->commands().run(Command::Next); }
void MprisPlayerAdaptor::Previous() { service_->commands().run(Command::Previous); }
void MprisPlayerAdaptor::Stop() { service_->commands().run(Command::Stop); }

void MprisPlayerAdaptor::Pause() {
    // Command::Pause toggles, as Play uses it to resume, so it runs only while playing; otherwise
    // Pause would resume paused media.
    if (service_->nowPlaying().status() == NowPlaying::Status::Playing) service_->commands().run(Command::Pause);
}

void MprisPlayerAdaptor::Play() {
    // Resumes paused media; plays the current entry when stopped; nothing while playing.
    switch (service_->nowPlaying().status()) {
    case NowPlaying::Status::Paused:
        service_->commands().run(Command::Pause);
        break;
    case NowPlaying::Status::Stopped:
        service_->commands().run(Command::Play);
        break;
    case NowPlaying::Status::Playing:
        break;
    }
}

// Playing and Paused both go to the toggling Pause command; only Stopped needs Play.
void MprisPlayerAdaptor::PlayPause() {
    if (service_->nowPlaying().status() == NowPlaying::Status::Stopped)
        service_->commands().run(Command::Play);
    else
        service_->commands().run(Command::Pause);
}

void MprisPlayerAdaptor::Seek(qlonglong offset) {
    const auto length = service_->length();
    qlonglong target = 0;
    // When position plus offset overflows, the target saturates at the largest or smallest
    // qlonglong, depending on the offset's sign.
    if (qAddOverflow(service_->position(), offset, &target))
        target = offset > 0 ? std::numeric_limits<qlonglong>::max() : std::numeric_limits<qlonglong>::min();
    // A target past the known end moves on to the next entry instead of seeking; without a known
    // length any target goes to seekTo, which clamps negatives to 0.
    if (length && target > *length) {
        service_->commands().run(Command::Next);
        return;
    }
    service_->seekTo(target);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    // A stale track id, or a position outside 0 to the length, is ignored without an error.
    if (trackId != service_->trackId()) return;
    const auto length = service_->length();
    if (position < 0 || (length && position > *length)) return;
    service_->seekTo(position);
}

void MprisPlayerAdaptor::OpenUri(const QString& uri) {
    if (service_->openUri(uri)) return;
    // The NotSupported error reply is sent only for a call that came over the bus.
    if (service_->calledFromDBus())
        service_->sendErrorReply(QDBusError::NotSupported, QStringLiteral("Only file:// URIs can be opened: ") + uri);
}

}  // namespace tracktide
