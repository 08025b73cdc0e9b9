// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says without the focus moving: a result the user asked for (a verdict
// after "Valider", the risk group of the page just opened, a file saved) is announced as a
// notification. The announcer takes no room, draws nothing and never takes the focus: sighted
// users see nothing of it, and it is no part of any page, so no report holds it.
#pragma once

#include <QStringList>
#include <QWidget>

namespace zal::toolkit {

class TAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget *parent = nullptr);

    // Speaks `text` now, even when it is the text announced last. While held, keeps it instead.
    void announce(const QString &text);
    QString text() const { return m_text; }

    // A screen reader stops speaking when another window takes the focus, so what a dialog
    // decides is kept while the dialogs come and go, and spoken once the announcer's own window
    // is active again (release()).
    void hold();
    // Speaks `text` once the announcer's window is active again (after a dialog it opened).
    void announceWhenActive(const QString &text);
    // Speaks what was kept, in one announcement, once the announcer's window is active. Nothing
    // kept: returns at once.
    void release();
    // As release(), then, while a screen reader speaks it (not for any other assistive
    // technology), pauses about the time it takes to say it, so that the next window does not cut
    // it off. A key ends the pause and still does what it does; a menu or box it opened keeps the
    // pause until it closes. False when the window was closed meanwhile: open no other window.
    bool releaseAndPause();
    // Speaks `text` once the announcer's window has been activated and the screen reader has
    // said so; at once (nearly) when it is active already. A later call replaces the text.
    void announceOnceActive(const QString &text);
    bool isHeld() const { return m_held; }

    // The announcer made last that still exists: the one of the program's main window.
    static TAnnouncer *current();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void waitForActiveWindow();
    bool pauseWhileSpoken(const QString &text);
    void announceKeptForActivation();

    // What Orca says on a window's activation ("Zal frame. Pages.") takes this long to start.
    static constexpr int kAfterActivationMs = 400;

    QString m_text;
    QStringList m_kept;
    bool m_held = false;
    QString m_onActivation;
    bool m_watchingWindow = false;
};

// Announces `text` through the current announcer; nothing without one (a dialog shown alone).
void announce(const QString &text);
void announceWhenActive(const QString &text);

// About the time Orca takes to say `text` at its default rate.
int speakingTimeMs(const QString &text);

} // namespace zal::toolkit
