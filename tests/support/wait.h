#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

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

// Runs the event loop until everything queued before the call has run (a
// message box asked for, a notification, a result of a worker posted back);
// returns whether it got there within `ms`.
inline bool settle(int ms = 5000) {
    bool reached = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
    return waitUntil([&reached] { return reached; }, ms);
}

// Runs the event loop for `ms`.
inline void spin(int ms) {
    waitUntil([] { return false; }, ms);
}

}  // namespace tracktide::test
