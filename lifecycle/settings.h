#pragma once

#include "core/atomic_file.h"
#include "playback/replay_gain.h"

#include <QPoint>

#include <optional>
#include <string>

namespace tracktide {

// The user's display choices, in a small file of their own beside the state
// files: "settings.ini", one "name=value" a line, CR LF line ends.
struct Settings {
    bool showTitles = false;  // "Artist - Title" in place of the file name
    bool shuffle = false;     // Next, Previous and the advance follow a random order
    std::string language;     // the language chosen in the menu ("de"); empty follows the desktop
    bool notifications = true;  // a desktop notification when a new entry starts behind other windows
    std::optional<QPoint> windowPosition;  // the main window's client area, where it was last closed
    ReplayGainMode replayGain = ReplayGainMode::Off;  // how files carrying gains are levelled

    // Missing, unreadable or unknown lines leave the defaults.
    static Settings read(const std::string& folder);
    // Replaces the file atomically, creating the folder first.
    WriteResult write(const std::string& folder) const;

private:
    const char* replayGainName() const;
};

}  // namespace tracktide
