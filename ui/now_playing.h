#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <string>

namespace tracktide {

class Player;
class PositionModel;
class Sequencer;
class TagCache;

// What plays now, worked out from the player, the sequencer and the tag
// cache: the play status, the media loaded in the player (which a click
// without Click to play leaves alone), whether it failed, its tags, length
// and cover, and the rate. The playlist view and the desktop's media
// interface read it. `changed` fires only when one of these really changed; the position
// changes all the time and is read when wanted.
class NowPlaying : public QObject {
    Q_OBJECT

public:
    enum class Status { Stopped, Paused, Playing };

    // A cover found for the loaded media is written into `coverFolder`.
    NowPlaying(const Player& player, const Sequencer& sequencer, TagCache& tags, const PositionModel& positions,
               QString coverFolder, QObject* parent = nullptr);

    Status status() const;
    // The media loaded in the player and its playlist row; empty and -1
    // while none was loaded.
    const std::string& path() const;
    int index() const;
    // The title tag, or the file name where there is none; empty with no media.
    QString title() const;
    QString artist() const;
    QString album() const;
    int trackNumber() const;  // 0: none
    // Why the loaded media could not be played (the player's words, maybe
    // none); nothing while it did not fail.
    std::optional<QString> failure() const;
    // The loaded media's length in seconds, when it has one.
    std::optional<double> length() const;
    // The cover picture's file, once found.
    QString coverFile() const;
    double rate() const;
    std::optional<double> position() const;
    // Hundredths of a decibel, when the player can tell.
    std::optional<int> volume() const;

signals:
    void changed();
    // The same media started again from its start without stopping (a
    // one-entry playlist's gapless advance): nothing else tells a jump back.
    void startedAgain();

private:
    struct Snapshot {
        Status status = Status::Stopped;
        std::string path;
        int index = -1;
        std::optional<QString> failure;
        QString title, artist, album;
        int trackNumber = 0;
        std::optional<double> length;
        QString cover;
        double rate = 1.0;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot take() const;
    bool update();  // whether anything changed
    void lookForCover();

    const Player& player_;
    const Sequencer& sequencer_;
    TagCache& tags_;
    const PositionModel& positions_;
    QString coverFolder_;
    std::string coverAskedFor_;
    Snapshot last_;
};

}  // namespace tracktide
