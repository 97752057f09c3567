#pragma once

#include <QObject>

#include <string>
#include <vector>

namespace tracktide {

// Keeps one Tracktide to a desktop session: the first start owns a name on
// the session bus; a later start hands its arguments to it and ends. Without
// a session bus every start runs alone.
class InstanceLink : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tracktide.Tracktide")

public:
    static constexpr const char* kServiceName = "org.tracktide.Tracktide";

    explicit InstanceLink(QObject* parent = nullptr);

    // Claims the session's name; true when this start is the one to run
    // (also when there is no session bus), false when another runs already.
    bool claim();
    // Hands the arguments (made absolute by the receiver against `folder`)
    // to the running start, or asks it to come to the front when there are
    // none. Whether it answered.
    static bool handOver(const std::vector<std::string>& arguments, const std::string& folder);

public slots:
    // Called over the bus: paths joined by NUL bytes, and the folder of the
    // start that sent them, both as the system's bytes.
    Q_SCRIPTABLE void Open(const QByteArray& joinedPaths, const QByteArray& folder);
    Q_SCRIPTABLE void Raise();

signals:
    void openRequested(const std::vector<std::string>& paths, const std::string& folder);
    void raiseRequested();
};

}  // namespace tracktide
