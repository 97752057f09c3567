// libFuzzer target: the playlist reader on arbitrary bytes, fed in blocks
// whose sizes come from the input itself.
#include "core/playlist_parser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using tracktide::PlaylistParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets both the block size, 1 to 64, and the room, 1 to 7. A first byte of 70,
    // for example, gives blocks of 70 % 64 + 1 = 7 bytes and room for 70 % 7 + 1 = 1 entry.
    const size_t blockSize = 1 + data[0] % 64;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int room = 1 + data[0] % 7;
    PlaylistParser parser(room);
    int told = 0;
    while (!rest.empty()) {
        const auto block = rest.substr(0, blockSize);
        rest.remove_prefix(block.size());
        // Feeding stops once the parser refuses a block. The callback is counted so its calls can
        // be compared with the entries kept.
        if (!parser.feed(block, [&] { ++told; })) break;
    }
    const auto& entries = parser.entries();
    // The callback must fire exactly once per entry kept, and no more entries than the room may be
    // kept.
    if (told != static_cast<int>(entries.size()) || static_cast<int>(entries.size()) > room) std::abort();
    for (const auto& entry : entries) {
        const auto dir = entry.directory();
        // Each entry must split into a directory ending in '/' and a name without one that join
        // back into its path, with no CR or LF anywhere in that path.
        if (dir.empty() || dir.back() != '/') std::abort();
        if (entry.name().find('/') != std::string_view::npos) std::abort();
        if (entry.path().find_first_of("\r\n") != std::string::npos) std::abort();
        if (std::string(dir) + std::string(entry.name()) != entry.path()) std::abort();
    }
    // Each kept entry must come from a line counted by the parser.
    if (parser.lines() < static_cast<int>(entries.size())) std::abort();
    return 0;
}
