#include "instance_link.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace tracktide {

namespace {
const QString kObjectPath = QStringLiteral("/org/tracktide/Tracktide");
const QString kInterface = QStringLiteral("org.tracktide.Tracktide");
constexpr int kAnswerWithinMs = 10000;
}  // namespace

InstanceLink::InstanceLink(QObject* parent) : QObject(parent) {}

bool InstanceLink::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return true;
    const auto reply = bus.interface()->registerService(QString::fromLatin1(kServiceName),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) return true;  // the bus would not say: run alone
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
            if (!joined.isEmpty()) joined += '\0';
            joined += QByteArray::fromStdString(argument);
        }
        call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), kObjectPath, kInterface, "Open");
        call << joined << QByteArray::fromStdString(folder);
    }
    return bus.call(call, QDBus::Block, kAnswerWithinMs).type() == QDBusMessage::ReplyMessage;
}

void InstanceLink::Open(const QByteArray& joinedPaths, const QByteArray& folder) {
    std::vector<std::string> paths;
    for (const QByteArray& path : joinedPaths.split('\0'))
        if (!path.isEmpty()) paths.push_back(path.toStdString());
    emit openRequested(paths, folder.toStdString());
    emit raiseRequested();
}

void InstanceLink::Raise() { emit raiseRequested(); }

}  // namespace tracktide
