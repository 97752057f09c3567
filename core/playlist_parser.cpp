#include "playlist_parser.h"

namespace tracktide {

void PlaylistParser::appendWithoutCr(std::string_view text) {
    for (auto cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r')) {
        line_.append(text.substr(0, cr));
        text.remove_prefix(cr + 1);
    }
    line_.append(text);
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
