#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tracktide");
    QMainWindow window;
    window.setWindowTitle("Tracktide");
    window.show();
    return app.exec();
}
