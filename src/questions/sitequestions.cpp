// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/sitequestions.h"

#include "questiontable/layout.h"

namespace zal::questions {

SiteQuestions::SiteQuestions(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const QuestionText> texts, std::span<const Placement> placements)
    : QObject(form)
    , m_controls(form, build, texts, placements)
{
    for (const QuestionText &text : texts) {
        if (text.kind != questiontable::QuestionKind::Mirror)
            m_names.push_back(text.name);
    }
}

void SiteQuestions::openFollowUps(const char *box) const
{
    const bool ticked = m_controls.checkBox(box)->isChecked();
    for (const char *name : questiontable::layout::followUpsOf(box)) {
        if (QWidget *followUp = m_controls.find(name))
            followUp->setEnabled(ticked);
    }
}

} // namespace zal::questions
