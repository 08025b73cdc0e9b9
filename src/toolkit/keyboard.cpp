// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace zal::toolkit {

namespace {

// The filter sees key events of every object in the application. Its parent, the owner, deletes
// it, and a deleted filter is removed from the application.
class ReturnPressesButton : public QObject {
public:
    explicit ReturnPressesButton(QObject *parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad modifier is masked out so keypad Enter counts. Any other modifier lets the
        // key go on as usual.
        if (!returnKey || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        const bool pushButton
            = qobject_cast<QPushButton *>(watched) || qobject_cast<QToolButton *>(watched);
        // Check boxes and radio buttons are abstract buttons but neither push nor tool buttons, so
        // they fail this test and keep their own keys.
        if (!pushButton || !button->hasFocus() || !button->isEnabled())
            return false;
        button->click(); // as a dialog presses its default button
        // Returning true consumes the key, so no other handler receives it.
        return true;
    }
};

} // namespace

void pressFocusedButtonOnReturn(QWidget *owner)
{
    new ReturnPressesButton(owner);
}

} // namespace zal::toolkit
