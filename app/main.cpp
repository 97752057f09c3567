#include "app/application.h"
#include "app/command_line.h"
#include "core/folder_path.h"
#include "lifecycle/state_files.h"
#include "playback/gst_engine.h"
#include "ui/command_runner.h"
#include "ui/instance_link.h"
#include "ui/main_window.h"
#include "ui/product.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether Qt has somewhere to show a window; without one it would abort.
bool displayReachable(const tracktide::CommandLine& line) {
    return line.namesPlatform || isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

}  // namespace

// tracktide [OPTION...] [--] [PATH...]: media files, folders, other players'
// playlists, or one Tracktide playlist.
int main(int argc, char* argv[]) {
    // Read before Qt starts: --help and --version need no display.
    const tracktide::CommandLine line = tracktide::readCommandLine(std::vector<std::string>(argv, argv + argc));
    switch (line.action) {
    case tracktide::CommandLine::Action::ShowHelp:
        std::fputs(tracktide::usageText().c_str(), stdout);
        return 0;
    case tracktide::CommandLine::Action::ShowVersion:
        std::printf("tracktide %s\n", tracktide::kVersion);
        return 0;
    case tracktide::CommandLine::Action::Refuse:
        std::fprintf(stderr, "tracktide: %s\nTry 'tracktide --help' for more information.\n", line.refusal.c_str());
        return 2;
    case tracktide::CommandLine::Action::Run:
        break;
    }
    if (!displayReachable(line)) {
        std::fputs("tracktide: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                   stderr);
        return 1;
    }

    // Qt sees its own options only, so a path after "--" is never taken for one.
    std::vector<std::string> qtArguments = line.qtArguments;
    std::vector<char*> qtArgv;
    for (std::string& argument : qtArguments) qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size());
    QApplication qt(qtArgc, qtArgv.data());
    QApplication::setApplicationName("tracktide");
    QApplication::setDesktopFileName("tracktide");
    const std::vector<std::string>& arguments = line.paths;

    // A second start hands its arguments to the running one and ends.
    tracktide::InstanceLink link;
    if (!link.claim() && tracktide::InstanceLink::handOver(arguments, tracktide::currentFolder())) return 0;

    tracktide::Application app(std::make_unique<tracktide::GstEngine>(tracktide::AudioOutput::Desktop),
                               tracktide::StateFiles(tracktide::StateFiles::defaultFolder()));
    // Exit leaves at once: no close handler runs and nothing is written.
    QObject::connect(&app, &tracktide::Application::exitRequested, &qt, [] { QCoreApplication::exit(0); });
    tracktide::CommandRunner& commands = app.commands();
    QObject::connect(&link, &tracktide::InstanceLink::openRequested, &commands,
                     [&commands](const std::vector<std::string>& paths, const std::string& folder) {
                         commands.openPaths(paths, folder, true);
                     });
    QObject::connect(&link, &tracktide::InstanceLink::raiseRequested, &commands, [&commands] { commands.raiseWindow(); });
    // A closed main window ends the program. Qt's own end after the last
    // window closed is called off when any window shows before it is handled,
    // so the end does not rely on it.
    QObject::connect(&app.window(), &tracktide::MainWindow::closing, &qt, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    app.startUp(arguments);
    // Media keys and the desktop's player controls, when there is a session bus.
    app.registerMediaInterface();
    app.show();
    return qt.exec();
}
