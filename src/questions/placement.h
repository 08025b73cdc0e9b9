// SPDX-License-Identifier: GPL-3.0-or-later
// How a form places a site's questions. A page and its questionnaire dialog ask the same questions
// with the same names, captions and order, each at places of its own: the form gives a placement
// table, the site's questions class builds its controls from it.
#pragma once

#include "toolkit/builders.h"

#include <QByteArray>
#include <QHash>
#include <QRect>
#include <span>

namespace zal::questions {

// One row of a form's placement table, in the order the form creates its controls: either a
// group box (a row with a group caption) or one of the site's questions, found by its name. A
// question the table leaves out does not exist on that form.
struct Placement {
    const char *name; // the control's objectName
    QRect place; // in its parent
    const char *parent = nullptr; // the group box of an earlier row it sits in; nullptr: the form
    const char *groupCaption = nullptr; // UTF-8; group boxes only
    const char *toolTip = nullptr; // UTF-8
};

// What a questions class says of one of its questions: its name, its caption and, for a radio
// group, its items (no items: a check box).
struct QuestionText {
    const char *name;
    const char *caption; // UTF-8
    std::span<const char *const> items = {};
    int columns = 1;
};

// The controls of one form's placement table, built in the table's order.
class PlacedControls {
public:
    PlacedControls(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const QuestionText> questions, std::span<const Placement> placements);

    // The check box or radio group of that name; nullptr when the form did not place it.
    toolkit::TCheckBox *checkBox(const char *name) const;
    toolkit::TRadioGroup *radioGroup(const char *name) const;

private:
    QHash<QByteArray, QWidget *> m_controls;
};

} // namespace zal::questions
