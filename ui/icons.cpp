#include "icons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace tracktide {

namespace {

// With no icon theme set, as under a bare window manager, Qt searches
// hicolor, which holds application icons only: each search costs about 2 ms
// of start-up and finds nothing.
bool desktopHasIconTheme() {
    const QString theme = QIcon::themeName();
    return !theme.isEmpty() && theme != QLatin1String("hicolor");
}

}  // namespace

// The style's icon is made only when the theme has none: it is read from
// image files, which start-up need not pay for on a themed desktop.
QIcon themedIcon(const char* name, QStyle::StandardPixmap fallback) {
    if (desktopHasIconTheme()) {
        QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
        if (!themed.isNull() && !themed.availableSizes().isEmpty()) return themed;
    }
    return QApplication::style()->standardIcon(fallback);
}

namespace {

void drawGlyph(QPainter& painter, Glyph glyph, qreal size) {
    const qreal m = size * 0.2;  // margin
    const qreal w = size - 2 * m;
    const auto triangle = [&](qreal left, qreal width, bool pointsRight) {
        const qreal tip = pointsRight ? left + width : left;
        const qreal back = pointsRight ? left : left + width;
        painter.drawPolygon(QPolygonF{{back, m}, {tip, size / 2}, {back, size - m}});
    };
    switch (glyph) {
    case Glyph::Play:
        triangle(m + w * 0.1, w * 0.85, true);
        break;
    case Glyph::Stop:
        painter.drawRect(QRectF(m + w * 0.08, m + w * 0.08, w * 0.84, w * 0.84));
        break;
    case Glyph::Previous:
        painter.drawRect(QRectF(m, m, w * 0.14, w));
        triangle(m + w * 0.14, w * 0.43, false);
        triangle(m + w * 0.57, w * 0.43, false);
        break;
    case Glyph::Next:
        triangle(m, w * 0.43, true);
        triangle(m + w * 0.43, w * 0.43, true);
        painter.drawRect(QRectF(m + w * 0.86, m, w * 0.14, w));
        break;
    case Glyph::Exit: {
        QPen pen(painter.brush().color(), size * 0.12, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(m, m), QPointF(size - m, size - m));
        painter.drawLine(QPointF(size - m, m), QPointF(m, size - m));
        break;
    }
    }
}

QPixmap glyphPixmap(Glyph glyph, const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    drawGlyph(painter, glyph, size);
    return pixmap;
}

}  // namespace

QIcon glyphIcon(Glyph glyph, const QPalette& palette) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(glyphPixmap(glyph, palette.color(QPalette::Active, QPalette::ButtonText), size),
                       QIcon::Normal);
        icon.addPixmap(glyphPixmap(glyph, palette.color(QPalette::Disabled, QPalette::ButtonText), size),
                       QIcon::Disabled);
    }
    return icon;
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 128}) icon.addFile(QStringLiteral(":/icons/tracktide-%1.png").arg(size));
    return icon;
}

QIcon toolWindowIcon() {
    return QIcon(QStringLiteral(":/icons/tracktide-tools-32.png"));
}

}  // namespace tracktide
