#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

namespace tracktide {

class NowPlaying;
class Player;

// The cover in the picture: while media without video plays (or pauses),
// the picture area shows its cover, the one the now-playing model found
// (embedded, else cover.jpg or folder.jpg beside it); else nothing, and the
// area stays black. The picture file is read on a worker, never on the
// event loop, and only the cover still wanted is shown.
class AudioCover : public QObject {
    Q_OBJECT

public:
    // `show` gets the cover to show, or a null image for none.
    AudioCover(const Player& player, const NowPlaying& nowPlaying, std::function<void(const QImage&)> show,
                 QObject* parent = nullptr);

private:
    void follow();

    const Player& player_;
    const NowPlaying& nowPlaying_;
    std::function<void(const QImage&)> show_;
    QString wanted_;  // the cover file that should show; empty: none
};

}  // namespace tracktide
