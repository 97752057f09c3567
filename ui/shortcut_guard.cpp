#include "ui/shortcut_guard.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace tracktide {

namespace {
// Keys a text field keeps for itself even where a menu shortcut uses them.
bool isTypingKey(const QKeySequence& keys) {
    return keys == QKeySequence(Qt::Key_Space) || keys == QKeySequence(Qt::Key_Left) ||
           keys == QKeySequence(Qt::Key_Right);
}
}  // namespace

ShortcutGuard::ShortcutGuard(std::vector<QKeySequence> shortcuts, QObject* parent)
    : QObject(parent), shortcuts_(std::move(shortcuts)) {}

void ShortcutGuard::watch(QWidget* control) { control->installEventFilter(this); }

bool ShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (qobject_cast<QScrollBar*>(watched)) {
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) key->accept();
        return false;
    }
    const QKeySequence pressed(key->keyCombination());
    if (isTypingKey(pressed)) return false;
    // Left unaccepted, so the shortcut runs instead of the control's own key.
    return std::find(shortcuts_.begin(), shortcuts_.end(), pressed) != shortcuts_.end();
}

}  // namespace tracktide
