// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/mouthquestions.h"

#include "rules/agegates.h"
#include "rules/captions.h"

#include <array>

namespace zal::questions {

namespace {
namespace captions = rules::captions;

constexpr std::array<QuestionText, 7> kTexts = { {
    { "orl_q0", captions::kMouthOver50 },
    { "tabac", captions::kMouthTobacco, captions::kMouthTobaccoItems },
    { "orl_q1", captions::kMouthSmoker },
    { "orl_q2", captions::kMouthAlcohol, captions::kMouthAlcoholItems },
    { "orl_q3", captions::kMouthTreatedCancer },
    { "orl_q4", captions::kMouthLeukoplakia },
    { "orl_q5", captions::kMouthLichen },
} };
} // namespace

MouthQuestions::MouthQuestions(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const Placement> placements, std::function<int()> age,
    const rules::MouthAnswers &initial)
    : QObject(form)
    , m_age(std::move(age))
    , m_initial(initial)
{
    const PlacedControls placed(form, build, kTexts, placements);
    orl_q0 = placed.checkBox("orl_q0");
    tabac = placed.radioGroup("tabac");
    orl_q1 = placed.checkBox("orl_q1");
    orl_q2 = placed.radioGroup("orl_q2");
    orl_q3 = placed.checkBox("orl_q3");
    orl_q4 = placed.checkBox("orl_q4");
    orl_q5 = placed.checkBox("orl_q5");

    orl_q1->setVisible(false);
    if (initial.tobaccoIndex >= 0)
        tabac->setItemIndex(initial.tobaccoIndex);
    if (initial.alcoholIndex >= 0)
        orl_q2->setItemIndex(initial.alcoholIndex);

    // Where the form shows the age box, the questions open only once it is ticked.
    if (orl_q0) {
        setOpen(false);
        connect(orl_q0, &toolkit::TCheckBox::onClick, this, &MouthQuestions::orl_q0Click);
    }
    connect(tabac, &toolkit::TRadioGroup::onClick, this, &MouthQuestions::tabacClick);
}

void MouthQuestions::orl_q0Click()
{
    tickAgeBox(m_age());
    setOpen(orl_q0->isChecked());
}

void MouthQuestions::setOpen(bool open)
{
    orl_q2->setEnabled(open);
    orl_q3->setEnabled(open);
    orl_q4->setEnabled(open);
    orl_q5->setEnabled(open);
    tabac->setEnabled(open);
}

void MouthQuestions::tabacClick()
{
    orl_q1->setChecked(rules::smokerFromTobacco(tabac->itemIndex()));
}

void MouthQuestions::tickAgeBox(int age)
{
    orl_q0->setChecked(rules::age::mouthBoxTicked(age));
}

bool MouthQuestions::ageBoxTicked() const
{
    return orl_q0 && orl_q0->isChecked();
}

QWidget *MouthQuestions::alcoholGroup() const
{
    return orl_q2;
}

rules::MouthAnswers MouthQuestions::answers(int age) const
{
    rules::MouthAnswers answers;
    answers.age = age;
    answers.over50Box = ageBoxTicked();
    answers.tobaccoIndex = tabac->itemIndex();
    answers.smoker = orl_q1->isChecked();
    answers.alcoholIndex = orl_q2->itemIndex();
    answers.treatedCancer = orl_q3->isChecked();
    answers.leukoplakia = orl_q4->isChecked();
    answers.lichen = orl_q5->isChecked();
    return answers;
}

void MouthQuestions::setAnswers(const rules::MouthAnswers &answers)
{
    tabac->setItemIndex(answers.tobaccoIndex); // tabacClick follows
    orl_q2->setItemIndex(answers.alcoholIndex);
    orl_q3->setChecked(answers.treatedCancer);
    orl_q4->setChecked(answers.leukoplakia);
    orl_q5->setChecked(answers.lichen);
    orl_q1->setChecked(answers.smoker);
}

void MouthQuestions::reset()
{
    tabac->setItemIndex(m_initial.tobaccoIndex); // tabacClick follows an item selected
    orl_q3->setChecked(false);
    orl_q2->setItemIndex(m_initial.alcoholIndex);
    orl_q4->setChecked(false);
    orl_q5->setChecked(false);
}

QList<QWidget *> MouthQuestions::questions() const
{
    QList<QWidget *> list;
    if (orl_q0)
        list.append(orl_q0);
    list << tabac << orl_q2 << orl_q3 << orl_q4 << orl_q5;
    return list;
}

} // namespace zal::questions
