// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/datepicker.h"

#include <QKeyEvent>

namespace zal::toolkit {

TDateTimePicker::TDateTimePicker(QWidget *parent)
    : QDateEdit(parent)
{ }

// QDateTimeEdit would move Tab from section to section; the picker is one stop.
bool TDateTimePicker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

void TDateTimePicker::keyPressEvent(QKeyEvent *event)
{
    const bool left = event->key() == Qt::Key_Left;
    if ((left || event->key() == Qt::Key_Right) && event->modifiers() == Qt::NoModifier) {
        const int section = currentSectionIndex() + (left ? -1 : 1);
        if (section >= 0 && section < sectionCount())
            setCurrentSectionIndex(section);
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

} // namespace zal::toolkit
