// SPDX-License-Identifier: GPL-3.0-or-later
// The integer spin edit of the patient's age. From the keyboard it takes digits and a leading
// sign only; pasting or code may bring any text. The value is that text read as a whole number,
// or the minimum when it is not one.
#pragma once

#include <QAbstractSpinBox>

namespace zal::toolkit {

class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    TSpinEdit(int minValue, int maxValue, int value, QWidget *parent = nullptr);

    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }

    // The text read as a whole number, not clamped; the minimum when the text is not a number.
    int value() const;
    // Brings `value` within the bounds and shows it as the text.
    void setValue(int value);
    void setText(const QString &text);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    // Raised on every change of the text, typed or set by code.
    void onChange();

protected:
    StepEnabled stepEnabled() const override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool acceptsTyped(const QString &typed) const;
    // Tells a screen reader what the field kept: a typed key it refused, a number it brought
    // within its bounds. The field's accessible name names it.
    void announceRefused(const QString &typed) const;
    void announceBrought(const QString &typed, int kept) const;

    int m_min;
    int m_max;
};

} // namespace zal::toolkit
