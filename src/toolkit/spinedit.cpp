// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/spinedit.h"

#include "toolkit/accessibility.h"
#include "toolkit/announcer.h"
#include "toolkit/convert.h"

#include <QAccessibleWidget>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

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
    const int kept = qBound(m_min, value, m_max);
    // The number out of bounds is the one asked, or the one shown that the caller brings back.
    const std::optional<int> shown = parseWholeNumber(text());
    if (kept != value)
        announceBrought(QString::number(value), kept);
    else if (shown && (*shown < m_min || *shown > m_max))
        announceBrought(text().trimmed(), kept);
    setText(QString::number(kept));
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
        event->accept(); // refused: the text stays as it is
        announceRefused(event->text());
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
            announceRefused(committed);
            return true;
        }
    }
    return QAbstractSpinBox::event(event);
}

// Said after what the screen reader says of the key or of the focus that caused it, which
// would otherwise cut it off.
void TSpinEdit::announceRefused(const QString &typed) const
{
    const QString shown = text().isEmpty() ? QStringLiteral("vide") : text();
    const QString message = QStringLiteral("« %1 » refusé : chiffres seulement. %2 : %3")
                                .arg(typed, accessibleName(), shown);
    QTimer::singleShot(0, this, [message] { announce(message); });
}

void TSpinEdit::announceBrought(const QString &typed, int kept) const
{
    const QString message = QStringLiteral("%1 : %2 hors des limites (%3 à %4), %5 retenu")
                                .arg(accessibleName(), typed, QString::number(m_min),
                                    QString::number(m_max), QString::number(kept));
    // The value brought back refreshes the whole window, whose flood of events Orca prunes, a
    // notification among them: it is sent once the flood is over.
    constexpr int kAfterRefreshMs = 500;
    QTimer::singleShot(kAfterRefreshMs, this, [message] { announce(message); });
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

namespace {

// The field as a screen reader reads it: a spin box whose value is the text shown, read through
// its line edit. It has no numeric value: Orca reads one only when the text is empty, and would
// say "0.0" for a field that holds nothing; the description says "vide" instead.
class SpinEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SpinEditAccessible(TSpinEdit *edit)
        : QAccessibleWidget(edit, QAccessible::SpinBox)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return edit()->text();
        if (type == QAccessible::Description && edit()->text().isEmpty())
            return QStringLiteral("vide");
        return QAccessibleWidget::text(type);
    }

    // The line edit of a spin box has no interface of its own in Qt: its text is read here.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && line()->hasSelectedText()) {
            *start = int(line()->selectionStart());
            *end = int(line()->selectionEnd());
        }
    }
    int selectionCount() const override { return line()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { line()->deselect(); }
    void setSelection(int, int start, int end) override
    {
        line()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return line()->cursorPosition(); }
    void setCursorPosition(int position) override { line()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        return textSlice(line()->text(), start, end);
    }
    int characterCount() const override { return int(line()->text().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    TSpinEdit *edit() const { return static_cast<TSpinEdit *>(widget()); }
    QLineEdit *line() const { return edit()->findChild<QLineEdit *>(); }
};

} // namespace

QAccessibleInterface *spinEditAccessible(QWidget *spinEdit)
{
    return new SpinEditAccessible(static_cast<TSpinEdit *>(spinEdit));
}

} // namespace zal::toolkit
