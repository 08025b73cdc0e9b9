// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/spinedit.h"

#include "toolkit/convert.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace zal::toolkit {

namespace {
// Whether the line edit would insert the key's text, by the rule Qt's own editors follow: a
// printable text, not under Ctrl or Ctrl+Shift (shortcuts such as Ctrl+V), AltGr included.
bool insertsText(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || first.isSurrogate();
}
} // namespace

TSpinEdit::TSpinEdit(int minValue, int maxValue, int value, QWidget *parent)
    : QAbstractSpinBox(parent)
    , m_min(minValue)
    , m_max(maxValue)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    lineEdit()->setText(QString::number(qBound(m_min, value, m_max)));
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::onChange);
}

int TSpinEdit::value() const
{
    return valueOrMinimum(text(), m_min);
}

void TSpinEdit::setValue(int value)
{
    setText(QString::number(qBound(m_min, value, m_max)));
}

void TSpinEdit::setText(const QString &text)
{
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void TSpinEdit::stepBy(int steps)
{
    const long long next = static_cast<long long>(value()) + steps;
    setValue(static_cast<int>(std::clamp<long long>(next, m_min, m_max)));
    selectAll();
}

QValidator::State TSpinEdit::validate(QString &, int &) const
{
    // Any text, never clamped while the user types: a paste may bring one; typed keys are
    // filtered before they reach the text (keyPressEvent).
    return QValidator::Acceptable;
}

// A typed text is ASCII digits, or one sign that starts the field's text: nothing else the
// keyboard gives can be part of a whole number, and refusing it spares the user an error box per
// keystroke.
bool TSpinEdit::acceptsTyped(const QString &typed) const
{
    const QLineEdit *edit = lineEdit();
    const qsizetype at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    QString rest = edit->text();
    if (edit->hasSelectedText())
        rest.remove(edit->selectionStart(), edit->selectedText().size());
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (c >= u'0' && c <= u'9')
            continue;
        const bool sign = c == u'+' || c == u'-';
        const bool leading = at + i == 0;
        const bool signFollows = !rest.isEmpty() && (rest.front() == u'+' || rest.front() == u'-');
        if (!sign || !leading || signFollows)
            return false;
    }
    return true;
}

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && insertsText(*event) && !acceptsTyped(event->text())) {
        event->accept(); // refused silently: the text stays as it is
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

// An input method commits typed text too (the spin box hands it to its line edit): the same rule
// applies to it.
bool TSpinEdit::event(QEvent *event)
{
    if (event->type() == QEvent::InputMethod && !isReadOnly()) {
        const QString committed = static_cast<QInputMethodEvent *>(event)->commitString();
        if (!committed.isEmpty() && !acceptsTyped(committed)) {
            event->accept();
            return true;
        }
    }
    return QAbstractSpinBox::event(event);
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (isReadOnly())
        return enabled;
    const int current = value();
    if (current < m_max)
        enabled |= StepUpEnabled;
    if (current > m_min)
        enabled |= StepDownEnabled;
    return enabled;
}

// When the focus leaves, a whole number shows as the value it is (" 40" becomes "40"), brought to
// the nearest bound when outside them; a text that is not a whole number is left for the user to
// correct.
void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusOutEvent(event);
    if (const std::optional<int> typed = parseWholeNumber(text()))
        setValue(*typed);
}

} // namespace zal::toolkit
