// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/readonlyedit.h"

#include "toolkit/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFileDialog>
#include <QFocusEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace zal::toolkit {

namespace {
// The field as assistive technology sees it: what Qt gives a line edit, a text interface whose
// attributes cover the whole text in one run. Qt 6.4 gives each offset a run of its own that
// ends where it starts; Orca joins the runs and reads the text up to the last run's end, one
// character short of the field's text.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface && !edit()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = *startOffset + int(edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return textSlice(text(QAccessible::Value), startOffset, endOffset);
    }
    int characterCount() const override { return int(text(QAccessible::Value).size()); }
    // Where our own field draws a character; a line edit of Qt's does not say.
    QRect characterRect(int offset) const override
    {
        const auto *own = qobject_cast<const TReadOnlyEdit *>(edit());
        const QRect local = own ? own->characterRect(offset) : QRect();
        return local.isEmpty() ? QRect()
                               : QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        if (!edit()->rect().contains(local))
            return -1;
        return edit()->cursorPositionAt(local);
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    void deleteText(int startOffset, int endOffset) override
    {
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->del();
    }
    void insertText(int offset, const QString &text) override
    {
        edit()->setCursorPosition(offset);
        edit()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->insert(text);
    }
    // The field has no formatting: one run of no attributes covers all its text.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
};
} // namespace

QAccessibleInterface *readOnlyEditAccessible(QWidget *edit)
{
    return new LineEditAccessible(static_cast<TReadOnlyEdit *>(edit));
}

QAccessibleInterface *fileDialogEditAccessible(QWidget *widget)
{
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (!edit || !qobject_cast<QFileDialog *>(edit->window()))
        return nullptr;
    return new LineEditAccessible(edit);
}

TReadOnlyEdit::TReadOnlyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
}

QRect TReadOnlyEdit::characterRect(int offset) const
{
    const QString shown = displayText();
    if (offset < 0 || offset >= shown.size())
        return {};
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents
        = style()->subElementRect(QStyle::SE_LineEditContents, &option, this) - textMargins();
    // Qt's line edit keeps 2 pixels between its frame and its text, and centres the line.
    const QFontMetrics metrics = fontMetrics();
    const QString before = shown.left(offset);
    const int left = contents.left() + 2 + metrics.horizontalAdvance(before);
    const int top = contents.top() + (contents.height() - metrics.height()) / 2;
    return { left, top, metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height() };
}

// Qt selects all of a line edit's text when the keyboard brings the focus. A read-only field keeps
// its caret and selects nothing instead; it must not move the caret here either, since a screen
// reader would take that move, reported before the focus, for the whole announcement of the field.
void TReadOnlyEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if (isReadOnly()
        && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason)) {
        QFocusEvent withoutSelection(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&withoutSelection);
        return;
    }
    QLineEdit::focusInEvent(event);
}

} // namespace zal::toolkit
