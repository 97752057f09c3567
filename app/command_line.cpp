/*
 * Splits argv into the paths the program opens and the arguments passed on to Qt, and decides on
 * help, version or refusal before any Qt object exists. readCommandLine walks the arguments once
 * from index 1 and keeps argv[0] at the front of qtArguments. The first help or version option
 * ends the reading, as does the first unknown option, which refuses. usageText is the text main
 * prints for help.
 */
#include "command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tracktide {

namespace {

// Options that Qt reads itself (QGuiApplication, QApplication and the X11
// platform), with or without a second dash.
constexpr std::array<std::string_view, 15> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "geometry", "qwindowicon",        "icon",          "qwindowtitle", "title",
    "session",  "display",            "name",          "style",        "stylesheet"};
// Qt options that take no value; each is passed on alone.
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
// The options Qt also takes as -name=value.
constexpr std::array<std::string_view, 3> kQtOptionsWithEquals = {"style", "stylesheet", "qmljsdebugger"};

bool oneOf(std::string_view name, auto list) { return std::find(list.begin(), list.end(), name) != list.end(); }

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // argv[0] stays first, so QApplication sees the program name where it expects it.
    if (!arguments.empty()) line.qtArguments.push_back(arguments.front());
    // Returns a copy of the line, so a caller can `return refuse(...)`; any paths gathered so far
    // stay in that copy.
    const auto refuse = [&line](std::string why) {
        line.action = CommandLine::Action::Refuse;
        line.refusal = std::move(why);
        return line;
    };
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Everything after "--" is a path even if it starts with a dash: `tracktide -- -h` gives
        // the path "-h" and no help.
        if (argument == "--") {
            line.paths.insert(line.paths.end(), arguments.begin() + static_cast<long>(i) + 1, arguments.end());
            break;
        }
        // For example, "song.mp3" and "-" are paths, while "-x" goes on to the option checks.
        if (argument.size() < 2 || argument.front() != '-') {  // "-" alone is a name too
            line.paths.push_back(argument);
            continue;
        }
        // Help and version return at once, so later arguments are never looked at: `tracktide -h
        // --bogus` prints help, not a refusal.
        if (argument == "-h" || argument == "--help") {
            line.action = CommandLine::Action::ShowHelp;
            return line;
        }
        if (argument == "-v" || argument == "--version") {
            line.action = CommandLine::Action::ShowVersion;
            return line;
        }
        // Qt's options: -name value or --name value, and -style=value and the like.
        std::string_view name(argument);
        // One or two dashes are treated alike: "-style" and "--style" both give the name "style".
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        const size_t equals = name.find('=');
        // With '=', only the names in kQtOptionsWithEquals pass, and the whole argument is kept as
        // one: "-style=fusion" passes, "--platform=xcb" is refused.
        if (equals != std::string_view::npos) {
            if (!oneOf(name.substr(0, equals), kQtOptionsWithEquals)) return refuse("unknown option '" + argument + "'");
            line.qtArguments.push_back(argument);
        } else if (oneOf(name, kQtOptionsWithValue)) {
            // A value-taking option given as the last argument has nothing to take.
            if (i + 1 >= arguments.size()) return refuse("option '" + argument + "' needs a value");
            line.qtArguments.push_back(argument);
            // The next argument is taken as the value even if it starts with a dash, and ++i keeps
            // it from being read as a path.
            line.qtArguments.push_back(arguments[++i]);
            // main lets the program start without DISPLAY or WAYLAND_DISPLAY when this is set.
            if (name == "platform") line.namesPlatform = true;
        } else if (oneOf(name, kQtFlags)) {
            line.qtArguments.push_back(argument);
        } else {
            return refuse("unknown option '" + argument + "'");
        }
    }
    // Reached only when no help, version or refusal came up, so the action is still Run.
    return line;
}

std::string usageText() {
    return "Usage: tracktide [OPTION...] [--] [PATH...]\n"
           "Plays audio and video files from one playlist.\n"
           "\n"
           "Each PATH is a media file, a folder or a playlist. One Tracktide playlist\n"
           "(.ttp) given alone replaces the playlist and is remembered; media files,\n"
           "folders (with their subfolders) and M3U, M3U8 and PLS playlists are\n"
           "appended, and the first of them plays. When Tracktide already runs, the\n"
           "paths are handed to it.\n"
           "\n"
           "Options:\n"
           "  -h, --help      print this help and exit\n"
           "  -v, --version   print the version and exit\n"
           "  --              end the options: every argument after it is a path\n"
           "Qt's own options are accepted too, such as -platform NAME and -style NAME.\n";
}

}  // namespace tracktide
