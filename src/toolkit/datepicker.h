// SPDX-License-Identifier: GPL-3.0-or-later
// The date field of the patient header: one stop in the keyboard order, as a date picker is.
// Tab and Shift+Tab leave the field; Left and Right move between its day, month and year.
#pragma once

#include <QDateEdit>

namespace zal::toolkit {

class TDateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace zal::toolkit
