/*
 * Wraps the playlist in an identity proxy that changes only how the view shows each row, and feeds
 * the tag cache. Insertions, removals and resets of the playlist's rows become want and unwant
 * calls on the cache. After inserts, resets, now-playing changes, scrolls and setView, a 30 ms
 * single-shot timer collects the playing entry and the visible rows and hands them to the cache's
 * prioritize. Arriving tags, now-playing changes and Show Titles all end in refresh, which marks
 * every row's shown roles changed so the view asks data again. failed_ remembers by path why an
 * entry could not be played, until that path plays.
 */
#include "playlist_presentation.h"

#include "core/playlist.h"
#include "core/tag_cache.h"
#include "ui/icons.h"
#include "ui/now_playing.h"

#include <QApplication>
#include <QFont>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cmath>

namespace tracktide {

namespace {

// Rounds to whole seconds and shows minutes with two-digit seconds: 125.6 becomes 126, shown as
// "2:06". Minutes are not split into hours, so 3725 seconds shows as "62:05".
QString lengthText(double seconds) {
    const long total = std::lround(seconds);
    return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

// Draws each row one line high: the height of a bold line with the play
// mark, so that neither the mark, the bold font of the entry that plays nor
// a tag holding a line break makes one row taller than the others.
class OneLineRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Keeps the base width and replaces only the height, so all rows are equally tall.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(rowHeight(option));
        return size;
    }

    // Line breaks in the text are drawn as spaces, so a multi-line tag stays on one line within
    // the fixed row height.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem one = option;
        initStyleOption(&one, index);
        one.text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &one, painter, widget);
    }

private:
    // Measures the sample "Ag" in bold with both text and icon through the view's style, so the
    // height fits the tallest row any entry can have.
    static int rowHeight(const QStyleOptionViewItem& option) {
        QStyleOptionViewItem tallest = option;
        tallest.font.setBold(true);
        tallest.fontMetrics = QFontMetrics(tallest.font);
        tallest.text = QStringLiteral("Ag");
        tallest.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        tallest.decorationSize = option.decorationSize;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &tallest, QSize(), widget).height();
    }
};

}  // namespace

PlaylistPresentation::PlaylistPresentation(Playlist& playlist, TagCache& tags, const NowPlaying& nowPlaying,
                                           QObject* parent)
    : QIdentityProxyModel(parent), playlist_(playlist), tags_(tags), nowPlaying_(nowPlaying) {
    // As an identity proxy, the presentation's rows match the playlist's rows one to one, which is
    // why playlist rows index it directly.
    setSourceModel(&playlist_);
    // The cache reads what the playlist holds: told of every change of rows.
    connect(&playlist_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        tags_.want(paths(first, last));
        prioritizeSoon();
    });
    // Paths are unwanted before the rows go, while fullPath can still read them.
    connect(&playlist_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { tags_.unwant(paths(first, last)); });
    // On a reset, everything is unwanted before it and all rows are wanted again after it.
    connect(&playlist_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { tags_.unwantAll(); });
    connect(&playlist_, &QAbstractItemModel::modelReset, this, [this] {
        if (playlist_.count() > 0) tags_.want(paths(0, playlist_.count() - 1));
        prioritizeSoon();
    });
    connect(&tags_, &TagCache::tagsArrived, this, &PlaylistPresentation::refresh);
    connect(&nowPlaying_, &NowPlaying::changed, this, &PlaylistPresentation::onNowPlayingChanged);
    // Bursts are merged: each prioritizeSoon restarts the 30 ms timer, so a fast scroll asks the
    // cache once, after it pauses.
    priorityTimer_.setSingleShot(true);
    priorityTimer_.setInterval(30);
    connect(&priorityTimer_, &QTimer::timeout, this, &PlaylistPresentation::prioritize);
    // Rows already in the playlist when this is built are wanted here, since no insertion signal
    // will report them.
    if (playlist_.count() > 0) tags_.want(paths(0, playlist_.count() - 1));
}

void PlaylistPresentation::setView(QListView* view) {
    view_ = view;
    playIcon_ = glyphIcon(Glyph::Play, view->palette());
    view->setItemDelegate(new OneLineRows(view));
    view->setUniformItemSizes(true);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { prioritizeSoon(); });
    // Next, Previous and the advance highlight the entry they make current.
    connect(&playlist_, &Playlist::selectionChanged, this, &PlaylistPresentation::scrollToRow);
    prioritizeSoon();
}

// Ignores calls before setView and rows out of range, such as -1 when nothing plays.
void PlaylistPresentation::scrollToRow(int row) {
    if (!view_ || row < 0 || row >= playlist_.count()) return;
    view_->scrollTo(index(row, 0));
}

void PlaylistPresentation::setShowTitles(bool on) {
    if (on == showTitles_) return;
    showTitles_ = on;
    refresh();
}

