// SPDX-License-Identifier: GPL-3.0-or-later
// The cervix questions, asked by the cervix page and the cervix questionnaire dialog: sexual
// activity opens its three follow-up questions.
#pragma once

#include "questions/sitequestions.h"

#include <array>

namespace zal::questions {

class CervixQuestions : public Questions<rules::CervixAnswers> {
public:
    // "Age de début" starts on its first item; the follow-up questions start greyed out.
    CervixQuestions(
        QWidget *form, const toolkit::ControlBuilder &build, std::span<const Placement> placements);

    // Unticking greys the follow-up answers out without clearing them.
    void ut_q1Click();

private:
    toolkit::TCheckBox *ut_q1; // "Activité sexuelle"
};

} // namespace zal::questions
