// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/announcer.h"

#include "toolkit/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace zal::toolkit {

namespace {

// Orca speaks an object of the notification role each time it is shown, whatever has the focus;
// events on labels, alerts and descriptions of the focused control are not spoken reliably.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(TAnnouncer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    { }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return static_cast<TAnnouncer *>(widget())->text();
        return QAccessibleWidget::text(type);
    }
};

} // namespace

QAccessibleInterface *announcerAccessible(QWidget *announcer)
{
    return new AnnouncerAccessible(static_cast<TAnnouncer *>(announcer));
}

TAnnouncer::TAnnouncer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

// Shown again, the notification is spoken again.
void TAnnouncer::announce(const QString &text)
{
    m_text = text;
    hide();
    show();
    // While a screen reader listens, showing sends the event; tests see the same event through
    // their handler.
    if (!QAccessible::isActive()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        sendAccessibleEvent(&shown);
    }
}

} // namespace zal::toolkit
