// SPDX-License-Identifier: GPL-3.0-or-later
// The breast questions, asked by the breast page and the breast questionnaire dialog: pregnancies,
// family history and breast surgery, and on the page the "Age > 35 ans" box.
#pragma once

#include "questions/sitequestions.h"

#include <functional>

namespace zal::questions {

// What ticking or unticking the pregnancy box does to "Age de début" besides opening or greying
// it out.
enum class FirstPregnancySelection {
    FollowsPregnancy, // the page: its first item when ticked, no item when unticked
    Kept, // the questionnaire: left as it is
};

class BreastQuestions : public Questions<rules::BreastAnswers> {
public:
    // "Age de début" starts greyed out on `firstPregnancyIndex` (-1: no item), the family and
    // surgery groups on "Non". `age` reads the age field's value.
    BreastQuestions(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const Placement> placements, std::function<int()> age, int firstPregnancyIndex,
        FirstPregnancySelection selection);

    // The answers take the age field's value anew (the profile refresh runs this).
    void followAgeField() { followControls(); }

    // A first pregnancy after 35 cannot be answered for a patient who is not yet 35.
    void firstPregnancyFollowsAge();

    void sein_q1Click();
    void sein_q2Click();

protected:
    // Beside the controls, the answers hold the age field's value and whether "Age de début" is
    // open.
    void addToAnswers(rules::BreastAnswers &answers) const override;

private:
    static rules::BreastAnswers initialAnswers(int firstPregnancyIndex);

    QWidget *m_form;
    std::function<int()> m_age;
    FirstPregnancySelection m_selection;
    toolkit::TCheckBox *sein_q1; // "Grossesse(s) menée(s) à terme"
    toolkit::TRadioGroup *sein_q2; // "Age de début": "1ère après 35 ans", "1ère avant 35 ans"
};

} // namespace zal::questions
