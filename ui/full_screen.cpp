/*
 * Switches the main window between its normal layout and a screen-filling picture, following the
 * command runner's fullScreenChanged signal through apply, which calls enter or leave only on a
 * real change. Entering records the window's and the picture's geometry, the focused widget and
 * each control it hides; leaving gives them back, so the two must alternate. Keys and a
 * double-click ask the runner rather than switching here. Event filters on the window, client and
 * picture show the pointer on motion, keep the picture at the client's size and follow a full
 * screen ended from outside.
 */
#include "ui/full_screen.h"

#include "ui/command_runner.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

namespace tracktide {

FullScreenView::FullScreenView(const Parts& parts, CommandRunner& commands)
    : QObject(&parts.window), parts_(parts), commands_(commands) {
    // Every way of switching ends in this one slot, so enter and leave always run from the
    // runner's state.
    connect(&commands_, &CommandRunner::fullScreenChanged, this, &FullScreenView::apply);

    // F enters and leaves as F11 does; a text field keeps it for typing,
    // since it is no shortcut of the table (see ShortcutGuard).
    auto* toggle = new QAction(&parts_.window);
    toggle->setShortcut(QKeySequence(Qt::Key_F));
    connect(toggle, &QAction::triggered, &commands_, [this] { commands_.run(Command::FullScreen); });
    parts_.window.addAction(toggle);
    // Escape only leaves; in the window it is left to the controls.
    escape_ = new QAction(&parts_.window);
    escape_->setShortcut(QKeySequence(Qt::Key_Escape));
    // Stays disabled until enter, so outside full screen Escape still reaches the controls.
    escape_->setEnabled(false);
    connect(escape_, &QAction::triggered, &commands_, [this] { commands_.setFullScreen(false); });
    parts_.window.addAction(escape_);

    pointerTimer_.setSingleShot(true);
    pointerTimer_.setInterval(kPointerHideMs);
    connect(&pointerTimer_, &QTimer::timeout, this, &FullScreenView::hidePointer);

    parts_.window.installEventFilter(this);
    parts_.client.installEventFilter(this);
    parts_.picture.installEventFilter(this);
}

void FullScreenView::apply(bool on) {
    // A repeated state is ignored: entering twice would overwrite the saved geometry with the
    // full-screen one.
    if (on == active_) return;
    if (on)
        enter();
    else
        leave();
}

void FullScreenView::enter() {
    QMainWindow& window = parts_.window;
    active_ = true;
    savedGeometry_ = window.geometry();
    savedPicture_ = parts_.picture.geometry();
    savedFocus_ = window.focusWidget();
    hidden_.clear();
    // Only controls visible now are recorded, so leaving shows what entering hid and keeps already
    // hidden ones hidden.
    if (!window.menuBar()->isHidden()) hidden_.append(window.menuBar());
    for (QObject* child : parts_.client.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != &parts_.picture && !widget->isWindow() && !widget->isHidden()) hidden_.append(widget);
    }
    for (const QPointer<QWidget>& widget : hidden_) widget->hide();

    // The window keeps a fixed size otherwise; here it takes the screen's.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    for (QWidget* widget : {static_cast<QWidget*>(&window), &parts_.client}) {
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    parts_.picture.setGeometry(parts_.client.rect());
    // Tracking makes MouseMove arrive without a button held, which is what brings the hidden
    // pointer back.
    parts_.picture.setMouseTracking(true);
    window.showFullScreen();
    escape_->setEnabled(true);
    parts_.picture.setFocus();
    pointerTimer_.start();
}

void FullScreenView::leave() {
    QMainWindow& window = parts_.window;
    active_ = false;
    escape_->setEnabled(false);
    pointerTimer_.stop();
    showPointer();
    parts_.picture.setMouseTracking(false);
    // Only the full-screen bit is cleared, keeping any other state flags the window had.
    window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
    for (const QPointer<QWidget>& widget : hidden_)
        if (widget) widget->show();
    hidden_.clear();
    parts_.picture.setGeometry(savedPicture_);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    parts_.restoreLayout();
    // The geometry goes back last, after the fixed-size constraint and restoreLayout, which could
    // otherwise resize the window again.
    window.setGeometry(savedGeometry_);
    if (savedFocus_) savedFocus_->setFocus();
}

void FullScreenView::showPointer() {
    if (!pointerHidden_) return;
    pointerHidden_ = false;
    parts_.window.unsetCursor();
}

void FullScreenView::hidePointer() {
    // A timeout arriving after leaving, or a second one, changes nothing.
    if (!active_ || pointerHidden_) return;
    pointerHidden_ = true;
    parts_.window.setCursor(Qt::BlankCursor);
}

bool FullScreenView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == &parts_.picture) {
            // The runner toggles and its signal reaches apply; the double-click is consumed so the
            // picture never sees it.
            commands_.run(Command::FullScreen);
            return true;
        }
        break;
    case QEvent::MouseMove:
        // Motion over any watched object restarts the two-second countdown.
        if (active_) {
            showPointer();
            pointerTimer_.start();
        }
        break;
    case QEvent::Resize:
        if (active_ && watched == &parts_.client) parts_.picture.setGeometry(parts_.client.rect());
        break;
    case QEvent::WindowStateChange:
        // Ended by someone else (the window manager, a raise): follow it.
        if (active_ && watched == &parts_.window && !(parts_.window.windowState() & Qt::WindowFullScreen))
            commands_.setFullScreen(false);
        break;
    default:
        break;
    }
    return false;
}

}  // namespace tracktide
