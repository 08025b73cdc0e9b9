// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/placement.h"

#include <QGroupBox>
#include <algorithm>
#include <cstdlib>

namespace zal::questions {

namespace {

const QuestionText &textOf(std::span<const QuestionText> questions, const char *name)
{
    const auto found = std::find_if(questions.begin(), questions.end(),
        [name](const QuestionText &question) { return qstrcmp(question.name, name) == 0; });
    // A placement table names only the questions of its class.
    if (found == questions.end())
        std::abort();
    return *found;
}

QStringList itemList(std::span<const char *const> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(toolkit::fromUtf8(item));
    return list;
}

} // namespace

PlacedControls::PlacedControls(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const QuestionText> questions, std::span<const Placement> placements)
{
    for (const Placement &row : placements) {
        QWidget *parent = row.parent ? m_controls.value(row.parent) : form;
        QWidget *control = nullptr;
        if (row.groupCaption) {
            control
                = build.groupBox(parent, row.name, toolkit::fromUtf8(row.groupCaption), row.place);
        } else {
            const QuestionText &text = textOf(questions, row.name);
            if (text.items.empty())
                control
                    = build.checkBox(parent, row.name, toolkit::caption(text.caption), row.place);
            else
                control = build.radioGroup(parent, row.name, toolkit::caption(text.caption),
                    itemList(text.items), row.place, text.columns);
        }
        if (row.toolTip)
            control->setToolTip(toolkit::fromUtf8(row.toolTip));
        m_controls.insert(QByteArray(row.name), control);
    }
}

toolkit::TCheckBox *PlacedControls::checkBox(const char *name) const
{
    return qobject_cast<toolkit::TCheckBox *>(m_controls.value(QByteArray(name)));
}

toolkit::TRadioGroup *PlacedControls::radioGroup(const char *name) const
{
    return qobject_cast<toolkit::TRadioGroup *>(m_controls.value(QByteArray(name)));
}

} // namespace zal::questions
