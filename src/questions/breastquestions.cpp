// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/breastquestions.h"

#include "rules/agegates.h"
#include "rules/captions.h"

#include <array>

namespace zal::questions {

namespace {
namespace captions = rules::captions;

constexpr std::array<QuestionText, 5> kTexts = { {
    { "sein_q0", captions::kBreastOver35 },
    { "sein_q1", captions::kBreastPregnancy },
    { "sein_q2", captions::kBreastFirstPregnancy, captions::kBreastFirstPregnancyItems },
    { "sein_q3", captions::kBreastFamily, captions::kBreastFamilyItems },
    { "sein_q4", captions::kBreastSurgery, captions::kBreastSurgeryItems, 2 },
} };
} // namespace

BreastQuestions::BreastQuestions(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const Placement> placements, std::function<int()> age, int firstPregnancyIndex,
    FirstPregnancySelection selection)
    : QObject(form)
    , m_form(form)
    , m_age(std::move(age))
    , m_firstPregnancyIndex(firstPregnancyIndex)
    , m_selection(selection)
{
    const PlacedControls placed(form, build, kTexts, placements);
    sein_q0 = placed.checkBox("sein_q0");
    sein_q1 = placed.checkBox("sein_q1");
    sein_q2 = placed.radioGroup("sein_q2");
    sein_q3 = placed.radioGroup("sein_q3");
    sein_q4 = placed.radioGroup("sein_q4");

    if (firstPregnancyIndex >= 0)
        sein_q2->setItemIndex(firstPregnancyIndex);
    sein_q3->setItemIndex(0);
    sein_q4->setItemIndex(0);
    sein_q2->setEnabled(false);

    if (sein_q0)
        connect(sein_q0, &toolkit::TCheckBox::onClick, this, &BreastQuestions::sein_q0Click);
    connect(sein_q1, &toolkit::TCheckBox::onClick, this, &BreastQuestions::sein_q1Click);
    connect(sein_q2, &toolkit::TRadioGroup::onClick, this, &BreastQuestions::sein_q2Click);
}

// A click never changes the age box: it shows the age.
void BreastQuestions::sein_q0Click()
{
    tickAgeBox(m_age());
}

void BreastQuestions::tickAgeBox(int age)
{
    sein_q0->setChecked(rules::age::breastBoxTicked(age));
}

bool BreastQuestions::ageBoxTicked() const
{
    return sein_q0 && sein_q0->isChecked();
}

// "Age de début" follows the pregnancy box; on the page, opened, it starts on "1ère après 35 ans",
// which the age rule of sein_q2Click moves for a patient under 35.
void BreastQuestions::sein_q1Click()
{
    const bool pregnancy = sein_q1->isChecked();
    sein_q2->setEnabled(pregnancy);
    if (m_selection == FirstPregnancySelection::FollowsPregnancy)
        sein_q2->setItemIndex(pregnancy ? 0 : -1);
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

void BreastQuestions::setQuestionsOpen(bool open)
{
    toolkit::setEnabled({ sein_q1, sein_q3, sein_q4 }, open);
}

rules::BreastAnswers BreastQuestions::answers() const
{
    rules::BreastAnswers answers;
    answers.age = m_age();
    answers.over35 = ageBoxTicked();
    answers.pregnancy = sein_q1->isChecked();
    // The first-pregnancy answer only counts while its question is open.
    answers.firstPregnancyEnabled = sein_q2->isEnabledTo(m_form);
    answers.firstPregnancyIndex = sein_q2->itemIndex();
    answers.familyIndex = sein_q3->itemIndex();
    answers.surgeryIndex = sein_q4->itemIndex();
    return answers;
}

void BreastQuestions::setAnswers(const rules::BreastAnswers &answers)
{
    sein_q1->setChecked(answers.pregnancy); // sein_q1Click follows
    sein_q2->setItemIndex(answers.firstPregnancyIndex);
    sein_q3->setItemIndex(answers.familyIndex);
    sein_q4->setItemIndex(answers.surgeryIndex);
}

void BreastQuestions::reset()
{
    rules::BreastAnswers initial;
    initial.firstPregnancyIndex = m_firstPregnancyIndex;
    setAnswers(initial);
}

QList<QWidget *> BreastQuestions::questions() const
{
    QList<QWidget *> list;
    for (QWidget *question : { static_cast<QWidget *>(sein_q0), static_cast<QWidget *>(sein_q1),
             static_cast<QWidget *>(sein_q2), static_cast<QWidget *>(sein_q3),
             static_cast<QWidget *>(sein_q4) }) {
        if (question)
            list.append(question);
    }
    return list;
}

} // namespace zal::questions
