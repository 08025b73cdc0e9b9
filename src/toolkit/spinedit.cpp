#include "toolkit/spinedit.h"

#include "toolkit/convert.h"

#include <QLineEdit>

#include <algorithm>

namespace zal::toolkit {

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
    return parseWholeNumber(text()).value_or(m_min);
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
    return QValidator::Acceptable; // no filtering or clamping while the user types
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

// A whole number outside the bounds is brought to the nearest bound when the focus leaves; a text
// that is not a whole number is left for the user to correct.
void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusOutEvent(event);
    if (const std::optional<int> typed = parseWholeNumber(text())) {
        if (*typed < m_min || *typed > m_max)
            setValue(*typed);
    }
}

} // namespace zal::toolkit
