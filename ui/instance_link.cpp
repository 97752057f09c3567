/*
 * Keeps a single running start per session over the D-Bus session bus: claim tries to own
 * kServiceName, and the owner exports Open and Raise at kObjectPath, while a later start calls
 * handOver to send its arguments there. Open checks sizes first, splits the NUL-joined paths on
 * the one-thread pool, then emits openRequested and raiseRequested back on the main thread. Each
 * bus failure during claim leads to running alone.
 */
#include "instance_link.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QPointer>

#include <climits>
#include <cstring>

namespace tracktide {

namespace {
const QString kObjectPath = QStringLiteral("/org/tracktide/Tracktide");
const QString kInterface = QStringLiteral("org.tracktide.Tracktide");
// A running start answers at once (the paths are read later); one that
// does not is hung, and this start runs alone rather than wait on it.
constexpr int kAnswerWithinMs = 1000;
}  // namespace

// One thread keeps hand-offs split in arrival order, so their results reach the main thread in
// that order.
InstanceLink::InstanceLink(QObject* parent) : QObject(parent) { splitter_.setMaxThreadCount(1); }

bool InstanceLink::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return true;
    // DontQueueService makes a name already owned fail at once instead of waiting in line for it.
    const auto reply = bus.interface()->registerService(QString::fromLatin1(kServiceName),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) return true;  // the bus would not say: run alone
    // Any other answer means another start holds the name.
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) return false;
    bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots);
    return true;
}

bool InstanceLink::handOver(const std::vector<std::string>& arguments, const std::string& folder) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call;
    if (arguments.empty()) {
        call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), kObjectPath, kInterface, "Raise");
    } else {
        QByteArray joined;
        for (const std::string& argument : arguments) {
            // Separators go only between paths: {"a", "b"} becomes a, NUL, b, with no trailing
            // NUL.
            if (!joined.isEmpty()) joined += '\0';
            joined += QByteArray::fromStdString(argument);
        }
        call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), kObjectPath, kInterface, "Open");
        call << joined << QByteArray::fromStdString(folder);
    }
    // A timeout or an error reply gives false, so the caller can run alone instead.
    return bus.call(call, QDBus::Block, kAnswerWithinMs).type() == QDBusMessage::ReplyMessage;
}

std::vector<std::string> InstanceLink::splitPaths(const QByteArray& joinedPaths) {
    std::vector<std::string> paths;
    const char* from = joinedPaths.constData();
    const char* const end = from + joinedPaths.size();
    while (from < end && paths.size() < static_cast<size_t>(kMostPaths)) {
        const auto* nul = static_cast<const char*>(std::memchr(from, '\0', static_cast<size_t>(end - from)));
        const char* to = nul ? nul : end;
        // Empty pieces from adjacent NULs are skipped: a, NUL, NUL, b gives two paths. Past the
        // last piece, from is end plus one, which ends the loop.
        if (to > from) paths.emplace_back(from, to);
        from = to + 1;
    }
    return paths;
}

void InstanceLink::Open(const QByteArray& joinedPaths, const QByteArray& folder) {
    // Sizes are checked before any work; the error reply goes out only when the bus is the caller,
    // and a direct call just returns.
    if (joinedPaths.size() > kMostBytes || folder.size() >= PATH_MAX) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::LimitsExceeded,
                           QStringLiteral("A hand-off carries at most %1 bytes of paths and a folder shorter "
                                          "than %2 bytes; this one carried %3 and %4.")
                               .arg(kMostBytes)
                               .arg(PATH_MAX)
                               .arg(joinedPaths.size())
                               .arg(folder.size()));
        return;
    }
    QPointer<InstanceLink> self(this);
    // The guarded pointer lets the queued lambda tell whether this object was destroyed while the
    // split ran.
    splitter_.start([self, joinedPaths, folder] {
        std::vector<std::string> paths = splitPaths(joinedPaths);
        // Queued on the application object, the emissions run on the main thread rather than the
        // pool's.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, paths = std::move(paths), folder] {
                if (!self) return;
                if (!paths.empty()) emit self->openRequested(paths, folder.toStdString());
                // The window comes forward even when every path was empty.
                emit self->raiseRequested();
            },
            Qt::QueuedConnection);
    });
}

void InstanceLink::Raise() { emit raiseRequested(); }

}  // namespace tracktide
