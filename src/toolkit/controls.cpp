// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace zal::toolkit {

TCheckBox::TCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    // toggled is emitted by user clicks and by setChecked alike, but only when the state really
    // changes; this is what makes onClick follow code as well as the user.
    connect(this, &QCheckBox::toggled, this, &TCheckBox::onClick);
}

bool TCheckBox::hitButton(const QPoint &pos) const
{
    // The default hit area covers only the indicator and the text; the whole widget rectangle is
    // used instead.
    return rect().contains(pos);
}

TRadioButton::TRadioButton(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    // toggled(false) also arrives when another exclusive button takes the check, so only becoming
    // checked runs the handler.
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            emit onClick();
    });
}

void TRadioButton::setCheckedState(bool checked)
{
    // Checking a button, or unchecking one that is already unchecked, goes straight to Qt. Qt
    // ignores an attempt to uncheck the checked button of an auto-exclusive set, so exclusivity is
    // turned off for that single call and then restored.
    if (checked || !isChecked()) {
        setChecked(checked);
        return;
    }
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

bool TRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

// An item of a group. When an item takes the focus, Qt makes it the group's only Tab stop, so Tab
// would later enter the group on whichever item last had the focus, checked or not: the group
// puts the stop back on its checked item.
class TRadioGroup::Item : public QRadioButton {
public:
    Item(const QString &caption, TRadioGroup *group)
        : QRadioButton(caption, group)
        , m_owner(group)
    { }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QRadioButton::focusInEvent(event);
        // With no item checked, every item stays a Tab stop, so there is nothing to put back.
        if (m_owner->m_index >= 0)
            m_owner->updateTabStops();
    }

private:
    TRadioGroup *m_owner;
};

TRadioGroup::TRadioGroup(
    const QString &caption, const QStringList &items, QWidget *parent, int columns)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
    , m_columns(qMax(1, columns))
{
    m_group->setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new Item(items.at(i), this);
        // Each button's id is its position, so an id from idToggled indexes m_items directly.
        m_group->addButton(button, i);
        m_items.append(button);
    }
    connect(m_group, &QButtonGroup::idToggled, this, &TRadioGroup::onItemToggled);
    layoutItems();
}

void TRadioGroup::setTabOrder(const QList<QWidget *> &widgets)
{
    QList<QWidget *> chain;
    for (QWidget *widget : widgets) {
        if (auto *group = qobject_cast<TRadioGroup *>(widget)) {
            for (QRadioButton *button : std::as_const(group->m_items))
                chain.append(button);
        } else {
            chain.append(widget);
        }
    }
    // Adjacent pairs are linked. For example, [a, group(x, y), b] becomes a→x, x→y, y→b; a list of
    // fewer than two entries links nothing.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

// Only the checked item is a Tab stop; the others keep the click focus and the arrows. With no
// item checked every item is a stop again, and Tab enters on the first.
void TRadioGroup::updateTabStops()
{
    for (int i = 0; i < m_items.size(); ++i) {
        // With m_index -1 every item gets StrongFocus; with m_index 2 only item 2 does, and the
        // rest get ClickFocus.
        const Qt::FocusPolicy policy
            = m_index < 0 || i == m_index ? Qt::StrongFocus : Qt::ClickFocus;
        if (m_items.at(i)->focusPolicy() != policy)
            m_items.at(i)->setFocusPolicy(policy);
    }
}

int TRadioGroup::count() const
{
    return int(m_items.size());
}

QRadioButton *TRadioGroup::item(int index) const
{
    return m_items.value(index, nullptr);
}

QStringList TRadioGroup::items() const
{
    QStringList captions;
    for (const QRadioButton *button : m_items)
        captions.append(button->text());
    return captions;
}

void TRadioGroup::setItemIndex(int index)
{
    // Any index outside the range clears the selection. With three items, both 5 and -7 act as -1.
    if (index < -1 || index >= count())
        index = -1;
    if (index == m_index)
        return;
    if (index == -1) {
        // Clearing the answer runs no handler; an exclusive group cannot be cleared otherwise.
        m_settingFromCode = true;
        m_group->setExclusive(false);
        for (QRadioButton *button : m_items)
            button->setChecked(false);
        // Once every item is unchecked, exclusivity can be restored: the group stays with nothing
        // checked until an item is checked.
        m_group->setExclusive(true);
        m_settingFromCode = false;
        m_index = -1;
        updateTabStops();
        emit itemIndexChanged();
        return;
    }
    m_items.at(index)->setChecked(true); // onItemToggled updates the index and runs the handler
}

void TRadioGroup::onItemToggled(int id, bool checked)
{
    // The toggled(false) of the item that lost its check and a repeat of the current index are
    // both ignored, so each change runs the handlers once.
    if (!checked || m_settingFromCode || id == m_index)
        return;
    // The index and the tab stops are updated before the signals are emitted, so handlers read the
    // new itemIndex.
    m_index = id;
    updateTabStops();
    emit onClick();
    emit itemIndexChanged();
}

void TRadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    layoutItems();
}

