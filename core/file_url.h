#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tracktide {

// Local paths as file:// URLs and back, through GLib, which keeps a path's
// bytes: a name that is not UTF-8 survives the trip.

// What a text that names a file as a URL comes to: a file:// URL of this
// host, any other URL, or no URL at all (a plain path).
enum class UrlKind { NotAUrl, LocalFile, Other };
UrlKind kindOfUrl(std::string_view text);

// The path a file:// URL of this host names; empty for any other text, or a
// URL GLib will not decode (an escaped '/' or NUL, a fragment).
std::string pathOfFileUrl(std::string_view url);

// Whether `text` begins with `prefix`, which is in lower case, in any case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// The file:// URL of an absolute path; empty for a relative one.
QString fileUrlOf(const std::string& path);

}  // namespace tracktide
