#pragma once

#include <QString>

#include <string_view>

namespace tracktide {

// Paths, names and the system's messages are bytes in the locale's encoding;
// this is how they are shown. Only display goes through QString.
inline QString shown(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace tracktide
