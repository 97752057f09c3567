#include "ui/follow_language.h"

#include <QCoreApplication>
#include <QEvent>

namespace tracktide {

namespace {

// Installing or removing a translator sends QEvent::LanguageChange to the
// application object; a follower watches for it there, which also reaches
// texts of objects that are no widgets (actions, menus' titles).
class LanguageFollower : public QObject {
public:
    LanguageFollower(QObject* owner, std::function<void()> apply) : QObject(owner), apply_(std::move(apply)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange) apply_();
        return false;
    }

private:
    std::function<void()> apply_;
};

}  // namespace

void followLanguage(QObject* owner, std::function<void()> apply) {
    apply();
    new LanguageFollower(owner, std::move(apply));
}

}  // namespace tracktide
