#include "icons.h"

#include <QApplication>

// The pictures are compiled into this static library, whose registration
// the linker would drop: nothing refers to it by name.
static void registerPictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

namespace tracktide {

QIcon themedIcon(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

QIcon programIcon() {
    registerPictures();
    QIcon icon;
    for (int size : {16, 32, 48, 128}) icon.addFile(QStringLiteral(":/icons/tracktide-%1.png").arg(size));
    return icon;
}

QIcon toolWindowIcon() {
    registerPictures();
    return QIcon(QStringLiteral(":/icons/tracktide-tools-32.png"));
}

}  // namespace tracktide
