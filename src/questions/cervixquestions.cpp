// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/cervixquestions.h"

namespace zal::questions {

CervixQuestions::CervixQuestions(
    QWidget *form, const toolkit::ControlBuilder &build, std::span<const Placement> placements)
    : Questions(form, build, placements)
    , ut_q1(controls().checkBox("ut_q1"))
{
    // Runs once before the handler is connected, so the follow-up questions start greyed out or
    // open to match the box's state as built.
    ut_q1Click();
    connect(ut_q1, &toolkit::TCheckBox::onClick, this, &CervixQuestions::ut_q1Click);
}

void CervixQuestions::ut_q1Click()
{
    openFollowUps("ut_q1");
}

} // namespace zal::questions
