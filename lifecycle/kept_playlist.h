#pragma once

#include "core/atomic_file.h"

#include <string>

namespace tracktide {

class Playlist;

// The playlist as it was shown when the main window last closed, kept in the
// data folder as "kept.ttp", a playlist file like any other (full paths, CR
// LF lines), so that a list never saved is not lost. It is written after the
// state files on closing, so a kept list older than them was not what the
// last close showed (an older build closed since, say) and is passed over.
class KeptPlaylist {
public:
    // `folder` is the data folder, ending in '/'.
    explicit KeptPlaylist(std::string folder) : folder_(std::move(folder)) {}

    std::string path() const { return folder_ + "kept.ttp"; }

    // Writes every entry, replacing the file atomically and creating the
    // folder first. A path holding a line break is refused, as by Save.
    WriteResult keep(const Playlist& playlist) const;

    enum class Outcome {
        None,      // no kept list, or one older than the state files: nothing changed
        Restored,  // the playlist now holds the kept list
        SetAside,  // it could not be read whole: renamed, nothing changed
    };
    struct RestoreResult {
        Outcome outcome = Outcome::None;
        std::string reason;      // why it could not be read
        std::string setAsideAs;  // the name it was renamed to
    };
    // Replaces the playlist with the kept list in one edit (nothing
    // highlighted, the current index 0). A kept list that cannot be read
    // whole is renamed beside it, never deleted, and the playlist is left
    // as it was.
    RestoreResult restoreInto(Playlist& playlist) const;

private:
    bool olderThanStateFiles() const;
    std::string setAside() const;

    std::string folder_;
};

}  // namespace tracktide
