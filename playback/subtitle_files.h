#pragma once
// Subtitle files: which ones belong to a media file, and reading one into
// UTF-8 text GStreamer's subtitle parser takes. No GStreamer here; all of it
// reads the disk and runs on a worker.

#include "playback/media_tracks.h"

#include <memory>
#include <string>
#include <vector>

class QTemporaryFile;

namespace tracktide {

// Whether `fileName` is a subtitle file of the media whose name without its
// last extension is `mediaBase`: that base, optionally a dot and a tag of its
// own ("film.en"), then .srt, .ass, .ssa, .vtt or .sub in any case.
bool isSubtitleFileFor(const std::string& fileName, const std::string& mediaBase);

// The subtitle files beside `mediaPath`: the one named exactly after it
// first, then the others in the file windows' order. Full paths.
std::vector<std::string> subtitleFilesBeside(const std::string& mediaPath);

// The text of a subtitle file in UTF-8. A byte-order mark says UTF-8 or
// UTF-16; without one, valid UTF-8 is taken as such (what a Linux system
// writes) and anything else as Windows-1252 (what most older subtitle files
// are). Empty `text` with a `reason` when it cannot be read or holds no text.
struct SubtitleText {
    std::string text;
    std::string reason;
};
SubtitleText decodeSubtitleBytes(const std::string& bytes);
SubtitleText readSubtitleFile(const std::string& path);

// A subtitle file read and written out again as UTF-8, for the player to
// load: the copy lives as long as this object.
struct PreparedSubtitles {
    SubtitleFile file;                     // the original, with its reason when unreadable
    std::shared_ptr<QTemporaryFile> copy;  // null when unreadable
};
PreparedSubtitles prepareSubtitles(const std::string& path);

}  // namespace tracktide
