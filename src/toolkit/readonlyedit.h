// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line field showing a text the user reads but does not change: the synthesis mirrors.
// It looks and works as a read-only QLineEdit, with two differences for screen readers: taking
// the focus by the keyboard selects nothing (a screen reader would add "selected" to the text),
// and its text reaches them whole. Qt 6.4's own line edit reports text attribute runs of no
// length, from which Orca rebuilds the line one character short ("Non concern" for
// "Non concerné"); this field reports its text as one run.
#pragma once

#include <QLineEdit>

namespace zal::toolkit {

class TReadOnlyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TReadOnlyEdit(QWidget *parent = nullptr);

    // Where the character at `offset` is drawn, in the field's coordinates; an empty rectangle
    // outside the text.
    QRect characterRect(int offset) const;

protected:
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace zal::toolkit
