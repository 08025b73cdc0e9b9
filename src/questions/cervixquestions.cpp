// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/cervixquestions.h"

namespace zal::questions {

CervixQuestions::CervixQuestions(
    QWidget *form, const toolkit::ControlBuilder &build, std::span<const Placement> placements)
    : Questions(form, build, placements)
    , ut_q1(controls().checkBox("ut_q1"))
    , m_followUps { controls().radioGroup("ut_q2"), controls().checkBox("ut_q3"),
        controls().checkBox("ut_q4") }
{
    ut_q1Click();
    connect(ut_q1, &toolkit::TCheckBox::onClick, this, &CervixQuestions::ut_q1Click);
}

void CervixQuestions::ut_q1Click()
{
    for (QWidget *followUp : m_followUps)
        followUp->setEnabled(ut_q1->isChecked());
}

} // namespace zal::questions
