#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace tracktide {

// What a media file's tags say. Empty strings where a tag is missing. Texts
// are cut to kLongestTagText characters, more than a line can show, so a
// hostile tag of megabytes costs no more than a sensible one wherever it is
// kept, shown or sent.
struct MediaTags {
    static constexpr int kLongestTagText = 1024;

    QString title;
    QString artist;
    QString album;
    int trackNumber = 0;                // 0: none
    std::optional<double> seconds;      // the length, where it can be read
};

// An embedded picture: its bytes and its MIME type.
struct CoverPicture {
    QByteArray data;
    QString mimeType;
};

// Reads tags and lengths from media files. Blocking: call it on a worker.
// Only regular files are opened, and only for reading: a reader never makes
// a file watcher see a write. A file whose tags cannot be read (broken,
// unreadable, not media) simply has none.
class TagReader {
public:
    virtual ~TagReader() = default;
    virtual std::optional<MediaTags> readTags(const std::string& path) const = 0;
    // The embedded front cover (or the first picture); nothing without one.
    virtual std::optional<CoverPicture> readCover(const std::string& path) const = 0;
};

// The reader built on TagLib.
class TagLibReader : public TagReader {
public:
    std::optional<MediaTags> readTags(const std::string& path) const override;
    std::optional<CoverPicture> readCover(const std::string& path) const override;
};

}  // namespace tracktide
