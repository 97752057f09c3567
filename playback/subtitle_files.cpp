/*
 * Finds the subtitle files beside a media file by name, decodes one into UTF-8, and writes a
 * padded temporary copy for the player. subtitleFilesBeside filters the folder listing through
 * isSubtitleFileFor. prepareSubtitles reads through readSubtitleFile and decodeSubtitleBytes,
 * pads, then writes the temporary file. Each failure ends as a reason string instead of text.
 * Names are handled as local 8-bit bytes through QFile::encodeName and decodeName.
 */
#include "subtitle_files.h"

#include "core/natural_compare.h"
#include "core/regular_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <glib.h>

#include <algorithm>
#include <array>

namespace tracktide {

namespace {

// Every extension is four characters; the exact-name sort below relies on that.
constexpr std::array kExtensions{".srt", ".ass", ".ssa", ".vtt", ".sub"};
// Larger than any subtitle file; a bigger one is not read whole.
constexpr size_t kMostBytes = 16 * 1024 * 1024;
// GStreamer's subtitle parser recognises a file only from its first 129
// bytes; a shorter file (one line of text) is padded with blank lines.
constexpr size_t kFewestBytes = 256;

// Compares the last end.size() bytes, ignoring ASCII case.
bool endsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           g_ascii_strncasecmp(text.c_str() + text.size() - end.size(), end.c_str(), end.size()) == 0;
}

std::string extensionOf(const std::string& path) {
    for (const char* extension : kExtensions)
        if (endsWithNoCase(path, extension)) return extension;
    return {};
}

std::string fromWindows1252(const std::string& bytes) {
    gsize written = 0;
    // g_convert returns null when the bytes do not convert, which leads to the fallback below.
    if (gchar* converted = g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", "WINDOWS-1252",
                                     nullptr, &written, nullptr)) {
        std::string text(converted, written);
        g_free(converted);
        return text;
    }
    // The five bytes Windows-1252 leaves undefined: read as Latin-1.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

std::string fromUtf16(const std::string& bytes, QStringConverter::Encoding encoding) {
    QStringDecoder decode(encoding, QStringConverter::Flag::Stateless);
    const QString text = decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return text.toStdString();
}

}  // namespace

bool isSubtitleFileFor(const std::string& fileName, const std::string& mediaBase) {
    const std::string extension = extensionOf(fileName);
    // An empty base matches nothing.
    if (extension.empty() || mediaBase.empty()) return false;
    const std::string stem = fileName.substr(0, fileName.size() - extension.size());
    if (stem == mediaBase) return true;
    // For base "film", "film.en.srt" matches, since the stem is longer, starts with the base and
    // has a dot right after it. "film..srt" has the stem "film.", only one longer than the base,
    // so it does not match, and neither does "filmx.srt".
    return stem.size() > mediaBase.size() + 1 && stem.compare(0, mediaBase.size(), mediaBase) == 0 &&
           stem[mediaBase.size()] == '.';
}

std::vector<std::string> subtitleFilesBeside(const std::string& mediaPath) {
    const QFileInfo media(QFile::decodeName(QByteArray::fromStdString(mediaPath)));
    const std::string name = QFile::encodeName(media.fileName()).toStdString();
    const auto dot = name.rfind('.');
    // Strips the last extension, so "film.mkv" gives "film". A name without a dot, or with only a
    // leading one, stays whole.
    const std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);

    std::vector<std::string> names;
    const QDir folder = media.dir();
    for (const QString& entry : folder.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const std::string entryName = QFile::encodeName(entry).toStdString();
        // The media file itself is left out even when its own name would match.
        if (entryName != name && isSubtitleFileFor(entryName, base)) names.push_back(entryName);
    }
    // With four-character extensions, exactly base plus four is the file named after the media
    // alone, as in "film.srt".
    const auto exact = [&base](const std::string& entry) { return entry.size() == base.size() + 4; };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        // Exact names sort first, then natural order on the decoded names.
        if (exact(a) != exact(b)) return exact(a);
        return naturalCompare(QFile::decodeName(QByteArray::fromStdString(a)),
                              QFile::decodeName(QByteArray::fromStdString(b))) < 0;
    });
    std::vector<std::string> paths;
    const std::string folderPath = QFile::encodeName(folder.path()).toStdString();
    for (const std::string& entry : names) paths.push_back(folderPath + "/" + entry);
    return paths;
}

SubtitleText decodeSubtitleBytes(const std::string& bytes) {
    const auto startsWith = [&bytes](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
    std::string text;
    // The UTF-8 mark is stripped and the rest must be valid. A UTF-16 mark picks the decoder.
    // Without a mark, valid UTF-8 is kept and anything else is read as Windows-1252.
    if (startsWith("\xEF\xBB\xBF")) {
        text = bytes.substr(3);
        if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
            return {{}, "not valid UTF-8 text"};
    } else if (startsWith("\xFF\xFE")) {
        text = fromUtf16(bytes.substr(2), QStringConverter::Utf16LE);
    } else if (startsWith("\xFE\xFF")) {
        text = fromUtf16(bytes.substr(2), QStringConverter::Utf16BE);
    } else if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) {
        text = bytes;
    } else {
        text = fromWindows1252(bytes);
    }
    // A binary file (a VobSub picture file is also named .sub) holds NUL bytes.
    if (text.find('\0') != std::string::npos) return {{}, "not a text file"};
    // A file of only spaces, tabs and line breaks is rejected.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {{}, "the file holds no text"};
    return {std::move(text), {}};
}

SubtitleText readSubtitleFile(const std::string& path) {
    std::string error;
    const auto bytes = readRegularFile(path, kMostBytes, &error);
    // A read failure with no message of its own gets a general reason.
    if (!bytes) return {{}, error.empty() ? "cannot be read" : error};
    return decodeSubtitleBytes(*bytes);
}

PreparedSubtitles prepareSubtitles(const std::string& path) {
    // The original path is kept even on failure, and the copy stays null.
    PreparedSubtitles prepared{{path, {}}, nullptr};
    SubtitleText read = readSubtitleFile(path);
    if (!read.reason.empty()) {
        prepared.file.reason = read.reason;
        return prepared;
    }
    // For example, a 40-byte text gets 216 newlines to reach 256 bytes.
    if (read.text.size() < kFewestBytes) read.text.append(kFewestBytes - read.text.size(), '\n');
    // The copy keeps the recognised extension as its suffix. A path without one gets no suffix.
    auto copy = std::make_shared<QTemporaryFile>(QDir::tempPath() + "/tracktide-subtitles-XXXXXX" +
                                                 QString::fromLatin1(extensionOf(path).c_str()));
    // An open failure, a short write or a failed flush gives a reason. The QTemporaryFile is then
    // released and removes itself.
    if (!copy->open() || copy->write(read.text.data(), static_cast<qint64>(read.text.size())) !=
                             static_cast<qint64>(read.text.size()) || !copy->flush()) {
        prepared.file.reason = "no room to prepare it: " + copy->errorString().toStdString();
        return prepared;
    }
    // Closing leaves the file on disk for as long as the QTemporaryFile lives.
    copy->close();
    prepared.copy = std::move(copy);
    return prepared;
}

}  // namespace tracktide
