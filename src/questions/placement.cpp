// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/placement.h"

#include <QGroupBox>
#include <algorithm>

namespace zal::questions {

namespace {

using questiontable::QuestionKind;

// Linear search by name with qstrcmp; a placement row naming no question of the site stops the
// program instead of returning a default.
const QuestionText &textOf(std::span<const QuestionText> questions, const char *name)
{
    const auto found = std::find_if(questions.begin(), questions.end(),
        [name](const QuestionText &question) { return qstrcmp(question.name, name) == 0; });
    if (found == questions.end())
        qFatal("A placement table names \"%s\", which is no question of its site", name);
    return *found;
}

// Converts each UTF-8 item to a QString, keeping the items' order, so item i of the group is item
// i of the table.
QStringList itemList(std::span<const char *const> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(toolkit::fromUtf8(item));
    return list;
}

// The question's kind picks the control; CheckBox and AgeBox, like any kind not handled in the
// switch, fall out of it to a plain visible check box.
QWidget *buildQuestion(
    const toolkit::ControlBuilder &build, QWidget *parent, const QuestionText &text, QRect place)
{
    const QString caption = toolkit::caption(text.caption);
    switch (text.kind) {
    case QuestionKind::RadioGroup:
        return build.radioGroup(
            parent, text.name, caption, itemList(text.items), place, text.columns);
    case QuestionKind::RadioButton:
        return build.radioButton(parent, text.name, caption, place);
    case QuestionKind::Mirror: {
        toolkit::TCheckBox *mirror = build.checkBox(parent, text.name, caption, place);
        // A mirror is built like a check box but hidden, so it holds a value without being seen on
        // the form.
        mirror->setVisible(false);
        return mirror;
    }
    case QuestionKind::CheckBox:
    case QuestionKind::AgeBox:
        break;
    }
    return build.checkBox(parent, text.name, caption, place);
}

} // namespace

FormControls::FormControls(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const QuestionText> questions, std::span<const Placement> placements)
    : m_form(form)
{
    // Rows are built in table order, which is why a row's parent must be an earlier row: later
    // rows are not yet in the hash.
    for (const Placement &row : placements) {
        // QHash::value gives nullptr for a name not yet placed, which the next check turns into a
        // fatal error.
        QWidget *parent = row.parent ? m_controls.value(row.parent) : form;
        if (!parent)
            qFatal("\"%s\" is placed in \"%s\", which no earlier row placed", row.name, row.parent);
        // A row with a group caption becomes a group box and is not looked up among the questions,
        // so a group box needs no question entry.
        QWidget *control = row.groupCaption
            ? build.groupBox(parent, row.name, toolkit::fromUtf8(row.groupCaption), row.place)
            : buildQuestion(build, parent, textOf(questions, row.name), row.place);
        if (row.toolTip)
            control->setToolTip(toolkit::fromUtf8(row.toolTip));
        // Group boxes are recorded too, so later rows can name them as parents; a repeated name
        // replaces the earlier entry in the hash.
        m_controls.insert(QByteArray(row.name), control);
    }
}

template <typename Control> Control *FormControls::required(const char *name) const
{
    // qobject_cast yields nullptr both for a name not placed and for a control of another type, so
    // one check covers both cases.
    auto *control = qobject_cast<Control *>(find(name));
    if (!control)
        qFatal("The form \"%s\" has no %s \"%s\"", qPrintable(m_form->objectName()),
            Control::staticMetaObject.className(), name);
    return control;
}

toolkit::TCheckBox *FormControls::checkBox(const char *name) const
{
    return required<toolkit::TCheckBox>(name);
}

toolkit::TRadioGroup *FormControls::radioGroup(const char *name) const
{
    return required<toolkit::TRadioGroup>(name);
}

toolkit::TRadioButton *FormControls::radioButton(const char *name) const
{
    return required<toolkit::TRadioButton>(name);
}

// Unplaced names are skipped rather than reported, so the list can be shorter than `names` while
// keeping its order.
QList<QWidget *> FormControls::inOrder(std::span<const char *const> names) const
{
    QList<QWidget *> controls;
    for (const char *name : names) {
        if (QWidget *control = find(name))
            controls.append(control);
    }
    return controls;
}

} // namespace zal::questions
