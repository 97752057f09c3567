#pragma once

class QMainWindow;

namespace tracktide {

class CommandRunner;

// Fills the window's menu bar (File, Controls, Options, Help) with the
// command runner's actions; F10 opens the first menu.
void fillMenuBar(QMainWindow& window, const CommandRunner& commands);

}  // namespace tracktide
