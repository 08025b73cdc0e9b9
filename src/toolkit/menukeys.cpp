// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/menukeys.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace zal::toolkit {

void addMenuBarKey(QWidget *window, QMenuBar *bar)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F10), window);
    QObject::connect(shortcut, &QShortcut::activated, bar, [bar] {
        for (QAction *action : bar->actions()) {
            if (action->menu() && action->isVisible() && action->isEnabled()) {
                bar->setActiveAction(action);
                return;
            }
        }
    });
}

namespace {

// Keeps the focus on the bar while its menus are open, and the control to give it back to.
class MenuBarFocus : public QObject {
public:
    explicit MenuBarFocus(QMenuBar *bar)
        : QObject(bar)
        , m_bar(bar)
    {
        for (QAction *action : bar->actions()) {
            if (QMenu *menu = action->menu()) {
                connect(menu, &QMenu::aboutToShow, this, &MenuBarFocus::takeFocus);
                connect(menu, &QMenu::aboutToHide, this,
                    [this] { QTimer::singleShot(0, this, &MenuBarFocus::giveFocusBack); });
            }
        }
    }

private:
    // The popup reason, as Qt's own menus take it: a field keeps its text and selection.
    void takeFocus()
    {
        QWidget *focused = QApplication::focusWidget();
        if (!focused || focused == m_bar || focused->window() != m_bar->window())
            return;
        m_giveBackTo = focused;
        m_bar->setFocus(Qt::PopupFocusReason);
    }

    // Once no menu is open any more (the next one of the bar opens before this runs). An entry
    // that opened a dialog leaves the control to be focused when the window is active again.
    void giveFocusBack()
    {
        if (QApplication::activePopupWidget() || !m_giveBackTo)
            return;
        if (m_bar->window()->focusWidget() == m_bar)
            m_giveBackTo->setFocus(Qt::PopupFocusReason);
        m_giveBackTo = nullptr;
    }

    QMenuBar *m_bar;
    QPointer<QWidget> m_giveBackTo;
};

} // namespace

void keepFocusOnMenuBar(QMenuBar *bar)
{
    new MenuBarFocus(bar);
}

} // namespace zal::toolkit
