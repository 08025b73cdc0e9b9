// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/announcer.h"

#include "toolkit/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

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

QPointer<TAnnouncer> &lastAnnouncer()
{
    static QPointer<TAnnouncer> announcer;
    return announcer;
}

// Orca's default rate says about 14 characters a second in French; a pause after each sentence.
constexpr int kMsPerCharacter = 70;
constexpr int kMsPerSentence = 250;
constexpr int kActivationWaitMs = 2000;

// Ends a wait on the user's first key, which goes no further: she has heard enough, and the key
// was not meant for the window behind the speech.
class KeyEndsWait : public QObject {
public:
    explicit KeyEndsWait(QEventLoop &loop)
        : m_loop(loop)
    {
        qApp->installEventFilter(this);
    }
    ~KeyEndsWait() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        m_loop.quit();
        return true;
    }

private:
    QEventLoop &m_loop;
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
    lastAnnouncer() = this;
}

TAnnouncer *TAnnouncer::current()
{
    return lastAnnouncer();
}

// Shown again, the notification is spoken again.
void TAnnouncer::announce(const QString &text)
{
    if (m_held) {
        m_kept << text;
        return;
    }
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

void TAnnouncer::hold()
{
    m_held = true;
}

void TAnnouncer::announceWhenActive(const QString &text)
{
    if (QAccessible::isActive() && !m_held)
        waitForActiveWindow();
    announce(text);
}

void TAnnouncer::release()
{
    m_held = false;
    if (m_kept.isEmpty())
        return;
    const QString text = m_kept.join(QStringLiteral(". "));
    m_kept.clear();
    const bool listened = QAccessible::isActive();
    if (listened)
        waitForActiveWindow();
    announce(text);
    if (listened)
        waitWhileSpoken(text);
}

// The window manager hands the focus back to the announcer's window some milliseconds after a
// dialog closes; a notification sent before that would be cut off by the change of window.
void TAnnouncer::waitForActiveWindow()
{
    QElapsedTimer waited;
    waited.start();
    while (!window()->isActiveWindow() && waited.elapsed() < kActivationWaitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void TAnnouncer::waitWhileSpoken(const QString &text)
{
    QEventLoop loop;
    const KeyEndsWait keyEndsWait(loop);
    QTimer::singleShot(speakingTimeMs(text), &loop, &QEventLoop::quit);
    loop.exec();
}

void announce(const QString &text)
{
    if (TAnnouncer *announcer = TAnnouncer::current())
        announcer->announce(text);
}

void announceWhenActive(const QString &text)
{
    if (TAnnouncer *announcer = TAnnouncer::current())
        announcer->announceWhenActive(text);
}

int speakingTimeMs(const QString &text)
{
    const auto sentences = text.count(QLatin1Char('.')) + 1;
    return int(text.size()) * kMsPerCharacter + int(sentences) * kMsPerSentence;
}

} // namespace zal::toolkit
