#pragma once

class QMainWindow;

namespace tracktide {

class Player;

// Adds the Subtitles and Audio Track menus to `window`'s menu bar, before
// Help. They list `player`'s tracks of the media loaded and follow them.
void addTrackMenus(QMainWindow& window, Player& player);

}  // namespace tracktide
