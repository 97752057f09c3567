#pragma once

#include "core/playlist.h"
#include "core/playlist_file.h"
#include "lifecycle/session.h"
#include "ui/commands.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>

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
class Player;
class PositionControls;
class SaveWindow;
class Sequencer;
class VideoWidget;
class WelcomeWindow;

// The main window (Form1): the player on the left, the transport buttons and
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

    // Before the first show: restores the last playlist, then loads the
    // playlist named on the command line, if any.
    void startUp(const std::string& playlistArgument = {});

    Playlist& playlist() { return playlist_; }
    Player& player() { return *player_; }
    Sequencer& sequencer() { return *sequencer_; }
    PositionControls& positions() { return *positions_; }
    PlaylistLocation& location() { return location_; }  // Text12, Text13

    // Runs a command exactly as its menu item or button does.
    void run(Command command);
    QAction* action(Command command) const { return actions_.at(command); }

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

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What start-up and closing ask of the windows.
    void openLoadWindowHidden() override;
    bool pointLoadWindowAt(const std::string& folder) override;
    bool chooseLoadFile(const std::string& name) override;
    bool fredtemp() override;
    void primeAddFiles() override;
    void showWelcome() override;
    void closeOtherWindows() override;

    void loadPlaylistArgument(const std::string& path);
    void showWindow(QWidget* window);

    void buildControls();
    void buildPlaylistPanel();
    void buildMenus();
    void setFocusOrder();
    void connectControls();
    void applyLayout();
    void clearPlaylist();
    void showAbout();

    Playlist playlist_;
    PlaylistLocation location_;
    std::unique_ptr<Player> player_;
    Sequencer* sequencer_ = nullptr;
    PositionControls* positions_ = nullptr;
    std::unique_ptr<Session> session_;
    std::map<Command, QAction*> actions_;
    QPointer<AddFilesWindow> addFiles_;
    QPointer<LoadWindow> load_;
    QPointer<SaveWindow> save_;
    QPointer<WelcomeWindow> welcome_;
    bool shownBefore_ = false;
    bool closeWaiting_ = false;

    QWidget* client_ = nullptr;
    VideoWidget* mediaPlayer1_ = nullptr;  // the picture
    QToolButton* command6_ = nullptr;      // Play
    QToolButton* command7_ = nullptr;      // Stop
    QToolButton* command9_ = nullptr;      // Previous
    QToolButton* command8_ = nullptr;      // Next
    QScrollBar* hScroll2_ = nullptr;       // Progress
    QScrollBar* hScroll3_ = nullptr;       // Select Start
    QScrollBar* hScroll4_ = nullptr;       // Select End
    QScrollBar* hScroll1_ = nullptr;       // Speed
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QLineEdit* text5_ = nullptr;
    QToolButton* command10_ = nullptr;  // About
    QToolButton* command15_ = nullptr;  // Exit
    QCheckBox* check1_ = nullptr;       // Loop
    QCheckBox* check3_ = nullptr;       // AutoPlay
    QCheckBox* check2_ = nullptr;       // Show Playlist
    QCheckBox* check4_ = nullptr;       // Click to play
    QFrame* alldese_ = nullptr;         // the playlist panel
    QListView* list3_ = nullptr;
    QPushButton* command3_ = nullptr;   // Remove
    QPushButton* command4_ = nullptr;   // Move up
    QPushButton* command5_ = nullptr;   // Move down
    QToolButton* command14_ = nullptr;  // New
    QToolButton* command2_ = nullptr;   // Load
    QToolButton* command12_ = nullptr;  // Save
    QToolButton* command13_ = nullptr;  // Add Files
    bool syncingSelection_ = false;
};

}  // namespace tracktide
