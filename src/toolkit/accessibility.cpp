// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessibility.h"

#include "toolkit/AdvStatus.h"
#include "toolkit/announcer.h"
#include "toolkit/readonlyedit.h"
#include "toolkit/spinedit.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>

#include <array>

namespace zal::toolkit {

namespace {

// The toolkit's widgets with an interface of their own, and the function that gives it.
struct OwnInterface {
    const QMetaObject *widget;
    QAccessibleInterface *(*create)(QWidget *);
};

const std::array<OwnInterface, 4> kOwnInterfaces = { {
    { &TAdvStatus::staticMetaObject, statusBarAccessible },
    { &TReadOnlyEdit::staticMetaObject, readOnlyEditAccessible },
    { &TAnnouncer::staticMetaObject, announcerAccessible },
    { &TSpinEdit::staticMetaObject, spinEditAccessible },
} };

QAccessibleInterface *toolkitAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("QAction"))
        return menuEntryAccessible(static_cast<QAction *>(object));
    if (!object || !object->isWidgetType())
        return nullptr;
    for (const OwnInterface &own : kOwnInterfaces) {
        if (className == QLatin1StringView(own.widget->className()))
            return own.create(static_cast<QWidget *>(object));
    }
    return nullptr;
}

void installAccessibleFactory()
{
    QAccessible::installFactory(toolkitAccessibleFactory);
}

// Qt's own line edits: Qt asks the factory installed last first, and QApplication installs the
// widgets' factory after the startup functions have run.
QAccessibleInterface *lineEditFactory(const QString &className, QObject *object)
{
    if (className != QLatin1StringView("QLineEdit") || !object || !object->isWidgetType())
        return nullptr;
    return fileDialogEditAccessible(static_cast<QWidget *>(object));
}

} // namespace

// Installed as every application object is made, before any widget exists. This file is always
// linked with the widgets above: each of them calls into it.
Q_COREAPP_STARTUP_FUNCTION(installAccessibleFactory)

void readFileDialogNamesWhole()
{
    QAccessible::installFactory(lineEditFactory); // once: Qt keeps a factory only once
}

void sendAccessibleEvent(QAccessibleEvent *event)
{
    if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(event);
        return;
    }
    // Qt has no getter for the handler: installing one returns the one it replaces.
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    if (handler)
        handler(event);
}

QString textSlice(const QString &text, int startOffset, int endOffset)
{
    const int size = int(text.size());
    startOffset = qBound(0, startOffset, size);
    endOffset = endOffset < 0 ? size : qBound(startOffset, endOffset, size);
    return text.mid(startOffset, endOffset - startOffset);
}

} // namespace zal::toolkit
