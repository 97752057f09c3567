#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

class QFont;
class QGroupBox;
class QToolButton;
class QWidget;

namespace tracktide {

// The pieces the main window and its playlist panel are built from.
// Positions and sizes are in pixels, made from twips by the caller.

// Names `widget` (its object name) and puts it at `where` in its parent.
template <typename W>
W* place(W* widget, const char* name, QRect where) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(where);
    return widget;
}

// The captions were laid out for a narrow font: a condensed face keeps them
// within their boxes.
QFont narrowFont(const QWidget* widget, qreal points);

// A tool button with a picture; with a caption, the caption goes under it.
// `spokenName` is what a screen reader says when there is no caption.
QToolButton* pictureButton(QWidget* parent, const char* name, QRect where, const QIcon& icon,
                           const QString& caption = {}, const QString& spokenName = {});

// Gives a picture button its caption (when it shows one) and its spoken name
// again, as a change of language does.
void setButtonCaption(QToolButton* button, const QString& caption, const QString& spokenName = {});

// A frame's title at a fixed size, as every caption of the layout has, so a
// larger desktop font clips none of them.
QGroupBox* frame(QWidget* parent, const QString& title, const char* name, QRect where);

}  // namespace tracktide
