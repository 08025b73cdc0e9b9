// SPDX-License-Identifier: GPL-3.0-or-later
// A menu entry with a key of its own, as a screen reader is told of it. Qt 6.4 hands over the
// entry's key alone as its key binding, which Orca takes for the entry's "full path" and never
// says; Orca says the key it finds in the third place of "mnemonic;full path;accelerator".
#include "toolkit/accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QWindow>

namespace zal::toolkit {

namespace {

class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuEntryAccessible(QAction *action, QMenu *menu)
        : m_action(action)
        , m_menu(menu)
    { }

    bool isValid() const override { return m_action && m_menu; }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        const QWidget *shown = m_menu->window();
        return shown ? shown->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    // Only entries without a submenu come here.
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QString(m_action->text()).remove(QLatin1Char('&'));
        if (kind == QAccessible::Accelerator)
            return m_action->shortcut().toString();
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        return m_menu->actionGeometry(m_action).translated(m_menu->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_menu->isVisible() || !m_action->isVisible();
        state.focused = m_menu->activeAction() == m_action;
        state.disabled = !m_action->isEnabled();
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_action->isEnabled())
            return {};
        return { m_action->isCheckable() ? toggleAction() : pressAction() };
    }
    void doAction(const QString &name) override
    {
        if (m_action->isEnabled() && (name == pressAction() || name == toggleAction()))
            m_action->trigger();
    }
    // No mnemonic and no path here: the letter of the entry is in its name already.
    QStringList keyBindingsForAction(const QString &) const override
    {
        return { QString(), QString(), m_action->shortcut().toString() };
    }

private:
    QPointer<QAction> m_action;
    QPointer<QMenu> m_menu;
};

QMenu *menuHolding(const QAction *action)
{
    for (QObject *holder : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(holder))
            return menu;
    }
    return nullptr;
}

} // namespace

QAccessibleInterface *menuEntryAccessible(QAction *action)
{
    QMenu *menu = menuHolding(action);
    if (!menu || action->menu() || action->isSeparator() || action->shortcut().isEmpty())
        return nullptr;
    return new MenuEntryAccessible(action, menu);
}

} // namespace zal::toolkit
