#pragma once

#include "lifecycle/settings.h"
#include "ui/commands.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace tracktide {

class MediaOpener;
class Player;
class Playlist;
class PlaylistHistory;
class PlaylistTidier;
class TagCache;
class Translations;
class PositionModel;
class SecondaryWindows;
class Sequencer;

// Runs the commands of the command table, whoever gives them: the menus and
// keys (through the actions it makes from the table), the buttons, the
// playlist's Enter and the desktop's media interface. The few requests of
// that interface that take a value (a position, a level, a rate, a file)
// go through here as well, so every way in reaches the same code.
class CommandRunner : public QObject {
    Q_OBJECT

public:
    // What the commands act on. `mainWindow` carries the dialogs and is what
    // Raise and Quit act on.
    struct Targets {
        Playlist& playlist;
        Sequencer& sequencer;
        Player& player;
        PositionModel& positions;
        SecondaryWindows& windows;
        MediaOpener& opener;
        QWidget& mainWindow;
        PlaylistHistory& history;
        PlaylistTidier& tidier;
        const TagCache& tags;
        Translations& translations;  // Options > Language
    };

    // `settings` are the display choices read at start-up; Show Titles,
    // Shuffle and Language write them back into `settingsFolder`.
    CommandRunner(const Targets& targets, Settings settings, std::string settingsFolder, QObject* parent = nullptr);

    // Runs a command exactly as its menu item or button does.
    void run(Command command);
    // The command's menu item, with its caption, shortcut and check mark.
    QAction* action(Command command) const { return actions_.at(command); }
    // Every shortcut of the table, for the keys a focused control must not keep.
    std::vector<QKeySequence> shortcuts() const;

    // Makes entry `index` current and plays it, as Enter in the playlist does.
    void playEntry(int index);
    // Seeks the loaded media to `seconds`; false when the player refuses.
    bool seekTo(double seconds);
    // The volume in hundredths of a decibel; a level the player refuses
    // leaves the volume as it was.
    void setVolume(int level);
    // A rate as the speed presets set it, leaving the speed bar alone.
    void setRate(double rate);
    // Appends what `paths` name, as arguments and drops are opened.
    void openPaths(std::vector<std::string> paths, std::string baseFolder, bool play);
    // Brings the main window to the front; closes it as its title bar does.
    void raiseWindow();
    void closeWindow();
    // The main window has closed and the program is ending: a raise or an
    // open that comes later (a second start's hand-off still being read, the
    // media interface) is ignored, as showing the window again would keep the
    // program running after the close.
    void mainWindowClosed() { mainWindowClosed_ = true; }

    bool showsTitles() const { return settings_.showTitles; }
    bool shuffles() const;
    // Shuffle from outside the menu (the media interface); the menu's check
    // mark and settings.ini follow it as they follow the menu.
    void setShuffle(bool on);
    // Full screen: the window follows fullScreenChanged; the media interface
    // reads and sets it here, as the menu item and keys do.
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on);
    // Options > Notifications: whether a new entry starting behind other
    // windows is told in a desktop notification.
    bool notifies() const { return settings_.notifications; }
    // Where the main window was last closed, kept in settings.ini.
    std::optional<QPoint> windowPosition() const { return settings_.windowPosition; }
    void keepWindowPosition(const QPoint& position);

signals:
    // After each command, for those who show its effects elsewhere.
    void commandRan(Command command);
    // Exit: the program leaves at once, with nothing written and the player
    // not closed. The application connects this to its own end.
    void exitRequested();
    void showTitlesChanged(bool on);
    void shuffleChanged(bool on);
    void fullScreenChanged(bool on);
    void notificationsChanged(bool on);
    // The volume was set from outside the table (the media interface).
    void volumeChanged();

private:
    void buildActions();
    bool runPlaylistCommand(Command command);
    void showJumpWindow();
    void tellTidied(bool duplicates, int removed);
    void followHistory();
    void setShowTitles(bool on);
    void followShuffle(bool on);
    void chooseLanguage(Command command);
    void checkLanguage();
    void setNotifications(bool on);
    // command_runner_replay_gain.cpp: Options > ReplayGain, kept in settings.ini.
    void buildReplayGainActions();
    void setReplayGain(ReplayGainMode mode);

    Targets targets_;
    Settings settings_;
    std::string settingsFolder_;
    std::map<Command, QAction*> actions_;
    QPointer<QWidget> jumpWindow_;
    bool fullScreen_ = false;
    bool mainWindowClosed_ = false;
};

}  // namespace tracktide
