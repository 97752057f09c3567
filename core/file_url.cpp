/*
 * Tells local file URLs, other URLs and plain paths apart, and converts between paths and file
 * URLs through GLib. kindOfUrl looks only at the prefix and the form of the scheme. pathOfFileUrl
 * then has GLib decode the URL, and it keeps the result only when GLib reports no host or
 * "localhost".
 */
#include "file_url.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

namespace tracktide {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char wanted, char seen) { return std::tolower(static_cast<unsigned char>(seen)) == wanted; });
}

namespace {

bool hasScheme(std::string_view text) {
    const auto colon = text.find("://");
    // A text starting with "://" has no scheme and counts as a plain path.
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.begin() + colon, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace

UrlKind kindOfUrl(std::string_view text) {
    if (startsWithNoCase(text, "file://")) {
        std::string_view path = text.substr(7);
        if (startsWithNoCase(path, "localhost/")) path.remove_prefix(9);
        return !path.empty() && path.front() == '/' ? UrlKind::LocalFile : UrlKind::Other;  // else another host
    }
    return hasScheme(text) ? UrlKind::Other : UrlKind::NotAUrl;
}

std::string pathOfFileUrl(std::string_view url) {
    // The NUL check is needed because c_str() would end the URL at an embedded NUL.
    if (kindOfUrl(url) != UrlKind::LocalFile || url.find('\0') != std::string_view::npos) return {};
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(std::string(url).c_str(), &host, nullptr);
    const bool local = !host || g_ascii_strcasecmp(host, "localhost") == 0;
    std::string out = path && local ? std::string(path) : std::string();
    g_free(host);
    g_free(path);
    return out;
}

QString fileUrlOf(const std::string& path) {
    gchar* url = path.find('\0') == std::string::npos ? g_filename_to_uri(path.c_str(), nullptr, nullptr) : nullptr;
    // GLib escapes every non-ASCII byte, so the URL is pure ASCII.
    const QString out = url ? QString::fromLatin1(url) : QString();
    g_free(url);
    return out;
}

}  // namespace tracktide
