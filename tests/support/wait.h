#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <memory>

namespace tracktide::test {

// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
inline bool waitUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop until everything posted to it before this call has
// been handled, then what that posted in turn, `rounds` times over: a wait
// on the queued work itself rather than on the clock. False if the loop did
// not get there within `ms`.
inline bool settle(int rounds = 3, int ms = 5000) {
    for (int i = 0; i < rounds; ++i) {
        auto reached = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
        if (!waitUntil([&reached] { return *reached; }, ms)) return false;
    }
    return true;
}

// Runs the event loop for `ms`.
inline void spin(int ms) {
    waitUntil([] { return false; }, ms);
}

}  // namespace tracktide::test
