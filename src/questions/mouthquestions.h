// SPDX-License-Identifier: GPL-3.0-or-later
// The mouth and oropharynx questions, asked by the mouth page and the mouth questionnaire dialog:
// tobacco, alcohol and the mouth, with the hidden "Fumeur" box that mirrors the tobacco answer for
// the rule, and on the page the "Age > 50 ans" box that shows the age past which they open.
#pragma once

#include "questions/sitequestions.h"

namespace zal::questions {

class MouthQuestions : public Questions<rules::MouthAnswers> {
public:
    // The tobacco and alcohol groups start on the items of `initial` (-1: none).
    MouthQuestions(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const Placement> placements, const rules::MouthAnswers &initial);

    QWidget *alcoholGroup() const { return orl_q2; }

    void tabacClick();

private:
    toolkit::TRadioGroup *tabac; // "Non fumeur", "Fumeur"
    toolkit::TCheckBox *orl_q1; // hidden "Fumeur"
    toolkit::TRadioGroup *orl_q2; // "Consommation Normale", "Consommation excessive"
};

} // namespace zal::questions
