#pragma once

#include "core/atomic_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace tracktide {

// Marks, in "used1ce", that the program has run before.
inline constexpr std::string_view kFirstRunToken = "TT7Q2KX";

// The three one-line state files in the data folder: "used1ce" (the
// first-run token), "lastdir.ini" and "lastfile.ini" (where the playlist
// last loaded lives). Paths are the system's bytes; lines end in CR LF.
class StateFiles {
public:
    // `folder` ends in '/'.
    explicit StateFiles(std::string folder) : folder_(std::move(folder)) {}
    // $XDG_CONFIG_HOME/tracktide/, by default ~/.config/tracktide/.
    static std::string defaultFolder();

    const std::string& folder() const { return folder_; }

    // The first field of the first line of "used1ce".
    std::optional<std::string> readMarker() const;
    std::optional<std::string> readLastDir() const;
    std::optional<std::string> readLastFile() const;

    // Each replaces its file atomically, creating the data folder first.
    WriteResult writeMarker() const;
    WriteResult writeLastDir(const std::string& text) const;
    WriteResult writeLastFile(const std::string& text) const;

private:
    std::optional<std::string> read(const char* name) const;
    WriteResult writeLine(const char* name, std::string_view text) const;

    std::string folder_;
};

// The first delimited field of `content`: leading spaces skipped, ending at a
// comma or the line's end, surrounding double quotes removed. Nothing when
// there is no line at all.
std::optional<std::string> firstField(std::string_view content);
// The whole first line of `content`, without its CR LF. Nothing when there is
// no line at all (an empty file).
std::optional<std::string> firstLine(std::string_view content);
// Whether a marker read from "used1ce" shows an earlier run.
bool hasFirstRunToken(std::string_view marker);

}  // namespace tracktide
