#include "lifecycle/state_files.h"
#include "playback/gst_engine.h"
#include "ui/main_window.h"
#include "ui/mpris.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    QApplication::setApplicationName("tracktide");
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [PLAYLIST.ttp]\n", argv[0]);
        return 2;
    }
    const std::string playlist = argc == 2 ? argv[1] : "";

    tracktide::MainWindow window(std::make_unique<tracktide::GstEngine>(tracktide::AudioOutput::Desktop),
                                 tracktide::StateFiles(tracktide::StateFiles::defaultFolder()));
    // Exit leaves at once: no close handler runs and nothing is written.
    QObject::connect(&window, &tracktide::MainWindow::exitRequested, &app, [] { QCoreApplication::exit(0); });
    window.startUp(playlist);
    // Media keys and the desktop's player controls, when there is a session bus.
    tracktide::MprisService mpris(window);
    mpris.registerOnSessionBus();
    window.show();
    return app.exec();
}
