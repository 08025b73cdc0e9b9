// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/menukeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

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

} // namespace zal::toolkit
