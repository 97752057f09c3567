#pragma once

#include "core/playlist.h"

#include <vector>

namespace tracktide {

// One edit of the playlist as the history keeps it: enough to take it back
// and to make it again. Entries taken out of the playlist move in here, and
// move back on an undo; nothing is copied.
struct PlaylistEdit {
    enum class Kind {
        Append,      // rows [row, end) were appended; undone, `entries` holds them
        Remove,      // the entry at `row` was removed; `entries` holds it while it is out
        RemoveRows,  // the entries at `rows` (ascending, as they were) were removed
        Replace,     // every entry was replaced (Clear, New, Load); `entries` holds the other list
        Swap,        // rows `row` and `row` + 1 changed places
        Reorder,     // row i took the entry of row rows[i]
    };
    Kind kind = Kind::Append;
    int row = 0;
    std::vector<int> rows;
    std::vector<PlaylistEntry> entries;
    // The highlighted line and the current index before and after the edit.
    int selectionBefore = -1;
    int currentBefore = 0;
    int selectionAfter = -1;
    int currentAfter = 0;
};

}  // namespace tracktide
