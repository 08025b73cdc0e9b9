// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says without the focus moving: a result the user asked for (a verdict
// after "Valider", the risk group of the page just opened) is announced as a notification. The
// announcer takes no room, draws nothing and never takes the focus: sighted users see nothing of
// it, and it is no part of any page, so no report holds it.
#pragma once

#include <QWidget>

namespace zal::toolkit {

class TAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget *parent = nullptr);

    // Speaks `text` now, even when it is the text announced last.
    void announce(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace zal::toolkit
