#pragma once

#include "core/playlist.h"

#include <string>
#include <string_view>
#include <vector>

namespace tracktide {

// Turns the bytes of a playlist file into entries, block by block: a CR
// anywhere is dropped, an LF ends a line, and text after the last LF is never
// taken. The first line without a '/' (an empty line too), or the first that
// does not fit into `room`, ends the reading.
class PlaylistParser {
public:
    enum class Stop { None, LineWithoutFolder, Full };

    explicit PlaylistParser(int room) : room_(room) {}

    // Takes the next block; calls `onLine` after each line taken. Returns
    // false once the reading has stopped.
    template <typename OnLine>
    bool feed(std::string_view block, OnLine&& onLine) {
        while (stop_ == Stop::None && !block.empty()) {
            const auto lf = block.find('\n');
            appendWithoutCr(block.substr(0, lf));
            if (lf == std::string_view::npos) break;
            block.remove_prefix(lf + 1);
            if (takeLine()) onLine();
        }
        return stop_ == Stop::None;
    }

    Stop stop() const { return stop_; }
    int lines() const { return lines_; }  // lines ended so far, the stopping one too
    std::vector<PlaylistEntry>& entries() { return entries_; }

private:
    void appendWithoutCr(std::string_view text);
    bool takeLine();

    int room_;
    Stop stop_ = Stop::None;
    int lines_ = 0;
    std::string line_;
    std::vector<PlaylistEntry> entries_;
};

}  // namespace tracktide
