/*
 * Classifies paths by Qt's MIME database together with a fixed list of extension patterns.
 * kindOfFile handles a single given file and may read its content. isMediaName judges names found
 * in folders by extension alone. isSoundName accepts only audio types. The three lists are
 * function-local statics, built on first use and returned by reference.
 */
#include "media_types.h"

#include <QFile>
#include <QMimeDatabase>

#include <algorithm>

namespace tracktide {

namespace {

const QString kTracktidePlaylistType = QStringLiteral("application/x-tracktide-playlist");

bool hasPatternExtension(const QString& name) {
    // For "song.MP3", dot is 4 and mid() gives ".MP3"; "*.MP3" matches "*.mp3" because the
    // comparison ignores case. A name without a dot gives false.
    const int dot = name.lastIndexOf('.');
    return dot >= 0 && mediaPatterns().contains("*" + name.mid(dot), Qt::CaseInsensitive);
}

bool isOneOf(const QMimeType& type, const QStringList& names) {
    // inherits() counts subtypes as well, so a type derived from a listed type also matches.
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return type.inherits(n); });
}

}  // namespace

const QStringList& mediaPatterns() {
    static const QStringList patterns = {"*.mp3", "*.wav", "*.mid", "*.avi", "*.mpg", "*.mpeg",
                                         "*.mov", "*.au",  "*.asf", "*.wm",  "*.wma", "*.qt"};
    return patterns;
}

bool isTracktidePlaylistName(std::string_view path) {
    // Only the last four bytes are lowered, so "MIX.TTP" matches; names shorter than four bytes
    // never do.
    return path.size() >= 4 && QByteArray(path.data() + path.size() - 4, 4).toLower() == ".ttp";
}

const QStringList& mediaMimeTypes() {
    static const QStringList types = {
        // The Add Files window's types.
        "audio/mpeg", "audio/x-wav", "audio/midi", "video/x-msvideo", "video/mpeg", "video/quicktime",
        "audio/basic", "application/vnd.ms-asf", "audio/x-ms-wma",
        // Others that GStreamer decodes.
        "audio/ogg", "audio/x-vorbis+ogg", "audio/x-opus+ogg", "audio/flac", "audio/mp4", "audio/aac",
        "audio/x-aiff", "audio/webm", "audio/x-matroska", "video/ogg", "video/mp4", "video/webm",
        "video/x-matroska", "video/x-ms-wmv", "video/3gpp", "video/x-flv"};
    return types;
}

const QStringList& playlistMimeTypes() {
    static const QStringList types = {"application/vnd.apple.mpegurl", "audio/x-mpegurl", "audio/x-scpls",
                                      kTracktidePlaylistType};
    return types;
}

FileKind kindOfFile(const std::string& path) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    if (isTracktidePlaylistName(path)) return FileKind::TracktidePlaylist;
    // MatchDefault may look at the file's content when the name leaves the type open.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchDefault);
    if (type.inherits(kTracktidePlaylistType)) return FileKind::TracktidePlaylist;
    if (isOneOf(type, playlistMimeTypes())) return FileKind::ForeignPlaylist;
    // The pattern fallback catches extensions with no MIME type, such as ".wm".
    if (isOneOf(type, mediaMimeTypes()) || hasPatternExtension(name)) return FileKind::Media;
    return FileKind::Other;
}

bool isMediaName(const std::string& name) {
    const QString shown = QFile::decodeName(QByteArray::fromStdString(name));
    if (hasPatternExtension(shown)) return true;
    // MatchExtension never opens the file. A type that also inherits a playlist type is not
    // counted as media.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(shown, QMimeDatabase::MatchExtension);
    return isOneOf(type, mediaMimeTypes()) && !isOneOf(type, playlistMimeTypes());
}

bool isSoundName(const std::string& name) {
    const QString shown = QFile::decodeName(QByteArray::fromStdString(name));
    // Compares the type's own name, not its parents, so only types named "audio/..." count.
    return QMimeDatabase().mimeTypeForFile(shown, QMimeDatabase::MatchExtension).name().startsWith("audio/");
}

}  // namespace tracktide
