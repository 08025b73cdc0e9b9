// SPDX-License-Identifier: GPL-3.0-or-later
// How a form places a site's questions. A page and its questionnaire dialog ask the same questions
// with the same names, captions and order, each at places of its own: the form gives a placement
// table, and the site's question table (questiontable/) says what each control is.
#pragma once

#include "questiontable/question.h"
#include "toolkit/builders.h"

#include <QByteArray>
#include <QHash>
#include <QRect>
#include <span>
#include <vector>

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

// What a control is, as its site's question table says.
struct QuestionText {
    const char *name;
    const char *caption; // UTF-8
    questiontable::QuestionKind kind;
    std::span<const char *const> items = {};
    int columns = 1;
};

// The controls of one form's placement table, built in the table's order.
class FormControls {
public:
    FormControls(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const QuestionText> questions, std::span<const Placement> placements);

    // The control the form placed under that name, or nullptr.
    QWidget *find(const char *name) const { return m_controls.value(QByteArray(name)); }
    // A control the form must have: a name the form did not place, or placed as another kind of
    // control, stops the program at the form's construction, naming the control.
    toolkit::TCheckBox *checkBox(const char *name) const;
    toolkit::TRadioGroup *radioGroup(const char *name) const;
    toolkit::TRadioButton *radioButton(const char *name) const;
    // The controls placed, by name, in `names` order (a name not placed is left out).
    QList<QWidget *> inOrder(std::span<const char *const> names) const;

private:
    template <typename Control> Control *required(const char *name) const;

    QWidget *m_form;
    QHash<QByteArray, QWidget *> m_controls;
};

} // namespace zal::questions
