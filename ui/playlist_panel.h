#pragma once

#include <QFrame>
#include <QList>

class QListView;
class QPushButton;
class QToolButton;

namespace tracktide {

class CommandRunner;
class NowPlaying;
class Playlist;
class PlaylistPresentation;
class TagCache;

// The playlist panel below the main window's controls: the list view with
// its Remove and move buttons and the playlist tools (New, Load, Save, Add
// Files). The highlighted line lives in the playlist; the view follows it
// both ways, and an edit of the rows never moves it by itself. Enter plays
// the highlighted entry and Delete removes it.
class PlaylistPanel : public QFrame {
    Q_OBJECT

public:
    // The entry that plays is marked as `nowPlaying` tells.
    PlaylistPanel(Playlist& playlist, TagCache& tags, const NowPlaying& nowPlaying, QWidget* parent = nullptr);
    ~PlaylistPanel() override;

    // The tool buttons and Enter run their commands through `commands`;
    // Show Titles is followed from there.
    void connectCommands(CommandRunner& commands);

    QListView* view() const { return view_; }
    PlaylistPresentation& presentation() { return *presentation_; }
    // The panel's controls in the order Tab visits them.
    QList<QWidget*> focusOrder() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void guardEdits();
    void endEdit();
    void showSelection(int row);
    void playHighlighted();

    Playlist& playlist_;
    PlaylistPresentation* presentation_ = nullptr;
    CommandRunner* commands_ = nullptr;
    QListView* view_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* moveUpButton_ = nullptr;
    QPushButton* moveDownButton_ = nullptr;
    QToolButton* newButton_ = nullptr;
    QToolButton* loadButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QToolButton* addFilesButton_ = nullptr;
    bool syncingSelection_ = false;
    int editing_ = 0;  // > 0 while the playlist's rows change
};

}  // namespace tracktide
