/*
 * Builds the named, placed controls of the fixed layout. pictureButton and frame both go through
 * place, then give the control a condensed font from narrowFont at a fixed point size so captions
 * fit their boxes. setButtonCaption sets the text and the spoken name, and can be called again to
 * relabel a button.
 */
#include "ui/control_helpers.h"

#include <QFont>
#include <QGroupBox>
#include <QToolButton>

namespace tracktide {

QFont narrowFont(const QWidget* widget, qreal points) {
    QFont font = widget->font();
    font.setPointSizeF(points);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

QToolButton* pictureButton(QWidget* parent, const char* name, QRect where, const QIcon& icon,
                           const QString& caption, const QString& spokenName) {
    auto* button = place(new QToolButton(parent), name, where);
    button->setIcon(icon);
    setButtonCaption(button, caption, spokenName);
    button->setFocusPolicy(Qt::StrongFocus);
    if (caption.isEmpty()) {
        // Without a caption the icon fills two thirds of the button: a 36×30 box gives a 24×20
        // icon.
        button->setIconSize(where.size() * 2 / 3);
    } else {
        button->setFont(narrowFont(button, 8.25));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // With a caption underneath, the icon stays 24×24 so the text keeps its room.
        button->setIconSize(QSize(24, 24));
    }
    return button;
}

void setButtonCaption(QToolButton* button, const QString& caption, const QString& spokenName) {
    button->setText(caption);
    // What a screen reader says: the caption without its mnemonic, or the role.
    button->setAccessibleName(spokenName.isEmpty() ? QString(caption).remove('&') : spokenName);
}

QGroupBox* frame(QWidget* parent, const QString& title, const char* name, QRect where) {
    auto* box = place(new QGroupBox(title, parent), name, where);
    box->setFont(narrowFont(box, 9.75));
    return box;
}

}  // namespace tracktide
