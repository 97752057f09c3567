#include "mpris.h"

#include "playback/player.h"
#include "playback/position_controls.h"
#include "playback/sequencer.h"
#include "core/file_url.h"
#include "core/media_types.h"
#include "core/volume_scale.h"
#include "core/tag_cache.h"
#include "ui/main_window.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QStandardPaths>
#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tracktide {

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
constexpr double kMicroseconds = 1e6;

}  // namespace

MprisService::MprisService(MainWindow& window) : window_(window) {
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    Player& player = window_.player();
    connect(&player, &Player::playStateChanged, this, &MprisService::refresh);
    connect(&player, &Player::durationChanged, this, &MprisService::refresh);
    connect(&window_, &MainWindow::commandRan, this, &MprisService::refresh);
    connect(&window_.positions(), &PositionControls::rateChanged, this, &MprisService::refresh);
    connect(&window_, &MainWindow::repeatChanged, this, &MprisService::refresh);
    // Tags and covers arrive after playback started: told when they do.
    connect(&window_.tagCache(), &TagCache::tagsArrived, this, &MprisService::refresh);
    connect(&window_.tagCache(), &TagCache::coverFound, this, &MprisService::refresh);
    connect(&player, &Player::playStateChanged, this, &MprisService::lookForCover);
}

bool MprisService::registerOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    if (!bus.registerObject(kObjectPath, this)) return false;
    if (!bus.registerService(QString::fromLatin1(kServiceName))) {
        bus.unregisterObject(kObjectPath);
        return false;
    }
    refresh();
    return true;
}

QString MprisService::playbackStatus() const {
    switch (window_.player().playState()) {
    case Player::Playing:
        return QStringLiteral("Playing");
    case Player::Paused:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

QString MprisService::loopStatus() const {
    if (window_.loops()) return QStringLiteral("Track");
    return window_.autoPlays() ? QStringLiteral("Playlist") : QStringLiteral("None");
}

QDBusObjectPath MprisService::trackId() const {
    const Sequencer& sequencer = window_.sequencer();
    if (sequencer.loadedPath().empty())
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    return QDBusObjectPath(QStringLiteral("/org/tracktide/Track/%1").arg(sequencer.loadedIndex()));
}

QVariantMap MprisService::metadata() const {
    // What the player holds, which a click without Click to play leaves alone.
    const std::string& path = window_.sequencer().loadedPath();
    QVariantMap data;
    data.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId()));
    if (path.empty()) return data;
    data.insert(QStringLiteral("xesam:url"), fileUrlOf(path));
    const MediaTags* tags = window_.tagCache().tags(path);
    const bool titled = tags && !tags->title.isEmpty();
    data.insert(QStringLiteral("xesam:title"),
                titled ? tags->title : QString::fromLocal8Bit(path.substr(path.rfind('/') + 1)));
    if (tags && !tags->artist.isEmpty()) data.insert(QStringLiteral("xesam:artist"), QStringList{tags->artist});
    if (tags && !tags->album.isEmpty()) data.insert(QStringLiteral("xesam:album"), tags->album);
    if (tags && tags->trackNumber > 0) data.insert(QStringLiteral("xesam:trackNumber"), tags->trackNumber);
    if (const auto microseconds = length()) data.insert(QStringLiteral("mpris:length"), *microseconds);
    if (const QString cover = window_.tagCache().coverFile(path); !cover.isEmpty())
        data.insert(QStringLiteral("mpris:artUrl"), fileUrlOf(QFile::encodeName(cover).toStdString()));
    return data;
}

std::optional<qlonglong> MprisService::length() const {
    const auto duration = window_.player().duration();
    if (!duration || window_.sequencer().loadedPath().empty()) return std::nullopt;
    return qlonglong(std::llround(*duration * kMicroseconds));
}

double MprisService::volume() const {
    const auto level = window_.player().volume();
    return level ? gainOfLevel(*level) : 0.0;
}

void MprisService::setVolume(double linear) {
    // Outside the player's scale (silence, or louder than its loudest) the
    // level is refused, as Volume Up and Down refuse it.
    if (!(linear > 0) || !std::isfinite(linear)) return;
    window_.player().setVolume(levelOfGain(linear));
    refresh();
}

qlonglong MprisService::position() const {
    const auto seconds = window_.player().position();
    return seconds ? qlonglong(std::llround(*seconds * kMicroseconds)) : 0;
}

