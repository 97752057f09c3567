#pragma once

#include <QKeySequence>
#include <QObject>

#include <vector>

class QWidget;

namespace tracktide {

// Decides, for the controls it watches, who gets a key that is also a menu
// shortcut: a focused scroll bar keeps its arrows; a text field keeps Space
// and the arrows, but not the other keys it would claim for itself (Ctrl+U
// deletes its line): there the menus win.
class ShortcutGuard : public QObject {
    Q_OBJECT

public:
    ShortcutGuard(std::vector<QKeySequence> shortcuts, QObject* parent = nullptr);
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QKeySequence> shortcuts_;
};

}  // namespace tracktide
