/*
 * Reads and writes the settings as key=value lines in settings.ini. read applies each line it
 * recognises and ignores the rest, so a missing or unreadable file gives the defaults and a later
 * line overrides an earlier one. write emits the current values as CR LF lines and replaces the
 * file atomically.
 */
#include "settings.h"

#include "core/regular_file.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <string_view>


namespace tracktide {

namespace {
constexpr const char* kFileName = "settings.ini";
constexpr size_t kMostBytes = 4096;
constexpr std::string_view kPositionKey = "window-position=";
constexpr int kFarthest = 1'000'000;  // pixels; farther is no screen's, and no sum of them overflows

// "window-position=X,Y", two whole numbers that may be negative.
std::optional<QPoint> positionIn(std::string_view line) {
    if (!line.starts_with(kPositionKey)) return std::nullopt;
    const std::string_view value = line.substr(kPositionKey.size());
    // Exactly two numbers: "-20,35" gives (-20, 35), while "1,2,3" or "1,x" give nothing.
    const QList<QByteArray> numbers = QByteArray(value.data(), qsizetype(value.size())).split(',');
    if (numbers.size() != 2) return std::nullopt;
    bool xRead = false, yRead = false;
    const int x = numbers[0].toInt(&xRead), y = numbers[1].toInt(&yRead);
    // A number beyond the limit discards the whole position rather than clamping it.
    if (!xRead || !yRead || std::abs(x) > kFarthest || std::abs(y) > kFarthest) return std::nullopt;
    return QPoint(x, y);
}
}  // namespace

const char* Settings::replayGainName() const {
    // Off, and any value outside the three, are written as "off".
    switch (replayGain) {
    case ReplayGainMode::Track:
        return "track";
    case ReplayGainMode::Album:
        return "album";
    case ReplayGainMode::Off:
        break;
    }
    return "off";
}

Settings Settings::read(const std::string& folder) {
    Settings settings;
    const std::optional<std::string> read = readRegularFile(folder + kFileName, kMostBytes);
    if (!read) return settings;
    const std::string& content = *read;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        // Lines are split on LF; one trailing CR is dropped so that CR LF files match the exact
        // comparisons below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A value other than the listed ones, e.g. shuffle=2, changes nothing.
        if (line == "show-titles=1") settings.showTitles = true;
        if (line == "show-titles=0") settings.showTitles = false;
        if (line == "shuffle=1") settings.shuffle = true;
        if (line == "shuffle=0") settings.shuffle = false;
        // The rest of the line is kept as it stands, even when empty.
        if (line.starts_with("language=")) settings.language = line.substr(std::string_view("language=").size());
        if (line == "notifications=1") settings.notifications = true;
        if (line == "notifications=0") settings.notifications = false;
        if (const auto position = positionIn(line)) settings.windowPosition = position;
        if (line == "replaygain=off") settings.replayGain = ReplayGainMode::Off;
        if (line == "replaygain=track") settings.replayGain = ReplayGainMode::Track;
        if (line == "replaygain=album") settings.replayGain = ReplayGainMode::Album;
        start = end + 1;
    }
    return settings;
}

WriteResult Settings::write(const std::string& folder) const {
    // The folder is created first so that the atomic write has somewhere to go.
    QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folder)));
    std::string content = std::string("show-titles=") + (showTitles ? "1" : "0") + "\r\n" +
                          "shuffle=" + (shuffle ? "1" : "0") + "\r\n" +
                          "notifications=" + (notifications ? "1" : "0") + "\r\n" +
                          "replaygain=" + replayGainName() + "\r\n";
    // Language and position are written only when set, so a missing key reads back as the default.
    if (!language.empty()) content += "language=" + language + "\r\n";
    if (windowPosition)
        content += std::string(kPositionKey) + std::to_string(windowPosition->x()) + "," +
                   std::to_string(windowPosition->y()) + "\r\n";
    return writeFileAtomically(folder + kFileName, content);
}

}  // namespace tracktide
