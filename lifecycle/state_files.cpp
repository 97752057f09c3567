/*
 * Reads and writes the program's one-line state files in a data folder fixed at construction.
 * Every read goes through a size-capped regular-file read, then firstLine or firstField. Every
 * write goes through writeLine, which creates the missing folders, appends CR LF and replaces the
 * file atomically. The marker file holds kFirstRunToken, which hasFirstRunToken looks for.
 */
#include "state_files.h"

#include "core/regular_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace tracktide {

namespace {

// State files hold one short line; more than this is not read.
constexpr size_t kMaxRead = 64 * 1024;

// Creates the folder and its missing parents; 0 or the reason it failed.
int makeFolders(const std::string& folder) {
    // The search starts at index 1 so the leading '/' of an absolute path never gives an empty
    // prefix. Each prefix is made in turn, so "/a/b/" tries "/a" then "/a/b", and a part that
    // already exists is not an error.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    }
    struct stat st {};
    // The final stat checks that the whole path is a directory, whether or not the loop made it,
    // so a plain file in its place gives ENOTDIR.
    if (::stat(folder.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

std::string StateFiles::defaultFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored and HOME's .config is used instead.
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/tracktide/";
}

std::optional<std::string> StateFiles::read(const char* name) const { return readRegularFile(folder_ + name, kMaxRead); }

std::optional<std::string> StateFiles::readMarker() const {
    const auto content = read("used1ce");
    return content ? firstField(*content) : std::nullopt;
}

std::optional<std::string> StateFiles::readLastDir() const {
    const auto content = read("lastdir.ini");
    return content ? firstLine(*content) : std::nullopt;
}

std::optional<std::string> StateFiles::readLastFile() const {
    const auto content = read("lastfile.ini");
    return content ? firstLine(*content) : std::nullopt;
}

WriteResult StateFiles::writeLine(const char* name, std::string_view text) const {
    // When the folders cannot be made, the errno text is returned and nothing is written.
    if (const int err = makeFolders(folder_)) return {false, std::strerror(err)};
    std::string line(text);
    line += "\r\n";
    return writeFileAtomically(folder_ + name, line);
}

WriteResult StateFiles::writeMarker() const { return writeLine("used1ce", kFirstRunToken); }
WriteResult StateFiles::writeLastDir(const std::string& text) const { return writeLine("lastdir.ini", text); }
WriteResult StateFiles::writeLastFile(const std::string& text) const { return writeLine("lastfile.ini", text); }

std::optional<std::string> firstLine(std::string_view content) {
    if (content.empty()) return std::nullopt;
    // Without a newline the whole content is the line; every CR in it is dropped, not only a
    // trailing one.
    std::string_view line = content.substr(0, content.find('\n'));
    std::string out;
    out.reserve(line.size());
    for (char c : line)
        if (c != '\r') out += c;
    return out;
}

std::optional<std::string> firstField(std::string_view content) {
    auto line = firstLine(content);
    if (!line) return std::nullopt;
    std::string_view rest = *line;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // An opening quote takes everything up to the next quote, commas included, or the rest of the
    // line when there is no closing quote: ' "a,b",c' gives a,b and 'x,y' gives x.
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        return std::string(rest.substr(0, rest.find('"')));
    }
    return std::string(rest.substr(0, rest.find(',')));
}

bool hasFirstRunToken(std::string_view marker) { return marker.find(kFirstRunToken) != std::string_view::npos; }

}  // namespace tracktide
