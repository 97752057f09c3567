#pragma once

#include "core/playlist.h"
#include "core/playlist_file.h"
#include "lifecycle/session.h"
#include "lifecycle/settings.h"
#include "ui/commands.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QAbstractButton;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace tracktide {

class AddFilesWindow;
class LoadWindow;
class MediaOpener;
class PlaylistPresentation;
class TagCache;
class Player;
class PositionModel;
class SaveWindow;
class Sequencer;
class VideoWidget;
class WelcomeWindow;

// The main window: the player on the left, the transport buttons and
// the four adjustment rows on the right, the check boxes along the bottom
// and the playlist panel below them, shown with "Show Playlist". It owns the
// playlist, the remembered playlist location and the player.
class MainWindow : public QMainWindow, private SessionWindows {
    Q_OBJECT

public:
    // Client area heights below the menu bar, without and with the playlist.
    static constexpr int kCompactHeight = 278;
    static constexpr int kPlaylistHeight = 393;
    static constexpr int kClientWidth = 636;

    MainWindow(std::unique_ptr<Player> player, StateFiles stateFiles, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Before the first show: restores the last playlist, then opens what the
    // command line names. One Tracktide playlist alone is loaded as "Load
    // Playlist" loads it (its entry 0 plays at the first show); media files,
    // folders and other players' playlists are appended, and the first of
    // them plays.
    void startUp(const std::vector<std::string>& arguments = {});
    void startUp(const std::string& argument) {
        startUp(argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument});
    }

    // Appends what `paths` name (relative ones against `baseFolder`), read on
    // a worker; `play` plays the first appended entry. Nothing is remembered.
    void openPaths(std::vector<std::string> paths, std::string baseFolder, bool play);
    MediaOpener& opener() { return *opener_; }
    TagCache& tagCache() { return *tagCache_; }
    PlaylistPresentation& presentation() { return *presentation_; }

    Playlist& playlist() { return playlist_; }
    Player& player() { return *player_; }
    Sequencer& sequencer() { return *sequencer_; }
    PositionModel& positions() { return *positions_; }
    PlaylistLocation& location() { return location_; }

    // Runs a command exactly as its menu item or button does.
    void run(Command command);
    QAction* action(Command command) const { return actions_.at(command); }

    // The Loop and AutoPlay check boxes, as the desktop's media interface
    // reads and sets them.
    bool loops() const;
    void setLoops(bool on);
    bool autoPlays() const;
    void setAutoPlays(bool on);

    // "Tracktide - " and the playlist's file name.
    void showPlaylistName(const std::string& name);

    // The secondary windows, created when first referred to.
    AddFilesWindow* addFilesWindow();
    LoadWindow* loadWindow();
    SaveWindow* saveWindow();
    WelcomeWindow* welcomeWindow() const;
    Session& session() { return *session_; }

signals:
    // After each command, for those who show its effects elsewhere.
    void commandRan(Command command);
    // Exit: the program leaves at once, with nothing written and the player
    // not closed. The application connects this to its own end.
    void exitRequested();
    // Loop or AutoPlay was checked or unchecked.
    void repeatChanged();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What start-up and closing ask of the windows.
    void openLoadWindowHidden() override;
    bool pointLoadWindowAt(const std::string& folder) override;
    bool chooseLoadFile(const std::string& name) override;
    bool loadChosenPlaylist() override;
    void prepareAddFilesWindow() override;
    void showWelcome() override;
    void closeOtherWindows() override;

    void loadPlaylistArgument(const std::string& path);
    void tellWithoutWaiting(const QString& text);
    void showWindow(QWidget* window);
    void placeBeside(QWidget* window) const;

    void buildControls();
    void buildPlaylistPanel();
    void buildMenus();
    void setFocusOrder();
    void refreshGlyphs();
    void connectControls();
    void guardPlaylistEdits();
    void endPlaylistEdit();
    void applyLayout();
    void clearPlaylist();
    void playHighlighted();
    void showAbout();

    Playlist playlist_;
    PlaylistLocation location_;
    std::unique_ptr<Player> player_;
    Sequencer* sequencer_ = nullptr;
    PositionModel* positions_ = nullptr;
    std::unique_ptr<Session> session_;
    MediaOpener* opener_ = nullptr;
    std::unique_ptr<TagCache> tagCache_;
    PlaylistPresentation* presentation_ = nullptr;
    Settings settings_;
    std::map<Command, QAction*> actions_;
    QPointer<AddFilesWindow> addFiles_;
    QPointer<LoadWindow> load_;
    QPointer<SaveWindow> save_;
    QPointer<WelcomeWindow> welcome_;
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
    QFrame* playlistPanel_ = nullptr;  // shown with "Show Playlist"
    QListView* playlistView_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* moveUpButton_ = nullptr;
    QPushButton* moveDownButton_ = nullptr;
    QToolButton* newButton_ = nullptr;
    QToolButton* loadButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QToolButton* addFilesButton_ = nullptr;
    bool syncingSelection_ = false;
    int editingPlaylist_ = 0;  // > 0 while the playlist's rows change
};

}  // namespace tracktide
