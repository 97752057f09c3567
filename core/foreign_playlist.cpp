#include "foreign_playlist.h"

#include "folder_path.h"
#include "regular_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

namespace tracktide {

namespace {

// A line longer than this cannot name a local file, even as a file:// URL
// escaping every byte; only its start is kept, to tell what it was.
constexpr size_t kLongestLine = 4 * PATH_MAX;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool namesALocalFile(const std::string& path) {
    return !path.empty() && path.size() < PATH_MAX &&
           std::none_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Takes a playlist's lines one at a time and keeps at most `most` entries.
class ForeignPlaylistParser {
public:
    ForeignPlaylistParser(std::string folder, int most) : folder_(std::move(folder)), most_(most) { out_.ok = true; }

    void line(std::string_view text) {
        text = trimmed(text);
        if (text.empty()) return;
        if (format_ == Format::Unknown)
            format_ = startsWithNoCase(text, "[playlist]") ? Format::Pls : Format::M3u;
        if (format_ == Format::Pls)
            plsLine(text);
        else if (text.front() != '#')
            takeEntry(text);
    }

    ForeignPlaylist finish() {
        for (const auto& [n, value] : plsFiles_) takeEntry(value);
        plsFiles_.clear();
        return std::move(out_);
    }

private:
    enum class Format { Unknown, M3u, Pls };

    // One entry's text into a path, counting URLs it cannot play and
    // entries past the most it keeps.
    void takeEntry(std::string_view text) {
        text = trimmed(text);
        if (text.empty()) return;
        const UrlKind url = kindOfUrl(text);
        if (url == UrlKind::Other) {
            ++out_.skippedUrls;
            return;
        }
        if (static_cast<int>(out_.paths.size()) >= most_) {
            ++out_.leftOut;
            return;
        }
        std::string path;
        if (url == UrlKind::LocalFile)
            path = pathOfFileUrl(text);
        else if (text.front() == '/')
            path = std::string(text);
        else
            path = childPath(folder_, text);
        if (namesALocalFile(path)) out_.paths.push_back(std::move(path));
    }

    // FileN= lines, kept in the order of N: no more than `most` of them are
    // held, the ones of the highest numbers giving way.
    void plsLine(std::string_view line) {
        if (!startsWithNoCase(line, "file")) return;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return;
        const std::string number(line.substr(4, equals - 4));
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(number.c_str(), &end, 10);
        if (number.empty() || *end != '\0' || errno != 0) return;
        const std::string_view value = line.substr(equals + 1);
        if (plsFiles_.count(n)) return;  // the first FileN= counts
        if (static_cast<int>(plsFiles_.size()) >= most_) {
            const auto last = std::prev(plsFiles_.end());
            if (n >= last->first) return countLeftOut(value);
            countLeftOut(last->second);
            plsFiles_.erase(last);
        }
        plsFiles_.emplace(n, std::string(value));
    }

    void countLeftOut(std::string_view value) {
        if (kindOfUrl(trimmed(value)) == UrlKind::Other)
            ++out_.skippedUrls;
        else if (!trimmed(value).empty())
            ++out_.leftOut;
    }

    const std::string folder_;
    const int most_;
    Format format_ = Format::Unknown;
    std::map<long, std::string> plsFiles_;
    ForeignPlaylist out_;
};

// Cuts blocks of bytes into lines for the parser, holding at most
// kLongestLine bytes of one line. A last line without LF counts too.
class LineSplitter {
public:
    explicit LineSplitter(ForeignPlaylistParser& parser) : parser_(parser) {}

    void feed(std::string_view block) {
        if (atStart_) {
            atStart_ = false;
            if (block.substr(0, 3) == "\xEF\xBB\xBF") block.remove_prefix(3);  // M3U8's byte order mark
        }
        while (!block.empty()) {
            const auto lf = block.find('\n');
            const std::string_view piece = block.substr(0, lf);
            if (lf != std::string_view::npos && line_.empty()) {
                parser_.line(piece.substr(0, kLongestLine));  // the whole line is in the block
            } else {
                line_.append(piece.substr(0, kLongestLine - std::min(line_.size(), kLongestLine)));
                if (lf != std::string_view::npos) end();
            }
            if (lf == std::string_view::npos) break;
            block.remove_prefix(lf + 1);
        }
    }

    void finish() {
        if (!line_.empty()) end();
    }

private:
    void end() {
        parser_.line(line_);
        line_.clear();
    }

    ForeignPlaylistParser& parser_;
    std::string line_;
    bool atStart_ = true;
};

}  // namespace

ForeignPlaylist parseForeignPlaylist(std::string_view content, const std::string& folder, int most) {
    ForeignPlaylistParser parser(folder, most);
    LineSplitter lines(parser);
    lines.feed(content);
    lines.finish();
    return parser.finish();
}

ForeignPlaylist readForeignPlaylist(const std::string& path, int most) {
    RegularFileReader reader(path);
    ForeignPlaylistParser parser(folderOf(path), most);
    LineSplitter lines(parser);
    for (std::string_view block = reader.next(); !block.empty(); block = reader.next()) lines.feed(block);
    if (!reader.error().empty()) {
        ForeignPlaylist failed;
        failed.error = reader.error();
        return failed;
    }
    lines.finish();
    return parser.finish();
}

}  // namespace tracktide
