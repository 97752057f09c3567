#include "foreign_playlist.h"

#include "regular_file.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <unistd.h>

namespace tracktide {

namespace {

// Larger playlists than this are not read to the end: 32767 entries of
// even long paths fit in it.
constexpr size_t kMostBytes = 16u << 20;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool hasScheme(std::string_view text) {
    const auto colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.begin() + colon, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char wanted, char seen) { return std::tolower(static_cast<unsigned char>(seen)) == wanted; });
}

bool namesALocalFile(const std::string& path) {
    return !path.empty() && path.size() < PATH_MAX &&
           std::none_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// One entry's text into a path, counting URLs it cannot play.
void takeEntry(std::string_view text, const std::string& folder, ForeignPlaylist& out) {
    text = trimmed(text);
    if (text.empty()) return;
    std::string path;
    const UrlKind url = kindOfUrl(text);
    if (url == UrlKind::LocalFile) {
        path = pathOfFileUrl(text);
    } else if (url == UrlKind::Other) {
        ++out.skippedUrls;
        return;
    } else if (text.front() == '/') {
        path = std::string(text);
    } else {
        path = (folder == "/" ? folder : folder + "/") + std::string(text);
    }
    if (namesALocalFile(path)) out.paths.push_back(std::move(path));
}

std::vector<std::string_view> lines(std::string_view content) {
    std::vector<std::string_view> out;
    while (!content.empty()) {
        const auto end = content.find('\n');
        out.push_back(content.substr(0, end));
        if (end == std::string_view::npos) break;
        content.remove_prefix(end + 1);
    }
    return out;
}

void parsePls(const std::vector<std::string_view>& all, const std::string& folder, ForeignPlaylist& out) {
    std::map<long, std::string_view> files;  // FileN=, in the order of N
    for (std::string_view line : all) {
        line = trimmed(line);
        if (!startsWithNoCase(line, "file")) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string number(line.substr(4, equals - 4));
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end != '\0' || errno != 0) continue;
        files.emplace(n, line.substr(equals + 1));
    }
    for (const auto& [n, value] : files) takeEntry(value, folder, out);
}

// The part of a file:// URL after the scheme and an optional "localhost".
std::string_view fileUrlPath(std::string_view url) {
    std::string_view rest = url.substr(7);
    if (startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    return rest;
}

}  // namespace

UrlKind kindOfUrl(std::string_view text) {
    if (startsWithNoCase(text, "file://")) {
        const std::string_view path = fileUrlPath(text);
        return !path.empty() && path.front() == '/' ? UrlKind::LocalFile : UrlKind::Other;  // else another host
    }
    return hasScheme(text) ? UrlKind::Other : UrlKind::NotAUrl;
}

std::string pathOfFileUrl(std::string_view url) {
    const std::string_view path = fileUrlPath(url);
    return QByteArray::fromPercentEncoding(QByteArray(path.data(), qsizetype(path.size()))).toStdString();
}

ForeignPlaylist parseForeignPlaylist(std::string_view content, const std::string& folder) {
    ForeignPlaylist out;
    out.ok = true;
    if (content.size() >= 3 && content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);  // M3U8's BOM
    const auto all = lines(content);
    const auto first = std::find_if(all.begin(), all.end(), [](std::string_view l) { return !trimmed(l).empty(); });
    if (first != all.end() && startsWithNoCase(trimmed(*first), "[playlist]")) {
        parsePls(all, folder, out);
        return out;
    }
    for (std::string_view line : all)
        if (!trimmed(line).empty() && trimmed(line).front() != '#') takeEntry(line, folder, out);
    return out;
}

ForeignPlaylist readForeignPlaylist(const std::string& path) {
    ForeignPlaylist out;
    const RegularFile file(path);
    if (!file.isOpen()) {
        out.error = file.reason();
        return out;
    }
    std::string content;
    char buffer[64 * 1024];
    while (content.size() < kMostBytes) {
        const ssize_t n = ::read(file.descriptor(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = std::strerror(errno);
            return out;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    return parseForeignPlaylist(content, folder);
}

}  // namespace tracktide
