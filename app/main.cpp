#include "app/application.h"
#include "core/folder_path.h"
#include "lifecycle/state_files.h"
#include "playback/gst_engine.h"
#include "ui/command_runner.h"
#include "ui/instance_link.h"

#include <QApplication>

#include <string>
#include <vector>

// tracktide [PATH...]: media files, folders, other players' playlists, or one
// Tracktide playlist.
int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);  // takes Qt's own options out of argv
    QApplication::setApplicationName("tracktide");
    QApplication::setDesktopFileName("tracktide");
    const std::vector<std::string> arguments(argv + 1, argv + argc);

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
    app.startUp(arguments);
    // Media keys and the desktop's player controls, when there is a session bus.
    app.registerMediaInterface();
    app.show();
    return qt.exec();
}
