#pragma once

class QMainWindow;
class QMenu;

namespace tracktide {

class CommandRunner;

// Fills the window's menu bar (File, Controls, Playlist, Video, Options, Help)
// with the command runner's actions; F10 opens the first menu. Gives the
// Video menu, where the picture's own submenus go.
QMenu* fillMenuBar(QMainWindow& window, const CommandRunner& commands);

}  // namespace tracktide
