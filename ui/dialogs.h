#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tracktide {

// The message boxes of the main window. None of them runs an event loop of
// its own: each opens and returns, so nothing queued (an advance to the next
// entry, a notification of the player) runs inside the code that asked, and
// the answer is handled when it is given.

// A warning shown once the event loop runs: start-up goes on, the window
// appears and the desktop's media interface answers meanwhile.
void tellWithoutWaiting(QWidget* parent, const QString& text);

// "Are you sure?" before the playlist is cleared; `clear` runs when the
// answer is Yes. While one question is open, asking again brings it forward.
void askToClearPlaylist(QWidget* parent, std::function<void()> clear);

// The program's version and home page.
void showAbout(QWidget* parent);

}  // namespace tracktide
