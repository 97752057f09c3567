/*
 * Makes one QAction per command table row and sends its trigger to run, the single switch that
 * dispatches commands to the sequencer, positions, player, playlist and windows. A copy of the
 * settings is kept; each option change updates it and writes the whole copy to settingsFolder_.
 * Setters for the media interface reach the same targets and signals as the menu items.
 */
#include "ui/command_runner.h"

#include "core/playlist.h"
#include "playback/player.h"
#include "playback/position_model.h"
#include "playback/volume_commands.h"
#include "playback/sequencer.h"
#include "ui/dialogs.h"
#include "ui/follow_language.h"
#include "ui/help.h"
#include "ui/language.h"
#include "ui/media_opener.h"
#include "ui/secondary_windows.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QWidget>

#include <algorithm>

namespace tracktide {

namespace {
// Seconds moved by each seek command.
constexpr double kSeekStep = 5.0;
// 500 hundredths is 5 dB per Volume Up or Down.
constexpr int kVolumeStep = 500;  // hundredths of a decibel

// The Language menu's items, in the order of languages().
constexpr Command kLanguageCommands[] = {Command::English, Command::German, Command::French, Command::Spanish};
}  // namespace

// Shuffle is applied to the sequencer before the connection, so if setShuffle signals, the
// start-up value is not written straight back to settings.ini.
CommandRunner::CommandRunner(const Targets& targets, Settings settings, std::string settingsFolder, QObject* parent)
    : QObject(parent), targets_(targets), settings_(settings), settingsFolder_(std::move(settingsFolder)) {
    buildActions();
    followHistory();
    targets_.sequencer.setShuffle(settings_.shuffle);
    connect(&targets_.sequencer, &Sequencer::shuffleChanged, this, &CommandRunner::followShuffle);
}

// Each action is owned by this object and captures its command by value; captions are set in the
// followLanguage callback and translated in the "Command" context, and the unmarked language names
// come back unchanged.
void CommandRunner::buildActions() {
    for (const CommandInfo& info : commandTable()) {
        auto* act = new QAction(this);
        act->setShortcut(info.shortcut);
        connect(act, &QAction::triggered, this, [this, command = info.command] { run(command); });
        actions_[info.command] = act;
    }
    followLanguage(this, [this] {
        for (const CommandInfo& info : commandTable())
            action(info.command)->setText(QCoreApplication::translate("Command", info.caption));
    });
    // A QActionGroup is exclusive by default, so checking one language unchecks the others.
    auto* languageGroup = new QActionGroup(this);
    for (Command command : kLanguageCommands) {
        action(command)->setCheckable(true);
        languageGroup->addAction(action(command));
    }
    // This must run after setCheckable, because setChecked has no effect on an action that is not
    // checkable.
    checkLanguage();
    action(Command::Mute)->setCheckable(true);
    action(Command::ShowTitles)->setCheckable(true);
    action(Command::ShowTitles)->setChecked(settings_.showTitles);
    action(Command::Shuffle)->setCheckable(true);
    action(Command::Shuffle)->setChecked(settings_.shuffle);
    action(Command::FullScreen)->setCheckable(true);
    action(Command::Notifications)->setCheckable(true);
    action(Command::Notifications)->setChecked(settings_.notifications);
    buildReplayGainActions();
}

// Commands without a shortcut are skipped; the order follows the map, which is enum order.
std::vector<QKeySequence> CommandRunner::shortcuts() const {
    std::vector<QKeySequence> keys;
    for (const auto& [command, act] : actions_)
        if (!act->shortcut().isEmpty()) keys.push_back(act->shortcut());
    return keys;
}

// commandRan is emitted after every command, Exit included, which emits exitRequested first.
void CommandRunner::run(Command command) {
    Sequencer& sequencer = targets_.sequencer;
    PositionModel& positions = targets_.positions;
    switch (command) {
    case Command::Play:
        sequencer.play();
        break;
    case Command::Pause:
        sequencer.togglePause();
        break;
    case Command::Stop:
        sequencer.stop();
        break;
    case Command::SeekBack:
        positions.seekBy(-kSeekStep);
        break;
    case Command::SeekForward:
        positions.seekBy(kSeekStep);
        break;
    case Command::Next:
        sequencer.next();
        break;
    case Command::Previous:
        sequencer.previous();
        break;
    case Command::New:
        askToClearPlaylist(&targets_.mainWindow, [&playlist = targets_.playlist] { playlist.clear(); });
        break;
    case Command::Exit:
        emit exitRequested();
        break;
    case Command::About:
        showAbout(&targets_.mainWindow);
        break;
    case Command::HowToUse:
        showHelp();
        break;
    case Command::Load:
        targets_.windows.showLoad();
        break;
    case Command::Save:
        targets_.windows.showSave();
        break;
    case Command::AddFiles:
        targets_.windows.showAddFiles();
        break;
    case Command::VolumeUp:
        stepVolume(targets_.player, kVolumeStep);
        break;
    case Command::VolumeDown:
        stepVolume(targets_.player, -kVolumeStep);
        break;
    case Command::Mute:
        // toggleMute returns the new mute state, and the check mark is set from it, replacing
        // whatever Qt's own toggle did.
        action(Command::Mute)->setChecked(toggleMute(targets_.player));
        break;
    case Command::SpeedFast:
        positions.setRatePreset(2.0);
        break;
    case Command::SpeedNormal:
        positions.setRatePreset(1.0);
        break;
    case Command::SpeedSlow:
        positions.setRatePreset(0.5);
        break;
    case Command::English:
    case Command::German:
    case Command::French:
    case Command::Spanish:
        chooseLanguage(command);
        break;
    case Command::ShowTitles:
        // Qt toggles a checkable action before it emits triggered, so the check mark already holds
        // the new value here; the same holds for Shuffle and Notifications.
        setShowTitles(action(Command::ShowTitles)->isChecked());
        break;
    case Command::JumpToEntry:
    case Command::SortByFileName:
    case Command::SortByPath:
    case Command::SortByTitle:
    case Command::SortByArtist:
    case Command::ReverseOrder:
    case Command::RemoveDuplicates:
    case Command::RemoveMissing:
    case Command::Undo:
    case Command::Redo:
        // The result of runPlaylistCommand is not used here.
        runPlaylistCommand(command);
        break;
    case Command::Shuffle:
        sequencer.setShuffle(action(Command::Shuffle)->isChecked());
        break;
    case Command::FullScreen:
        // This toggles the stored state rather than reading the check mark, which setFullScreen
        // then sets.
        setFullScreen(!fullScreen_);
        break;
    case Command::Notifications:
        setNotifications(action(Command::Notifications)->isChecked());
        break;
    case Command::ReplayGainOff:
        setReplayGain(ReplayGainMode::Off);
        break;
    case Command::ReplayGainTrack:
        setReplayGain(ReplayGainMode::Track);
        break;
    case Command::ReplayGainAlbum:
        setReplayGain(ReplayGainMode::Album);
        break;
    }
    emit commandRan(command);
}

void CommandRunner::setShowTitles(bool on) {
    settings_.showTitles = on;
    settings_.write(settingsFolder_);
    emit showTitlesChanged(on);
}

// The command's position in kLanguageCommands indexes languages(): French is at 2, so
// languages()[2].code is used. Only the four language cases call this, so find always succeeds.
void CommandRunner::chooseLanguage(Command command) {
    const auto chosen = std::find(std::begin(kLanguageCommands), std::end(kLanguageCommands), command);
    const QString code = QString::fromLatin1(languages()[chosen - std::begin(kLanguageCommands)].code);
    // A translation that cannot be loaded leaves the language and the check mark as they were.
    if (targets_.translations.use(code)) {
        settings_.language = code.toStdString();
        settings_.write(settingsFolder_);
    }
    // This runs even when loading fails, so the check mark that Qt has already moved to the
    // clicked item returns to the language in use.
    checkLanguage();
}

void CommandRunner::checkLanguage() {
    for (size_t i = 0; i < std::size(kLanguageCommands); ++i)
        action(kLanguageCommands[i])->setChecked(targets_.translations.current() == QLatin1String(languages()[i].code));
}

bool CommandRunner::shuffles() const { return targets_.sequencer.shuffle(); }

void CommandRunner::setShuffle(bool on) { targets_.sequencer.setShuffle(on); }

// The mark is set even when nothing changes, so a caller outside the menu gets a matching mark;
// fullScreenChanged fires only on a change.
void CommandRunner::setFullScreen(bool on) {
    action(Command::FullScreen)->setChecked(on);  // also when asked from outside the menu
    if (on == fullScreen_) return;
    fullScreen_ = on;
    emit fullScreenChanged(on);
}

// Reached from the sequencer's signal, so menu clicks, setShuffle and any other shuffle change all
// update the mark and settings.ini here.
void CommandRunner::followShuffle(bool on) {
    action(Command::Shuffle)->setChecked(on);
    settings_.shuffle = on;
    settings_.write(settingsFolder_);
    emit shuffleChanged(on);
}

void CommandRunner::setNotifications(bool on) {
    settings_.notifications = on;
    settings_.write(settingsFolder_);
    emit notificationsChanged(on);
}

void CommandRunner::keepWindowPosition(const QPoint& position) {
    settings_.windowPosition = position;
    settings_.write(settingsFolder_);
}

void CommandRunner::playEntry(int index) {
    targets_.playlist.setCurrentIndex(index);
    run(Command::Play);
}

// A refused position returns false with nothing else done; on success, poke makes the bars show
// the new position.
bool CommandRunner::seekTo(double seconds) {
    if (!targets_.player.setPosition(seconds)) return false;
    targets_.positions.poke();  // the bars show the new position at once
    return true;
}

void CommandRunner::setVolume(int level) {
    targets_.player.setVolume(level);
    // volumeChanged is emitted after every call, whatever the player did with the level.
    emit volumeChanged();
}

void CommandRunner::setRate(double rate) { targets_.positions.setRatePreset(rate); }

void CommandRunner::openPaths(std::vector<std::string> paths, std::string baseFolder, bool play) {
    if (mainWindowClosed_) return;
    targets_.opener.open(std::move(paths), std::move(baseFolder), play);
}

void CommandRunner::raiseWindow() {
    if (mainWindowClosed_) return;
    QWidget& window = targets_.mainWindow;
    // show() keeps a full-screen window full screen, whereas showNormal() would leave that state.
    if (fullScreen_)
        window.show();  // stays full screen
    else
        window.showNormal();
    window.raise();
    window.activateWindow();
}

void CommandRunner::closeWindow() { targets_.mainWindow.close(); }

}  // namespace tracktide
