#include "playback/gst_engine.h"
#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tracktide");
    tracktide::MainWindow window(std::make_unique<tracktide::GstEngine>(tracktide::AudioOutput::Desktop));
    window.show();
    return app.exec();
}
