#pragma once

#include <QColor>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QPointer>
#include <QTimer>

#include <string>
#include <unordered_map>
#include <vector>

class QListView;

namespace tracktide {

class NowPlaying;
class Playlist;
class TagCache;

// The playlist as the list view shows it: the names column as it is, or
// "Artist - Title" with Show Titles where both tags exist; the entry that
// plays in bold with a play icon; an entry the player failed to play greyed,
// with the reason in its tooltip; each tooltip with the path, title, artist,
// album and length where known. It tells the tag cache which entries the
// playlist holds and which are visible, so those are read first. It keeps the
// current entry in sight: each change of it scrolls the view to its row, and
// every row has one height, whatever its mark, font or text.
class PlaylistPresentation : public QIdentityProxyModel {
    Q_OBJECT

public:
    PlaylistPresentation(Playlist& playlist, TagCache& tags, const NowPlaying& nowPlaying, QObject* parent = nullptr);

    // The view whose visible rows are read first, whose look it follows, and
    // which it scrolls to the current entry.
    void setView(QListView* view);
    bool showTitles() const { return showTitles_; }
    void setShowTitles(bool on);
    // The row that plays (or is paused), or -1.
    int playingRow() const;

    QVariant data(const QModelIndex& index, int role) const override;

private:
    void onNowPlayingChanged();
    void scrollToRow(int row);
    void refresh();
    void prioritizeSoon() { priorityTimer_.start(); }
    void prioritize();
    std::vector<std::string> paths(int first, int last) const;
    QString toolTip(int row) const;

    Playlist& playlist_;
    TagCache& tags_;
    const NowPlaying& nowPlaying_;
    QPointer<QListView> view_;
    QTimer priorityTimer_;
    QIcon playIcon_;
    bool showTitles_ = false;
    int markedRow_ = -1;
    std::unordered_map<std::string, QString> failed_;  // path: why
};

}  // namespace tracktide
