#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>

class QAction;
class QMainWindow;
class QWidget;

namespace tracktide {

class CommandRunner;

// Full screen for the main window: only the picture shows, filling the
// screen (the picture keeps its proportions, with black bars), the menu
// bar and every other control hidden, the pointer hidden after two
// seconds without motion. It follows the command runner's Full Screen;
// F, a double-click on the picture and Escape (which only leaves) are its
// own keys beside the table's F11. Leaving gives back the window's exact
// place, size and layout. The picture is the same widget at the screen's
// size, so the player makes its frames at that size, as for the window.
class FullScreenView : public QObject {
    Q_OBJECT

public:
    static constexpr int kPointerHideMs = 2000;

    struct Parts {
        QMainWindow& window;
        QWidget& client;   // the window's central widget
        QWidget& picture;  // the one child of `client` shown in full screen
        std::function<void()> restoreLayout;  // lays the window out as it was
    };
    FullScreenView(const Parts& parts, CommandRunner& commands);

    bool active() const { return active_; }
    // Whether the pointer is hidden over the picture now.
    bool pointerHidden() const { return pointerHidden_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(bool on);
    void enter();
    void leave();
    void showPointer();
    void hidePointer();

    Parts parts_;
    CommandRunner& commands_;
    bool active_ = false;
    bool pointerHidden_ = false;
    QTimer pointerTimer_;
    QAction* escape_ = nullptr;
    QRect savedGeometry_;     // the window's frame-less geometry before
    QRect savedPicture_;      // the picture's place in the client area
    QPointer<QWidget> savedFocus_;
    QList<QPointer<QWidget>> hidden_;  // what entering hid, shown again on leaving
};

}  // namespace tracktide
