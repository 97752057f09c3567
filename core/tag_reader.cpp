/*
 * Reads tags, length and embedded cover pictures with TagLib, opening each regular file through a
 * read-only stream. Tag texts pass through text(), which caps them by characters, and cover bytes
 * through picture(), which drops empty or oversized data and fills a missing MIME type. readCover
 * picks the picture according to the file's concrete TagLib type. Both readers first silence
 * TagLib's debug output.
 */
#include "tag_reader.h"

#include "regular_file.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>


namespace tracktide {

namespace {

// Pictures larger than this are left alone: a cover needs far less.
constexpr unsigned kLargestPicture = 16u << 20;

// The one place where tag texts are cut to what a line can show: to
// kLongestTagText characters, never inside one. TagLib counts UTF-16 units, so
// twice as many of them always hold enough.
QString text(const TagLib::String& s) {
    // At most 2 * kLongestTagText UTF-16 units are converted to UTF-8 and trimmed before the
    // characters are counted.
    QString shown = QString::fromStdString(s.substr(0, 2 * MediaTags::kLongestTagText).to8Bit(true)).trimmed();
    qsizetype units = 0;
    // A surrogate pair counts as one character of two units, so the cut never splits one: 1500
    // pairs, first cut to 2048 units, keep 1024 characters and all 2048 units.
    for (int characters = 0; units < shown.size() && characters < MediaTags::kLongestTagText; ++characters)
        units += shown[units].isHighSurrogate() && units + 1 < shown.size() && shown[units + 1].isLowSurrogate() ? 2 : 1;
    shown.truncate(units);
    return shown;
}

// A media file opened through a read-only stream: TagLib would otherwise
// open every writable file for writing too.
class ReadOnlyFile {
public:
    // Members initialize in declaration order, so stream_ exists before ref_ is given its address;
    // the true argument opens it read-only.
    ReadOnlyFile(const std::string& path, bool readAudioProperties)
        : stream_(path.c_str(), true), ref_(&stream_, readAudioProperties, TagLib::AudioProperties::Fast) {}
    const TagLib::FileRef& ref() const { return ref_; }

private:
    TagLib::FileStream stream_;  // outlives the FileRef reading it
    TagLib::FileRef ref_;
};

// TagLib reports broken tags on stderr; a broken tag is no news here.
class QuietTagLib : public TagLib::DebugListener {
public:
    QuietTagLib() { TagLib::setDebugListener(this); }
    void printMessage(const TagLib::String&) override {}
};

// A function-local static: the listener is built and registered once, on the first read from any
// thread, and lives until the program exits.
void silenceTagLib() { static QuietTagLib quiet; }

std::optional<CoverPicture> picture(const TagLib::ByteVector& data, const TagLib::String& mime) {
    // Empty data or more than 16 MiB gives nothing; an empty MIME type becomes image/jpeg.
    if (data.isEmpty() || data.size() > kLargestPicture) return std::nullopt;
    CoverPicture out{QByteArray(data.data(), static_cast<qsizetype>(data.size())), text(mime)};
    if (out.mimeType.isEmpty()) out.mimeType = QStringLiteral("image/jpeg");
    return out;
}

std::optional<CoverPicture> fromId3v2(TagLib::ID3v2::Tag* tag) {
    if (!tag) return std::nullopt;
    const TagLib::ID3v2::FrameList frames = tag->frameListMap()["APIC"];
    const TagLib::ID3v2::AttachedPictureFrame* chosen = nullptr;
    for (auto* frame : frames) {
        auto* pictureFrame = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!pictureFrame) continue;
        // The first picture frame is kept until a front cover appears, which is taken at once:
        // Back, Front, Front gives the first Front.
        if (!chosen || pictureFrame->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) chosen = pictureFrame;
        if (pictureFrame->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) break;
    }
    return chosen ? picture(chosen->picture(), chosen->mimeType()) : std::nullopt;
}

std::optional<CoverPicture> fromPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    const TagLib::FLAC::Picture* chosen = nullptr;
    for (auto* p : pictures)
        if (!chosen || p->type() == TagLib::FLAC::Picture::FrontCover) chosen = p;
    return chosen ? picture(chosen->data(), chosen->mimeType()) : std::nullopt;
}

}  // namespace

std::optional<MediaTags> TagLibReader::readTags(const std::string& path) const {
    silenceTagLib();
    if (!isRegularFile(path)) return std::nullopt;
    const ReadOnlyFile opened(path, true);
    const TagLib::FileRef& file = opened.ref();
    if (file.isNull()) return std::nullopt;
    MediaTags tags;
    if (const TagLib::Tag* tag = file.tag()) {
        tags.title = text(tag->title());
        tags.artist = text(tag->artist());
        tags.album = text(tag->album());
        // TagLib gives 0 when there is no track, which MediaTags also reads as none.
        tags.trackNumber = static_cast<int>(tag->track());
    }
    if (const TagLib::AudioProperties* audio = file.audioProperties())
        if (audio->lengthInMilliseconds() > 0) tags.seconds = audio->lengthInMilliseconds() / 1000.0;
    return tags;
}

std::optional<CoverPicture> TagLibReader::readCover(const std::string& path) const {
    silenceTagLib();
    if (!isRegularFile(path)) return std::nullopt;
    // Audio properties are not read when only a cover is wanted.
    const ReadOnlyFile opened(path, false);
    const TagLib::FileRef& ref = opened.ref();
    if (ref.isNull()) return std::nullopt;
    TagLib::File* file = ref.file();
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) return fromId3v2(mpeg->ID3v2Tag());
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) return fromPictures(flac->pictureList());
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        return vorbis->tag() ? fromPictures(vorbis->tag()->pictureList()) : std::nullopt;
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file))
        return opus->tag() ? fromPictures(opus->tag()->pictureList()) : std::nullopt;
    // MP4 takes the first cover art; only PNG is labelled image/png, anything else image/jpeg.
    // File types other than these five give nothing.
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        TagLib::MP4::Tag* tag = mp4->tag();
        if (!tag || !tag->contains("covr")) return std::nullopt;
        const TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
        if (covers.isEmpty()) return std::nullopt;
        const TagLib::MP4::CoverArt& cover = covers.front();
        return picture(cover.data(), cover.format() == TagLib::MP4::CoverArt::PNG ? "image/png" : "image/jpeg");
    }
    return std::nullopt;
}

}  // namespace tracktide
