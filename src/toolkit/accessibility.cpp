// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessibility.h"

#include <QAccessible>

namespace zal::toolkit {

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

} // namespace zal::toolkit
