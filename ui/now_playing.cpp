/*
 * Derives what plays now from the player, the sequencer, the tag cache and the position model, and
 * turns their many signals into one `changed` that fires only on a real difference. Each source
 * signal runs update, which takes a Snapshot of the derived values and compares it with last_.
 * lookForCover asks the tag cache for a cover once per loaded path, and the cache's coverFound
 * signal then runs update to take it in.
 */
#include "ui/now_playing.h"

#include "core/tag_cache.h"
#include "playback/player.h"
#include "playback/position_model.h"
#include "playback/sequencer.h"

namespace tracktide {

NowPlaying::NowPlaying(const Player& player, const Sequencer& sequencer, TagCache& tags,
                       const PositionModel& positions, QString coverFolder, QObject* parent)
    : QObject(parent),
      player_(player),
      sequencer_(sequencer),
      tags_(tags),
      positions_(positions),
      coverFolder_(std::move(coverFolder)) {
    // Slots run in connection order, so the cover request goes out before update compares the
    // snapshot.
    connect(&player_, &Player::playStateChanged, this, &NowPlaying::lookForCover);
    connect(&player_, &Player::playStateChanged, this, &NowPlaying::update);
    connect(&player_, &Player::durationChanged, this, &NowPlaying::update);
    // The next entry's sound started without the media stopping.
    connect(&sequencer_, &Sequencer::entryContinued, this, &NowPlaying::lookForCover);
    connect(&sequencer_, &Sequencer::entryContinued, this, [this] {
        // When the continued entry leaves the snapshot unchanged, for example the same media in
        // the same row, update returns false and startedAgain tells of the restart instead.
        if (!update()) emit startedAgain();
    });
    connect(&positions_, &PositionModel::rateChanged, this, &NowPlaying::update);
    // Tags and covers arrive after playback started.
    connect(&tags_, &TagCache::tagsArrived, this, &NowPlaying::update);
    connect(&tags_, &TagCache::coverFound, this, &NowPlaying::update);
    // The first snapshot is taken here, so the first signal compares against real values rather
    // than the defaults.
    last_ = take();
}

NowPlaying::Status NowPlaying::status() const {
    switch (player_.playState()) {
    case Player::Playing:
        return Status::Playing;
    case Player::Paused:
        return Status::Paused;
    default:
        return Status::Stopped;
    }
}

const std::string& NowPlaying::path() const { return sequencer_.loadedPath(); }

int NowPlaying::index() const { return path().empty() ? -1 : sequencer_.loadedIndex(); }

QString NowPlaying::title() const {
    if (path().empty()) return {};
    const MediaTags* tags = tags_.tags(path());
    if (tags && !tags->title.isEmpty()) return tags->title;
    // The title falls back to the text after the last '/': "/music/a.ogg" gives "a.ogg". With no
    // slash, rfind gives npos, plus one wraps to 0, and the whole path is used.
    return QString::fromLocal8Bit(path().substr(path().rfind('/') + 1));
}

QString NowPlaying::artist() const {
    const MediaTags* tags = path().empty() ? nullptr : tags_.tags(path());
    return tags ? tags->artist : QString();
}

QString NowPlaying::album() const {
    const MediaTags* tags = path().empty() ? nullptr : tags_.tags(path());
    return tags ? tags->album : QString();
}

int NowPlaying::trackNumber() const {
    const MediaTags* tags = path().empty() ? nullptr : tags_.tags(path());
    return tags ? tags->trackNumber : 0;
}

std::optional<QString> NowPlaying::failure() const {
    // A failure exists only while stopped because of an error; the error text may be empty, giving
    // an empty but present string.
    if (path().empty() || player_.playState() != Player::Stopped || player_.stopReason() != StopReason::Error)
        return std::nullopt;
    return QString::fromStdString(player_.errorText());
}

std::optional<double> NowPlaying::length() const {
    if (path().empty()) return std::nullopt;
    return player_.duration();
}

QString NowPlaying::coverFile() const { return path().empty() ? QString() : tags_.coverFile(path()); }

double NowPlaying::rate() const { return positions_.rate(); }

std::optional<double> NowPlaying::position() const { return player_.position(); }

std::optional<int> NowPlaying::volume() const { return player_.volume(); }

NowPlaying::Snapshot NowPlaying::take() const {
    // Position and volume are left out of the snapshot, so their constant movement never fires
    // `changed`.
    return {status(), path(), index(), failure(), title(), artist(), album(), trackNumber(), length(), coverFile(), rate()};
}

bool NowPlaying::update() {
    Snapshot now = take();
    if (now == last_) return false;
    last_ = std::move(now);
    emit changed();
    return true;
}

void NowPlaying::lookForCover() {
    // Asked once for each media loaded.
    if (path().empty() || path() == coverAskedFor_) return;
    coverAskedFor_ = path();
    tags_.requestCover(path(), coverFolder_);
}

}  // namespace tracktide
