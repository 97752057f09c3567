#pragma once

namespace tracktide {

class Player;

// Volume Up and Down: five decibels louder or quieter; a level the player
// refuses leaves the volume as it was.
void stepVolume(Player& player, int hundredthsOfDb);
// Mute toggled as the menu does it: unmuted when it was muted or cannot be
// read. Returns whether it is now muted (the menu item's check).
bool toggleMute(Player& player);

}  // namespace tracktide
