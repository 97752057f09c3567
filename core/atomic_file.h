#pragma once

#include <string>
#include <string_view>

namespace tracktide {

struct WriteResult {
    bool ok = false;
    std::string error;  // the system's reason when !ok
};

// Replaces the file at `path` (system bytes) with `content`: writes a new file
// beside it, flushes it to disk, then renames it over the old one, so a
// failure leaves the old file as it was and never a truncated one. A link is
// followed: its target is the file replaced. Anything but a regular file
// (a folder, a device, a pipe) is refused and left alone.
WriteResult writeFileAtomically(const std::string& path, std::string_view content);

}  // namespace tracktide