// Collects the full paths of rows first to last inclusive; an empty range gives an empty vector.
std::vector<std::string> PlaylistPresentation::paths(int first, int last) const {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(std::max(0, last - first + 1)));
    for (int row = first; row <= last; ++row) out.push_back(playlist_.fullPath(row));
    return out;
}

// The now-playing index counts only while the playlist still holds the same path at that row.
// After an edit has moved or removed the entry, no row is marked, and a stopped player marks none.
int PlaylistPresentation::playingRow() const {
    if (nowPlaying_.status() == NowPlaying::Status::Stopped) return -1;
    const int row = nowPlaying_.index();
    return row >= 0 && playlist_.fullPath(row) == nowPlaying_.path() ? row : -1;
}

// A failure reported for the loaded path is recorded with its reason. The record is dropped only
// once that path reaches Playing, not on any other status.
void PlaylistPresentation::onNowPlayingChanged() {
    const std::string& loaded = nowPlaying_.path();
    if (!loaded.empty()) {
        if (const auto why = nowPlaying_.failure())
            failed_[loaded] = *why;
        else if (nowPlaying_.status() == NowPlaying::Status::Playing)
            failed_.erase(loaded);  // it plays now
    }
    // A new entry playing (also one handed over without a gap) comes into sight.
    if (const int playing = playingRow(); playing != markedRow_) {
        markedRow_ = playing;
        scrollToRow(playing);
    }
    // Refreshes even when the row is unchanged, since a failure or the pause state may change how
    // rows look.
    refresh();
    prioritizeSoon();
}

void PlaylistPresentation::refresh() {
    if (playlist_.count() == 0) return;
    emit dataChanged(index(0, 0), index(playlist_.count() - 1, 0),
                     {Qt::DisplayRole, Qt::FontRole, Qt::DecorationRole, Qt::ForegroundRole, Qt::ToolTipRole});
}

// Builds the priority list: the now-playing path first, then the visible rows top to bottom. The
// visible range is found by hit-testing one pixel inside the viewport's top and bottom edges. If
// the bottom point hits no row, up to 50 rows past the top are taken, capped at the last row.
void PlaylistPresentation::prioritize() {
    std::vector<std::string> first;
    if (const int playing = nowPlaying_.index(); playing >= 0) first.push_back(playlist_.fullPath(playing));
    if (view_ && view_->isVisible() && playlist_.count() > 0) {
        const QModelIndex top = view_->indexAt(QPoint(1, 1));
        const QModelIndex bottom = view_->indexAt(QPoint(1, view_->viewport()->height() - 2));
        const int from = top.isValid() ? top.row() : 0;
        const int to = bottom.isValid() ? bottom.row() : std::min(playlist_.count() - 1, from + 50);
        for (int row = from; row <= to; ++row) first.push_back(playlist_.fullPath(row));
    }
    tags_.prioritize(first);
}

// The path comes first, decoded as local 8-bit. Then comes one line for each non-empty tag, the
// length when it is known, and the failure reason, or "unknown reason" when the reason is empty.
QString PlaylistPresentation::toolTip(int row) const {
    const std::string& path = playlist_.fullPath(row);
    QStringList lines{QString::fromLocal8Bit(path)};
    if (const MediaTags* tags = tags_.tags(path)) {
        if (!tags->title.isEmpty()) lines << tr("Title: %1").arg(tags->title);
        if (!tags->artist.isEmpty()) lines << tr("Artist: %1").arg(tags->artist);
        if (!tags->album.isEmpty()) lines << tr("Album: %1").arg(tags->album);
        if (tags->seconds) lines << tr("Length: %1").arg(lengthText(*tags->seconds));
    }
    if (const auto failed = failed_.find(path); failed != failed_.end())
        lines << tr("Could not be played: %1").arg(failed->second.isEmpty() ? tr("unknown reason") : failed->second);
    return lines.join('\n');
}

// Only the roles refresh names are altered. Every other role, and each of these when its case does
// not apply, falls through to the playlist's own data. With Show Titles on, both artist and title
// are needed; otherwise the playlist's name is shown.
QVariant PlaylistPresentation::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        if (showTitles_) {
            const MediaTags* tags = tags_.tags(playlist_.fullPath(row));
            if (tags && !tags->artist.isEmpty() && !tags->title.isEmpty()) return tags->artist + " - " + tags->title;
        }
        break;
    case Qt::FontRole:
        if (row == playingRow()) {
            // Bold starts from the view's font so it matches the other rows, or from the default
            // font without a view.
            QFont bold = view_ ? view_->font() : QFont();
            bold.setBold(true);
            return bold;
        }
        break;
    case Qt::DecorationRole:
        if (row == playingRow()) return playIcon_;
        break;
    case Qt::ForegroundRole:
        // Greyed with the view palette's disabled text colour, or plain gray without a view.
        if (failed_.count(playlist_.fullPath(row)))
            return view_ ? view_->palette().color(QPalette::Disabled, QPalette::Text) : QColor(Qt::gray);
        break;
    case Qt::ToolTipRole:
        return toolTip(row);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

}  // namespace tracktide
