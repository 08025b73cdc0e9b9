// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/screenreader.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QString>

#if defined(ZAL_SCREEN_READER_DBUS)
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace zal::toolkit {

namespace {

std::optional<bool> &answerForTesting()
{
    static std::optional<bool> answer;
    return answer;
}

#if defined(ZAL_SCREEN_READER_DBUS)

// A bus that does not answer at once is taken as saying no: the program never hangs on it.
constexpr int kBusTimeoutMs = 250;

const QString kStatusService = QStringLiteral("org.a11y.Bus");
const QString kStatusPath = QStringLiteral("/org/a11y/bus");
const QString kRegistryService = QStringLiteral("org.a11y.atspi.Registry");
const QString kDesktopPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString kProbeConnection = QStringLiteral("zal-screen-reader");

QDBusMessage callOn(const QDBusConnection &bus, const QDBusMessage &call)
{
    return bus.call(call, QDBus::Block, kBusTimeoutMs);
}

QVariant property(const QDBusConnection &bus, const QString &service, const QString &path,
    const QString &interface, const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = callOn(bus, call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// The accessibility bus, whose address the session bus gives; one connection for the run.
QDBusConnection accessibilityBus(const QDBusConnection &session)
{
    const QDBusConnection kept(kProbeConnection);
    if (kept.isConnected())
        return kept;
    const QDBusMessage reply = callOn(session,
        QDBusMessage::createMethodCall(
            kStatusService, kStatusPath, kStatusService, QStringLiteral("GetAddress")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return kept;
    const QString address = reply.arguments().constFirst().toString();
    QDBusConnection::disconnectFromBus(kProbeConnection); // a failed attempt is not kept
    return QDBusConnection::connectToBus(address, kProbeConnection);
}

qint64 processOf(const QDBusConnection &bus, const QString &service)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetConnectionUnixProcessID"));
    call << service;
    const QDBusMessage reply = callOn(bus, call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    return reply.arguments().constFirst().toLongLong();
}

// The registry's desktop holds one child per accessible application; Orca is one, by its name.
bool orcaOnBus(const QDBusConnection &bus)
{
    const QDBusMessage reply = callOn(bus,
        QDBusMessage::createMethodCall(
            kRegistryService, kDesktopPath, kAccessibleInterface, QStringLiteral("GetChildren")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const auto children = reply.arguments().constFirst().value<QDBusArgument>();
    QList<std::pair<QString, QString>> applications;
    children.beginArray();
    while (!children.atEnd()) {
        QString service;
        QDBusObjectPath path;
        children.beginStructure();
        children >> service >> path;
        children.endStructure();
        applications.append({ service, path.path() });
    }
    children.endArray();
    for (const auto &[service, path] : applications) {
        // The program itself is one of them: asked over the bus, it could not answer while it
        // waits for the answer.
        if (processOf(bus, service) == QCoreApplication::applicationPid())
            continue;
        const QVariant name
            = property(bus, service, path, kAccessibleInterface, QStringLiteral("Name"));
        if (name.toString().compare(QStringLiteral("orca"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool askPlatform()
{
    // Without a session bus D-Bus would launch one, which outlives the program.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return false;
    const QVariant enabled = property(session, kStatusService, kStatusPath,
        QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"));
    if (enabled.toBool())
        return true;
    const QDBusConnection bus = accessibilityBus(session);
    return bus.isConnected() && orcaOnBus(bus);
}

#elif defined(Q_OS_WIN)

bool askPlatform()
{
    BOOL running = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
}

#else

bool askPlatform()
{
    return QAccessible::isActive();
}

#endif

} // namespace

bool screenReaderRunning()
{
    if (const std::optional<bool> answer = answerForTesting())
        return *answer;
    return askPlatform();
}

void setScreenReaderRunningForTesting(std::optional<bool> running)
{
    answerForTesting() = running;
}

} // namespace zal::toolkit
