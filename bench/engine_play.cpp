// Plays one file through the engine to its end, with audio going to a
// synchronised fake sink, and exits: the engine's side of bench/engine-cpu.
#include "playback/gst_engine.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    tracktide::GstEngine engine(tracktide::AudioOutput::SyncFake);
    QObject::connect(&engine, &tracktide::Player::playStateChanged, [&](int, int now) {
        if (now == tracktide::Player::Stopped)
            QCoreApplication::exit(engine.stopReason() == tracktide::StopReason::EndOfMedia ? 0 : 1);
    });
    if (!engine.open(argv[1]) || !engine.play()) return 1;
    return app.exec();
}
