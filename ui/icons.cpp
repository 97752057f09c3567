#include "icons.h"

#include <QApplication>

namespace tracktide {

QIcon themedIcon(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 128}) icon.addFile(QStringLiteral(":/icons/tracktide-%1.png").arg(size));
    return icon;
}

QIcon toolWindowIcon() { return QIcon(QStringLiteral(":/icons/tracktide-tools-32.png")); }

}  // namespace tracktide
