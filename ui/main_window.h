#pragma once

#include <QMainWindow>

#include <string>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace tracktide {

class CommandRunner;
class FullScreenView;
class MediaOpener;
class PlaybackModes;
class Player;
class PlaylistPanel;
class PositionModel;
class VideoWidget;

// The main window: the player's picture on the left, the transport buttons
// and the four adjustment rows on the right, the check boxes along the
// bottom and the playlist panel below them, shown with "Show Playlist". It
// holds its layout and its events; what its controls do comes from the
// parts it is linked to.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Client area heights below the menu bar, without and with the playlist.
    static constexpr int kCompactHeight = 278;
    static constexpr int kPlaylistHeight = 393;
    static constexpr int kClientWidth = 636;

    // Shows `player`'s picture; takes `playlistPanel` into its client area.
    MainWindow(Player& player, PlaylistPanel* playlistPanel, QWidget* parent = nullptr);

    // What the window's controls and events reach.
    struct Links {
        CommandRunner& commands;      // menus, buttons and keys
        PlaybackModes& modes;         // the AutoPlay and Click to play boxes
        PositionModel& positions;     // the right-hand rows and Loop; a close waits for it
        MediaOpener& opener;          // files and folders dropped on the window
    };
    void link(const Links& links);

    // "Tracktide - " and the playlist's file name.
    void showPlaylistName(const std::string& name);
    // The cover shown while no frame is (a null image: black).
    void showCover(const QImage& cover);
    // Full screen, once linked.
    FullScreenView* fullScreenView() const { return fullScreen_; }

signals:
    // Once, just after the window was first shown.
    void firstShown();
    // The window closes (a close that had to wait for the position logic
    // fires it when it really closes).
    void closing();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void setFocusOrder();
    void refreshGlyphs();
    void bindModes(PlaybackModes& modes);
    void applyLayout();

    Player& player_;
    PositionModel* positions_ = nullptr;
    MediaOpener* opener_ = nullptr;
    bool shownBefore_ = false;
    bool closeWaiting_ = false;

    QWidget* client_ = nullptr;
    VideoWidget* videoArea_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QToolButton* stopButton_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QScrollBar* progressBar_ = nullptr;
    QScrollBar* selectStartBar_ = nullptr;
    QScrollBar* selectEndBar_ = nullptr;
    QScrollBar* speedBar_ = nullptr;
    QLineEdit* progressField_ = nullptr;
    QLineEdit* selectStartField_ = nullptr;
    QLineEdit* selectEndField_ = nullptr;
    QLineEdit* speedField_ = nullptr;
    QToolButton* aboutButton_ = nullptr;
    QToolButton* exitButton_ = nullptr;
    QCheckBox* loopBox_ = nullptr;
    QCheckBox* autoPlayBox_ = nullptr;
    QCheckBox* showPlaylistBox_ = nullptr;
    QCheckBox* clickToPlayBox_ = nullptr;
    PlaylistPanel* playlistPanel_ = nullptr;  // shown with "Show Playlist"
    FullScreenView* fullScreen_ = nullptr;
};

}  // namespace tracktide
