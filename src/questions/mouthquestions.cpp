// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/mouthquestions.h"

namespace zal::questions {

MouthQuestions::MouthQuestions(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const Placement> placements, const rules::MouthAnswers &initial)
    : Questions(form, build, placements, initial)
    , tabac(controls().radioGroup("tabac"))
    , orl_q1(controls().checkBox("orl_q1"))
    , orl_q2(controls().radioGroup("orl_q2"))
{
    // Only the tobacco group is connected; the hidden box never changes by itself, only through
    // this handler.
    connect(tabac, &toolkit::TRadioGroup::onClick, this, &MouthQuestions::tabacClick);
}

void MouthQuestions::tabacClick()
{
    // The hidden box is set from the group's current index on each click, its value decided by
    // rules::smokerFromTobacco.
    orl_q1->setChecked(rules::smokerFromTobacco(tabac->itemIndex()));
}

} // namespace zal::questions
