#pragma once

#include "core/playlist.h"

#include <string>
#include <string_view>
#include <vector>

namespace tracktide {

// Turns the bytes of a playlist file into entries, block by block: a CR
// anywhere is dropped, an LF ends a line, and text after the last LF is never
// taken. The first line without a '/' (an empty line too), the first longer
// than any path can be (PATH_MAX), or the first that does not fit into `room`
// ends the reading; no more than one such line is ever held.
class PlaylistParser {
public:
    enum class Stop { None, LineWithoutFolder, LineTooLong, Full };

    explicit PlaylistParser(int room) : room_(room) {}

    // Takes the next block; calls `onLine` after each line taken. Returns
    // false once the reading has stopped.
    template <typename OnLine>
    bool feed(std::string_view block, OnLine&& onLine) {
        while (stop_ == Stop::None && !block.empty()) {
            const auto lf = block.find('\n');
            if (!appendWithoutCr(block.substr(0, lf))) {
                ++lines_;
                stop_ = Stop::LineTooLong;
                break;
            }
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
    // False once the line is longer than any path.
    bool appendWithoutCr(std::string_view text);
    bool appendCapped(std::string_view piece);
    bool takeLine();

    int room_;
    Stop stop_ = Stop::None;
    int lines_ = 0;
    std::string line_;
    std::vector<PlaylistEntry> entries_;
};

}  // namespace tracktide
