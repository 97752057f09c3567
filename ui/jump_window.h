#pragma once

#include "core/entry_filter.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QListView;

namespace tracktide {

class Playlist;
class TagCache;
class JumpList;

// "Jump to Entry": a small window with a text field and the entries that
// hold every word typed, in their name or in the tags already read. Each
// keystroke narrows the list from memory alone; Up and Down choose, Enter
// plays the chosen entry and closes the window, Escape closes it.
class JumpWindow : public QWidget {
    Q_OBJECT

public:
    using PlayEntry = std::function<void(int row)>;
    JumpWindow(const Playlist& playlist, const TagCache& tags, PlayEntry play, QWidget* parent);

    QLineEdit* field() const { return field_; }
    QListView* list() const { return list_; }
    // The playlist rows listed, in order.
    const std::vector<int>& rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void narrow(const QString& typed);
    void playChosen();

    const Playlist& playlist_;
    PlayEntry play_;
    EntryFilter filter_;
    JumpList* model_;
    QLineEdit* field_;
    QListView* list_;
    QStringList lastWords_;
};

}  // namespace tracktide
