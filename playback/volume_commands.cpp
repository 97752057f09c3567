/*
 * Volume and mute commands that read the player's current setting before they change it.
 */
#include "volume_commands.h"

#include "playback/player.h"

namespace tracktide {

void stepVolume(Player& player, int hundredthsOfDb) {
    // An unreadable volume leaves the volume unchanged, since there is no level to step from.
    if (const auto level = player.volume()) player.setVolume(*level + hundredthsOfDb);
}

bool toggleMute(Player& player) {
    const auto muted = player.mute();
    // An unreadable mute state is treated like a muted one, so the toggle unmutes and reports
    // false.
    if (!muted || *muted) {
        player.setMute(false);
        return false;
    }
    player.setMute(true);
    return true;
}

}  // namespace tracktide
