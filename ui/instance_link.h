#pragma once

#include <QDBusContext>
#include <QObject>
#include <QThreadPool>

#include <string>
#include <vector>

namespace tracktide {

// Keeps one Tracktide to a desktop session: the first start owns a name on
// the session bus; a later start hands its arguments to it and ends. Without
// a session bus, or when the owner of the name does not answer within about
// a second (a hung earlier start), a start runs alone.
class InstanceLink : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tracktide.Tracktide")

public:
    static constexpr const char* kServiceName = "org.tracktide.Tracktide";
    // What one hand-off may carry: the paths of a full playlist, and bytes
    // enough for that many long paths. A larger call is refused unread.
    static constexpr int kMostPaths = 32767;
    static constexpr qsizetype kMostBytes = qsizetype(kMostPaths) * 1024;

    explicit InstanceLink(QObject* parent = nullptr);

    // Claims the session's name; true when this start is the one to run
    // (also when there is no session bus), false when another runs already.
    bool claim();
    // Hands the arguments (made absolute by the receiver against `folder`)
    // to the running start, or asks it to come to the front when there are
    // none. Whether it answered in time.
    static bool handOver(const std::vector<std::string>& arguments, const std::string& folder);
    // The paths of a hand-off (joined by NUL bytes), empty ones left out, at
    // most kMostPaths of them.
    static std::vector<std::string> splitPaths(const QByteArray& joinedPaths);

public slots:
    // Called over the bus: paths joined by NUL bytes, and the folder of the
    // start that sent them, both as the system's bytes. The paths are split
    // off the event loop; openRequested follows once they are.
    Q_SCRIPTABLE void Open(const QByteArray& joinedPaths, const QByteArray& folder);
    Q_SCRIPTABLE void Raise();

signals:
    void openRequested(const std::vector<std::string>& paths, const std::string& folder);
    void raiseRequested();

private:
    QThreadPool splitter_;  // one thread: hand-offs are taken in the order they came
};

}  // namespace tracktide
