#pragma once

#include <QString>

#include <string>
#include <vector>

namespace tracktide {

// A stream of the media as the file names it; either part may be empty.
struct TrackLabel {
    QString language;  // a language code or name ("en", "eng", "English")
    QString title;
    bool operator==(const TrackLabel&) const = default;
};

// A subtitle file offered for the media: found beside it or named by the user.
struct SubtitleFile {
    std::string path;    // the system's bytes
    std::string reason;  // why it cannot be read; empty when it can
    bool readable() const { return reason.empty(); }
    bool operator==(const SubtitleFile&) const = default;
};

// Which subtitles show: none, a stream inside the media, or a file.
struct SubtitleChoice {
    enum Source { Off, Stream, File };
    Source source = Off;
    int index = -1;  // into MediaTracks::subtitleStreams or ::subtitleFiles
    bool operator==(const SubtitleChoice&) const = default;
};

// The audio and subtitle tracks of the loaded media and what is chosen.
struct MediaTracks {
    std::string media;  // the path of the loaded media; empty when nothing is loaded
    std::vector<TrackLabel> audio;
    int audioIndex = -1;  // the audio stream that plays
    std::vector<TrackLabel> subtitleStreams;
    std::vector<SubtitleFile> subtitleFiles;
    SubtitleChoice subtitles;
    bool operator==(const MediaTracks&) const = default;
};

}  // namespace tracktide
