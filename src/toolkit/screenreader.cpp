// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/screenreader.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QString>

#if defined(ZAL_SCREEN_READER_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <algorithm>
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

// Whether the process is Orca: its name, or the script a Python runs ("python3 /usr/bin/orca").
bool isOrca(qint64 pid)
{
    const QString folder = QStringLiteral("/proc/%1/").arg(pid);
    QFile name(folder + QStringLiteral("comm"));
    if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "orca")
        return true;
    QFile command(folder + QStringLiteral("cmdline"));
    if (!command.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> arguments = command.read(4096).split('\0');
    return std::any_of(arguments.begin(),
        arguments.begin() + std::min<qsizetype>(2, arguments.size()),
        [](const QByteArray &argument) {
            return argument == "orca" || argument.endsWith("/orca");
        });
}

// Orca is a client of the accessibility bus. The bus itself says which process each client is:
// nothing is asked of the clients, which may be too busy to answer (Orca while it speaks).
bool orcaOnBus(const QDBusConnection &bus)
{
    const QDBusMessage reply = callOn(bus,
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("ListNames")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QStringList names = reply.arguments().constFirst().toStringList();
    for (const QString &name : names) {
        if (!name.startsWith(u':'))
            continue; // a well-known name is one of the clients listed by their unique names
        const qint64 pid = processOf(bus, name);
        if (pid > 0 && pid != QCoreApplication::applicationPid() && isOrca(pid))
            return true;
    }
    return false;
}

bool askPlatform()
{
    // No client of the accessibility bus at all (Qt's bridge is off): no screen reader, and the
    // bus is not started by asking for it. Without a session bus D-Bus would launch one, which
    // outlives the program.
    if (!QAccessible::isActive() || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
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
