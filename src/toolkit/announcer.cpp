// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/announcer.h"

#include "toolkit/accessibility.h"
#include "toolkit/messages.h"
#include "toolkit/screenreader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <utility>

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
// How often a pause looks again whether the menu or box a key opened has closed.
constexpr int kRecheckMs = 100;

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

// Ends a pause on the user's first key, which still goes where it was meant to go: a shortcut
// (Alt+O) works as at any other time. A modifier pressed alone (Ctrl, which silences Orca) ends
// it when let go; pressed with a key, the key ends it. A menu or box the key opened keeps the
// pause going until it has closed, and the window closing ends the pause at once.
class PauseEnd : public QObject {
public:
    PauseEnd(QEventLoop &loop, QWidget *window)
        : m_loop(loop)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PauseEnd() override { qApp->removeEventFilter(this); }

    void timeUp()
    {
        m_over = true;
        finishWhenFree();
    }
    bool windowClosed() const { return m_windowClosed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            m_modifierAlone = isModifierKey(static_cast<QKeyEvent *>(event)->key());
            if (!m_modifierAlone)
                endAfterThisEvent();
            break;
        case QEvent::KeyRelease:
            if (m_modifierAlone && isModifierKey(static_cast<QKeyEvent *>(event)->key()))
                endAfterThisEvent();
            break;
        case QEvent::Hide:
        case QEvent::Close:
            if (watched == m_window)
                endAfterThisEvent();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The key goes on to its receiver first; what it did is looked at once it has been handled.
    void endAfterThisEvent()
    {
        m_over = true;
        QTimer::singleShot(0, this, &PauseEnd::finishWhenFree);
    }

    void finishWhenFree()
    {
        if (!m_window || !m_window->isVisible()) {
            m_windowClosed = true;
            m_loop.quit();
        } else if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) {
            QTimer::singleShot(kRecheckMs, this, &PauseEnd::finishWhenFree);
        } else if (m_over) {
            m_loop.quit();
        }
    }

    QEventLoop &m_loop;
    QPointer<QWidget> m_window;
    bool m_over = false;
    bool m_modifierAlone = false;
    bool m_windowClosed = false;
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

// Shown again, the notification is spoken again. A text quoted from a file cannot turn the
// announcement around: its bidirectional controls are said as code points.
void TAnnouncer::announce(const QString &given)
{
    const QString text = withBidiControlsShown(given);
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
    if (!m_held && screenReaderRunning())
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
    if (screenReaderRunning())
        waitForActiveWindow();
    announce(text);
}

bool TAnnouncer::releaseAndPause()
{
    m_held = false;
    if (m_kept.isEmpty())
        return window()->isVisible();
    const QString text = m_kept.join(QStringLiteral(". "));
    m_kept.clear();
    const bool spoken = screenReaderRunning();
    if (spoken)
        waitForActiveWindow();
    announce(text);
    return spoken ? pauseWhileSpoken(text) : window()->isVisible();
}

// The window manager hands the focus back to the announcer's window some milliseconds after a
// dialog closes; a notification sent before that would be cut off by the change of window.
void TAnnouncer::waitForActiveWindow()
{
    QElapsedTimer waited;
    waited.start();
    while (window()->isVisible() && !window()->isActiveWindow()
        && waited.elapsed() < kActivationWaitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool TAnnouncer::pauseWhileSpoken(const QString &text)
{
    if (!window()->isVisible())
        return false;
    QEventLoop loop;
    PauseEnd end(loop, window());
    QTimer::singleShot(speakingTimeMs(text), &end, &PauseEnd::timeUp);
    loop.exec();
    return !end.windowClosed();
}

// Said once the window is active and the screen reader has said the window and its focus, which
// it does on activation and which would cut off what is said sooner.
void TAnnouncer::announceOnceActive(const QString &text)
{
    m_onActivation = text;
    if (window()->isActiveWindow()) {
        QTimer::singleShot(kAfterActivationMs, this, &TAnnouncer::announceKeptForActivation);
        return;
    }
    if (!m_watchingWindow) {
        m_watchingWindow = true;
        window()->installEventFilter(this);
    }
}

bool TAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowActivate && !m_onActivation.isEmpty())
        QTimer::singleShot(kAfterActivationMs, this, &TAnnouncer::announceKeptForActivation);
    return QWidget::eventFilter(watched, event);
}

void TAnnouncer::announceKeptForActivation()
{
    if (m_onActivation.isEmpty() || !window()->isActiveWindow())
        return;
    const QString text = std::exchange(m_onActivation, QString());
    announce(text);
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
