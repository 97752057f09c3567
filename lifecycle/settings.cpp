#include "settings.h"

#include "core/regular_file.h"

#include <QDir>
#include <QFile>


namespace tracktide {

namespace {
constexpr const char* kFileName = "settings.ini";
constexpr size_t kMostBytes = 4096;
}  // namespace

const char* Settings::replayGainName() const {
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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "show-titles=1") settings.showTitles = true;
        if (line == "show-titles=0") settings.showTitles = false;
        if (line == "shuffle=1") settings.shuffle = true;
        if (line == "shuffle=0") settings.shuffle = false;
        if (line == "replaygain=off") settings.replayGain = ReplayGainMode::Off;
        if (line == "replaygain=track") settings.replayGain = ReplayGainMode::Track;
        if (line == "replaygain=album") settings.replayGain = ReplayGainMode::Album;
        start = end + 1;
    }
    return settings;
}

WriteResult Settings::write(const std::string& folder) const {
    QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folder)));
    const std::string content = std::string("show-titles=") + (showTitles ? "1" : "0") + "\r\n" +
                                "shuffle=" + (shuffle ? "1" : "0") + "\r\n" + "replaygain=" + replayGainName() + "\r\n";
    return writeFileAtomically(folder + kFileName, content);
}

}  // namespace tracktide
