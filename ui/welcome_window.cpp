/*
 * Lays out a first-run greeting window at fixed positions given in twips and sets its texts
 * whenever the language changes. Both buttons close the window, and Help shows the help first.
 * Because WA_DeleteOnClose is set, every close also destroys the window. Return, Enter and Escape
 * close it from whichever control has focus.
 */
#include "welcome_window.h"

#include "ui/follow_language.h"
#include "ui/help.h"
#include "ui/icons.h"
#include "ui/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tracktide {

namespace {

// Makes a word-wrapped, top-left aligned label at a fixed rectangle, in a 9.75 point font.
QLabel* wrappedLabel(QWidget* parent, const char* name, QRect where) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(where);
    QFont font = label->font();
    font.setPointSizeF(9.75);
    label->setFont(font);
    return label;
}

}  // namespace

WelcomeWindow::WelcomeWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("welcomeWindow");
    // Closing frees the window, so a QPointer to it turns null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon());
    // 5820 by 4620 twips make 388 by 308 pixels; the position 2250, 1725 makes 150, 115.
    resize(fromTwips(5820), fromTwips(4620));
    move(fromTwips(2250), fromTwips(1725));

    QLabel* greeting = wrappedLabel(this, "greeting", twips(150, 180, 5415, 1215));
    auto* picture = new QLabel(this);
    picture->setObjectName("picture");
    picture->setGeometry(twips(2220, 1350, 1410, 1470));
    picture->setScaledContents(true);
    // The 128-pixel icon is stretched by setScaledContents to the 94 by 98 pixel label.
    picture->setPixmap(programIcon().pixmap(128, 128));
    QLabel* suggestion = wrappedLabel(this, "suggestion", twips(180, 2820, 5415, 705));

    auto* help = new QPushButton(this);
    help->setObjectName("helpButton");
    help->setGeometry(twips(900, 3720, 1455, 795));
    auto* carryOn = new QPushButton(this);
    carryOn->setObjectName("continueButton");
    carryOn->setGeometry(twips(3630, 3720, 1455, 795));
    // The widget pointers are captured by value; the texts are set again on each language change.
    followLanguage(this, [=, this] {
        setWindowTitle(tr("Welcome to Tracktide"));
        greeting->setText(
            tr("Welcome! This is the first time Tracktide has been run on this computer. We hope you enjoy it."));
        suggestion->setText(tr("Click \"Help\" to find out how to use Tracktide, or \"Continue\" when you are ready."));
        help->setText(tr("Help"));
        carryOn->setText(tr("Continue"));
    });
    connect(help, &QPushButton::clicked, this, [this] {
        // Help is shown before closing, because closing also deletes this window.
        showHelp();
        close();
    });
    connect(carryOn, &QPushButton::clicked, this, &QWidget::close);
    setTabOrder(help, carryOn);
    // Help has the first focus, and Tab moves on to Continue.
    help->setFocus();
}

void WelcomeWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Return, Enter and Escape all close the window, the same as Continue.
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

}  // namespace tracktide