void TRadioGroup::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    // A new font changes the caption height and the item height, so the positions are worked out
    // again.
    if (event->type() == QEvent::FontChange)
        layoutItems();
}

// Items fill the box below its caption in evenly spaced rows, column after column.
void TRadioGroup::layoutItems()
{
    if (m_items.isEmpty())
        return;
    // Ceiling division: 5 items in 2 columns gives 3 per column, so items 0 to 2 go in column 0
    // and items 3 and 4 in column 1.
    const int perColumn = int((m_items.size() + m_columns - 1) / m_columns);
    const int top = QFontMetrics(font()).height() + 1;
    const int left = 8;
    // The qMax guards keep a box that is too small from producing zero or negative sizes, and keep
    // the later division from dividing by zero.
    const int usableHeight = qMax(1, height() - top - 4);
    const int columnWidth = qMax(1, (width() - 2 * left) / m_columns);
    const int rowHeight = qMax(1, usableHeight / perColumn);
    // For example, a height of 100, a font height of 13 and 3 rows give top 14, usable height 82,
    // rows of 27 and items 17 high, each centred 5 pixels down its row.
    const int itemHeight = qMin(rowHeight, QFontMetrics(font()).height() + 4);
    for (int i = 0; i < m_items.size(); ++i) {
        const int column = i / perColumn;
        const int row = i % perColumn;
        const int y = top + row * rowHeight + (rowHeight - itemHeight) / 2;
        m_items.at(i)->setGeometry(left + column * columnWidth, y, columnWidth - 2, itemHeight);
    }
}

TPanel::TPanel(const QString &caption, QWidget *parent, Bevel bevel)
    : QLabel(caption, parent)
{
    setAlignment(Qt::AlignCenter);
    // Plain text stops a caption that contains markup characters from being shown as rich text.
    setTextFormat(Qt::PlainText);
    switch (bevel) {
    case Bevel::Single:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    case Bevel::Lowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
    setLineWidth(1);
}

void TPanel::setColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // A QLabel paints no background by default, so the Window colour shows only once auto-fill is
    // on.
    setAutoFillBackground(true);
}

void TPanel::setCaption(const QString &caption)
{
    if (text() != caption)
        setText(caption);
}

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameStyle(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The memo is read-only, but the keyboard and the mouse can still move through and select its
    // text.
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
}

void TMemo::setLines(const QStringList &lines)
{
    // Equal lines skip setPlainText, which would replace the document and bring the view back to
    // its start.
    if (lines == m_lines)
        return;
    m_lines = lines;
    setPlainText(m_lines.join(QLatin1Char('\n')));
}

void TMemo::clearLines()
{
    setLines({});
}

TSpeedButton::TSpeedButton(const QString &caption, QWidget *parent)
    : QToolButton(parent)
{
    setText(caption);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // An empty caption shows the icon alone, with no empty text area beside it.
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

} // namespace zal::toolkit
