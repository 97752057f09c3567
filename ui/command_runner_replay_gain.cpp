// Options > ReplayGain: Off, Track or Album, one of them checked, kept in
// settings.ini and handed to the player.
#include "ui/command_runner.h"

#include "playback/player.h"

#include <QAction>
#include <QActionGroup>

namespace tracktide {

namespace {

// Only Track and Album map to their own commands; Off, and any other value, falls out of the
// switch to ReplayGainOff.
Command commandOf(ReplayGainMode mode) {
    switch (mode) {
    case ReplayGainMode::Track:
        return Command::ReplayGainTrack;
    case ReplayGainMode::Album:
        return Command::ReplayGainAlbum;
    case ReplayGainMode::Off:
        break;
    }
    return Command::ReplayGainOff;
}

}  // namespace

// The group makes the three items exclusive; the saved mode is checked and also handed to the
// player at start-up.
void CommandRunner::buildReplayGainActions() {
    auto* group = new QActionGroup(this);
    for (Command command : {Command::ReplayGainOff, Command::ReplayGainTrack, Command::ReplayGainAlbum}) {
        action(command)->setCheckable(true);
        group->addAction(action(command));
    }
    action(commandOf(settings_.replayGain))->setChecked(true);
    targets_.player.setReplayGain(settings_.replayGain);
}

// The check mark and the player are set on every call; settings.ini is written only when the mode
// changes.
void CommandRunner::setReplayGain(ReplayGainMode mode) {
    action(commandOf(mode))->setChecked(true);
    targets_.player.setReplayGain(mode);
    if (settings_.replayGain == mode) return;
    settings_.replayGain = mode;
    settings_.write(settingsFolder_);
}

}  // namespace tracktide
