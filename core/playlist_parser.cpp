#include "playlist_parser.h"

#include <algorithm>
#include <climits>

namespace tracktide {

namespace {
// PATH_MAX counts the terminating NUL: a path has at most PATH_MAX - 1 bytes.
constexpr size_t kLongestPath = PATH_MAX - 1;
}  // namespace

bool PlaylistParser::appendCapped(std::string_view piece) {
    // One byte past the longest path is enough to know the line is too long.
    const size_t room = kLongestPath + 1 - std::min(line_.size(), kLongestPath + 1);
    line_.append(piece.substr(0, room));
    return line_.size() <= kLongestPath;
}

bool PlaylistParser::appendWithoutCr(std::string_view text) {
    for (auto cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r')) {
        if (!appendCapped(text.substr(0, cr))) return false;
        text.remove_prefix(cr + 1);
    }
    return appendCapped(text);
}

bool PlaylistParser::takeLine() {
    ++lines_;
    auto entry = PlaylistEntry::fromPath(line_);  // an exact-size copy
    line_.clear();
    if (!entry) {
        stop_ = Stop::LineWithoutFolder;
        return false;
    }
    if (static_cast<int>(entries_.size()) >= room_) {
        stop_ = Stop::Full;
        return false;
    }
    entries_.push_back(std::move(*entry));
    return true;
}

}  // namespace tracktide