void MprisService::seekTo(qlonglong microseconds) {
    if (microseconds < 0) microseconds = 0;
    if (!window_.player().setPosition(microseconds / kMicroseconds)) return;
    window_.positions().poke();
    emit seeked(microseconds);
}

void MprisService::lookForCover() {
    const std::string& path = window_.sequencer().loadedPath();
    if (path.empty() || path == coverAskedFor_) return;
    coverAskedFor_ = path;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/tracktide";
    window_.tagCache().requestCover(path, folder);
}

bool MprisService::openUri(const QString& uri) {
    // The path's bytes, percent-decoded: names need not be UTF-8.
    const std::string path = pathOfFileUrl(uri.toStdString());
    if (path.empty()) return false;
    window_.openPaths({path}, "/", true);
    return true;
}

void MprisService::refresh() {
    QVariantMap now;
    now.insert(QStringLiteral("PlaybackStatus"), playbackStatus());
    now.insert(QStringLiteral("LoopStatus"), loopStatus());
    now.insert(QStringLiteral("Metadata"), metadata());
    now.insert(QStringLiteral("Volume"), volume());
    now.insert(QStringLiteral("Rate"), window_.positions().rate());
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (told_.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    told_ = now;
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

MprisRootAdaptor::MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

QStringList MprisRootAdaptor::supportedMimeTypes() const { return mediaMimeTypes() + playlistMimeTypes(); }

void MprisRootAdaptor::Raise() {
    MainWindow& window = service_->window();
    window.showNormal();
    window.raise();
    window.activateWindow();
}

void MprisRootAdaptor::Quit() { service_->window().close(); }

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {
    setAutoRelaySignals(false);
    connect(service_, &MprisService::seeked, this, &MprisPlayerAdaptor::Seeked);
}

double MprisPlayerAdaptor::rate() const { return service_->window().positions().rate(); }

void MprisPlayerAdaptor::setRate(double rate) {
    // Within what MinimumRate and MaximumRate advertise, the Speed row's range.
    if (rate > 0) service_->window().positions().setRatePreset(std::clamp(rate, minimumRate(), maximumRate()));
}

void MprisPlayerAdaptor::setLoopStatus(const QString& status) {
    MainWindow& window = service_->window();
    if (status == QLatin1String("None")) {
        window.setLoops(false);
        window.setAutoPlays(false);
    } else if (status == QLatin1String("Playlist")) {
        window.setLoops(false);
        window.setAutoPlays(true);
    } else if (status == QLatin1String("Track")) {
        window.setLoops(true);
    }
}

void MprisPlayerAdaptor::Next() { service_->window().run(Command::Next); }
void MprisPlayerAdaptor::Previous() { service_->window().run(Command::Previous); }
void MprisPlayerAdaptor::Stop() { service_->window().run(Command::Stop); }

void MprisPlayerAdaptor::Pause() {
    if (service_->window().player().playState() == Player::Playing) service_->window().run(Command::Pause);
}

void MprisPlayerAdaptor::Play() {
    // Resumes paused media; plays the current entry when stopped; nothing while playing.
    switch (service_->window().player().playState()) {
    case Player::Paused:
        service_->window().run(Command::Pause);
        break;
    case Player::Stopped:
        service_->window().run(Command::Play);
        break;
    default:
        break;
    }
}

void MprisPlayerAdaptor::PlayPause() {
    if (service_->window().player().playState() == Player::Stopped)
        service_->window().run(Command::Play);
    else
        service_->window().run(Command::Pause);
}

void MprisPlayerAdaptor::Seek(qlonglong offset) {
    const auto length = service_->length();
    qlonglong target = 0;
    if (qAddOverflow(service_->position(), offset, &target))
        target = offset > 0 ? std::numeric_limits<qlonglong>::max() : std::numeric_limits<qlonglong>::min();
    if (length && target > *length) {
        service_->window().run(Command::Next);
        return;
    }
    service_->seekTo(target);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    if (trackId != service_->trackId()) return;
    const auto length = service_->length();
    if (position < 0 || (length && position > *length)) return;
    service_->seekTo(position);
}

void MprisPlayerAdaptor::OpenUri(const QString& uri) {
    if (service_->openUri(uri)) return;
    if (service_->calledFromDBus())
        service_->sendErrorReply(QDBusError::NotSupported, QStringLiteral("Only file:// URIs can be opened: ") + uri);
}

}  // namespace tracktide
