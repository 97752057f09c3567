/*
 * A tool window where typed words pick a playlist entry to play. Its filter is built once from the
 * playlist's names and the tags already read; each text change calls narrow, which asks the filter
 * for matching row numbers, searching only the current results when the new words extend the old
 * ones. JumpList shows each row by its playlist name. The list never takes focus: an event filter
 * on the field moves the current line, plays it on Enter through the play callback, or closes on
 * Escape.
 */
#include "ui/jump_window.h"

#include "core/playlist.h"
#include "core/tag_cache.h"
#include "ui/follow_language.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace tracktide {

// The rows that match, shown by their names: a reset a keystroke, whatever
// their number, since the view asks only for the lines it shows.
class JumpList : public QAbstractListModel {
public:
    explicit JumpList(const Playlist& playlist, QObject* parent) : QAbstractListModel(parent), playlist_(playlist) {}
    // A reset rather than row inserts and removals, so the view drops its current line; narrow
    // sets it again afterwards.
    void setRows(std::vector<int> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<int>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        // rows_ holds playlist row numbers, not positions in this list.
        const std::string_view name = playlist_.name(rows_[static_cast<size_t>(index.row())]);
        return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
    }

private:
    const Playlist& playlist_;
    std::vector<int> rows_;
};

JumpWindow::JumpWindow(const Playlist& playlist, const TagCache& tags, PlayEntry play, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      playlist_(playlist),
      play_(std::move(play)),
      model_(new JumpList(playlist, this)),
      field_(new QLineEdit(this)),
      list_(new QListView(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("jumpWindow");
    field_->setObjectName("jumpField");
    list_->setObjectName("jumpList");
    followLanguage(this, [this] {
        setWindowTitle(tr("Jump to Entry"));
        field_->setAccessibleName(tr("Words to find"));
        list_->setAccessibleName(tr("Matching entries"));
    });
    list_->setUniformItemSizes(true);
    list_->setModel(model_);
    list_->setFocusPolicy(Qt::NoFocus);  // the keys stay in the field
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field_);
    layout->addWidget(list_);
    resize(360, 300);

    // Only what is in memory: the names and the tags read so far.
    filter_.rebuild(playlist_, [&tags](const std::string& path) { return tags.tags(path); });
    // Fills the list for an empty field before textChanged is connected.
    narrow({});
    connect(field_, &QLineEdit::textChanged, this, &JumpWindow::narrow);
    connect(list_, &QListView::activated, this, &JumpWindow::playChosen);
    field_->installEventFilter(this);
    field_->setFocus();
}

const std::vector<int>& JumpWindow::rows() const { return model_->rows(); }

void JumpWindow::narrow(const QString& typed) {
    const QStringList words = matchingWords(typed);
    // Every earlier word still typed, as a word or the start of one: only
    // the entries listed can match.
    bool narrows = !lastWords_.isEmpty() && words.size() >= lastWords_.size();
    for (qsizetype i = 0; narrows && i < lastWords_.size(); ++i) narrows = words[i].contains(lastWords_[i]);
    model_->setRows(narrows ? filter_.matching(words, model_->rows()) : filter_.matching(words));
    lastWords_ = words;
    // The first match becomes current so Enter plays it with no arrow pressed.
    if (model_->rowCount() > 0) list_->setCurrentIndex(model_->index(0));
}

void JumpWindow::playChosen() {
    const QModelIndex chosen = list_->currentIndex();
    if (!chosen.isValid()) return;
    // The playlist row is read before close, which with WA_DeleteOnClose schedules the window's
    // deletion.
    const int row = model_->rows()[static_cast<size_t>(chosen.row())];
    close();
    play_(row);
}

bool JumpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int count = model_->rowCount();
        const int at = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
        switch (key) {
        // With no current line, at is -1, so Down and Up both land on the first line; both stop at
        // the ends, and arrows are consumed even on an empty list.
        case Qt::Key_Down:
            if (count > 0) list_->setCurrentIndex(model_->index(std::min(at + 1, count - 1)));
            return true;
        case Qt::Key_Up:
            if (count > 0) list_->setCurrentIndex(model_->index(std::max(at - 1, 0)));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            playChosen();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tracktide
