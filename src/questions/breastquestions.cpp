// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/breastquestions.h"

#include "rules/agegates.h"

namespace zal::questions {

rules::BreastAnswers BreastQuestions::initialAnswers(int firstPregnancyIndex)
{
    rules::BreastAnswers initial;
    initial.firstPregnancyIndex = firstPregnancyIndex;
    return initial;
}

BreastQuestions::BreastQuestions(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const Placement> placements, std::function<int()> age, int firstPregnancyIndex,
    FirstPregnancySelection selection)
    : Questions(form, build, placements, initialAnswers(firstPregnancyIndex))
    , m_form(form)
    , m_age(std::move(age))
    , m_selection(selection)
    , sein_q1(controls().checkBox("sein_q1"))
    , sein_q2(controls().radioGroup("sein_q2"))
{
    openFollowUps("sein_q1"); // unticked: "Age de début" starts greyed out
    connect(sein_q1, &toolkit::TCheckBox::onClick, this, &BreastQuestions::sein_q1Click);
    connect(sein_q2, &toolkit::TRadioGroup::onClick, this, &BreastQuestions::sein_q2Click);
    followControls(); // with what this class adds, now that it is made
}

// "Age de début" follows the pregnancy box; on the page, opened, it starts on "1ère après 35 ans",
// which the age rule of sein_q2Click moves for a patient under 35.
void BreastQuestions::sein_q1Click()
{
    const bool pregnancy = sein_q1->isChecked();
    openFollowUps("sein_q1");
    if (m_selection == FirstPregnancySelection::FollowsPregnancy)
        sein_q2->setItemIndex(pregnancy ? 0 : -1);
    followControls(); // "Age de début" opened or greyed out
}

void BreastQuestions::sein_q2Click()
{
    firstPregnancyFollowsAge();
}

void BreastQuestions::firstPregnancyFollowsAge()
{
    if (rules::age::firstPregnancyBefore35Only(m_age()))
        sein_q2->setItemIndex(1);
}

void BreastQuestions::addToAnswers(rules::BreastAnswers &answers) const
{
    answers.age = m_age();
    // The first-pregnancy answer only counts while its question is open.
    answers.firstPregnancyEnabled = sein_q2->isEnabledTo(m_form);
}

} // namespace zal::questions
