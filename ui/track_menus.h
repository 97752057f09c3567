#pragma once

class QMenu;

namespace tracktide {

class Player;

// Adds the Subtitles and Audio Track submenus to the picture's menu `video`.
// They list `player`'s tracks of the media loaded and follow them.
void addTrackMenus(QMenu& video, Player& player);

}  // namespace tracktide
