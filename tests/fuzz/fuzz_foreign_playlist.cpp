// libFuzzer target: the M3U and PLS reader on arbitrary bytes. Whatever it
// takes must be an absolute path that a playlist line can hold.
#include "core/foreign_playlist.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto read = tracktide::parseForeignPlaylist(content, "/lists");
    if (!read.ok || read.skippedUrls < 0) std::abort();
    for (const std::string& path : read.paths) {
        if (path.empty() || path.front() != '/' || path.size() >= PATH_MAX) std::abort();
        for (char c : path)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();  // no NUL, CR or LF
    }
    return 0;
}
