// SPDX-License-Identifier: GPL-3.0-or-later
// The widget toolkit the program expects: controls whose click handlers also run when code
// changes their state, a radio group with an item index, panels and memos holding plain texts.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QToolButton>

class QButtonGroup;

namespace zal::toolkit {

// A check box whose click handler (`onClick`) runs on every change of its ticked state, whether
// the user clicked it or code set it. Setting the state it already has runs nothing.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(const QString &caption, QWidget *parent = nullptr);

signals:
    void onClick();

protected:
    // A click anywhere on the box toggles it, not only on the indicator and the text.
    bool hitButton(const QPoint &pos) const override;
};

// A radio button whose click handler runs whenever it becomes checked, by the user or by code.
class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton(const QString &caption, QWidget *parent = nullptr);

    // Unlike QAbstractButton::setChecked, unchecking works even inside an exclusive pair.
    void setCheckedState(bool checked);

signals:
    void onClick();

protected:
    bool hitButton(const QPoint &pos) const override;
};

// A titled group of exclusive choices holding an item index, -1 meaning no selection.
// Selecting another item (user or code) runs `onClick`; clearing the selection runs nothing.
// `itemIndexChanged` follows every change of the index, clearing included, after `onClick`.
// The user can select an item but never clear it. A disabled group disables its items and keeps
// its answer.
// The keyboard enters the group on its checked item, with Tab as with Shift+Tab, however the item
// was checked; the arrows move within the group, and Tab leaves it. With no item checked, every
// item is a Tab stop until one takes the focus, as Qt has it: Tab enters on the first item. For
// this the items must follow one another in the tab order: chain windows with
// TRadioGroup::setTabOrder, which puts a group's items in their place.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr,
        int columns = 1);

    int itemIndex() const { return m_index; }
    void setItemIndex(int index);
    int count() const;
    QRadioButton *item(int index) const;
    QStringList items() const;

    // Chains `widgets` in this keyboard order, as QWidget::setTabOrder does pair by pair; a radio
    // group among them stands for all its items, in their order.
    static void setTabOrder(const QList<QWidget *> &widgets);
    using QWidget::setTabOrder;

signals:
    void onClick();
    void itemIndexChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Item;

    void layoutItems();
    void onItemToggled(int id, bool checked);
    void updateTabStops();

    QButtonGroup *m_group;
    QList<QRadioButton *> m_items;
    int m_columns;
    int m_index = -1;
    bool m_settingFromCode = false;
};

// A panel with a centred caption: the site titles, the risk panels, the section headers.
class TPanel : public QLabel {
    Q_OBJECT
public:
    enum class Bevel { Single, Lowered };
    TPanel(const QString &caption, QWidget *parent = nullptr, Bevel bevel = Bevel::Single);

    void setColor(const QColor &color);
    void setCaption(const QString &caption);
    QString caption() const { return text(); }
};

// A read-only multi-line memo. Its lines are kept as written, whatever the wrapping on screen.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines);
    void clearLines();

private:
    QStringList m_lines;
};

// A flat button with a picture that never takes the keyboard focus.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(const QString &caption, QWidget *parent = nullptr);
};

} // namespace zal::toolkit
