#pragma once

#include <string>
#include <vector>

namespace tracktide {

// What the command line asks for, read before any window exists, so that
// --help and --version answer without a display.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    // Paths as the system's bytes, in the order given.
    std::vector<std::string> paths;
    // argv[0] and Qt's own options (-platform xcb, -style fusion...), for QApplication.
    std::vector<std::string> qtArguments;
    bool namesPlatform = false;  // -platform was given
    std::string refusal;         // with Refuse: what was wrong, naming the option
};

// Reads `arguments` (argv, argv[0] first). Every argument after "--" is a path.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// The text --help prints.
std::string usageText();

}  // namespace tracktide
