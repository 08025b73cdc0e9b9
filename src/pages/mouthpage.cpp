// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/mouthpage.h"

#include "questions/forms.h"
#include "rules/agegates.h"
#include "toolkit/convert.h"

namespace zal::pages {

MouthPage::MouthPage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    buildFrame({ "Panel5", "Cancer de la bouche et Oropharynx", { 8, 8, 313, 33 }, "GroupBox2",
        { 8, 48, 313, 65 }, "orl_risk", "GroupBox5", { 8, 120, 313, 161 }, "orl_depis", "Panel17",
        { 416, 8, 217, 33 } });

    tabac = build.radioGroup(this, "tabac", caption(captions::kMouthTobacco),
        captionList(captions::kMouthTobaccoItems), { 416, 72, 217, 57 });
    orl_q2 = build.radioGroup(this, "orl_q2", caption(captions::kMouthAlcohol),
        captionList(captions::kMouthAlcoholItems), { 416, 136, 217, 57 });
    orl_q3 = build.checkBox(
        this, "orl_q3", caption(captions::kMouthTreatedCancer), { 424, 200, 209, 25 });
    QGroupBox *mouth
        = build.groupBox(this, "GroupBox13", caption(captions::kMouthExam), { 416, 232, 217, 65 });
    orl_q4
        = build.checkBox(mouth, "orl_q4", caption(captions::kMouthLeukoplakia), { 8, 16, 177, 17 });
    orl_q5 = build.checkBox(mouth, "orl_q5", caption(captions::kMouthLichen), { 8, 40, 177, 17 });
    orl_q0 = build.checkBox(this, "orl_q0", caption(captions::kMouthOver50), { 424, 48, 105, 25 });
    orl_q1 = build.checkBox(this, "orl_q1", caption(captions::kMouthSmoker), { 544, 80, 81, 17 });
    orl_q1->setVisible(false);

    for (QWidget *question : { static_cast<QWidget *>(orl_q2), static_cast<QWidget *>(orl_q3),
             static_cast<QWidget *>(orl_q4), static_cast<QWidget *>(orl_q5),
             static_cast<QWidget *>(tabac) })
        question->setEnabled(false);

    connect(orl_q0, &TCheckBox::onClick, this, &MouthPage::orl_q0Click);
    connect(tabac, &TRadioGroup::onClick, this, &MouthPage::tabacClick);
}

void MouthPage::orl_q0Click()
{
    orl_q0->setChecked(rules::age::mouthBoxTicked(ageValue()));
    const bool open = orl_q0->isChecked();
    orl_q2->setEnabled(open);
    orl_q3->setEnabled(open);
    orl_q4->setEnabled(open);
    orl_q5->setEnabled(open);
    tabac->setEnabled(open);
}

void MouthPage::tabacClick()
{
    orl_q1->setChecked(rules::smokerFromTobacco(tabac->itemIndex()));
}

void MouthPage::applyProfile(const Profile &profile)
{
    orl_q0->setChecked(rules::age::mouthBoxTicked(profile.age));
}

// Past 50 a "Non concerné" left from a younger age gives way; any other verdict stays.
void MouthPage::applyDefaultVerdict(const Profile &)
{
    if (!orl_q0->isChecked())
        setDefaultVerdict(rules::RiskGroup::NotConcerned);
    else if (riskGroup() == rules::RiskGroup::NotConcerned)
        setDefaultVerdict(rules::RiskGroup::ToBeDetermined);
}

void MouthPage::setAnswers(const rules::MouthAnswers &answers)
{
    tabac->setItemIndex(answers.tobaccoIndex); // tabacClick follows
    orl_q2->setItemIndex(answers.alcoholIndex);
    orl_q3->setChecked(answers.treatedCancer);
    orl_q4->setChecked(answers.leukoplakia);
    orl_q5->setChecked(answers.lichen);
    orl_q1->setChecked(answers.smoker);
}

void MouthPage::evaluateForQuestionnaire()
{
    rules::MouthAnswers answers = this->answers(ageValue());
    answers.gate = rules::MouthAgeGate::AgeOnly;
    // Both groups hold an answer after the questionnaire, so there is always a verdict.
    if (const std::optional<rules::Evaluation> evaluation = rules::korl(answers))
        showEvaluation(*evaluation);
}

rules::MouthAnswers MouthPage::answers(int age) const
{
    rules::MouthAnswers answers = questions::mouthAnswers(*this, age);
    answers.over50Box = orl_q0->isChecked();
    return answers;
}

void MouthPage::korl()
{
    const std::optional<int> age = toolkit::strToIntOrReport(ageText());
    if (!age)
        return;
    // Without both the tobacco and the alcohol answer there is nothing to decide yet.
    const std::optional<rules::Evaluation> evaluation = rules::korl(answers(*age));
    if (!evaluation)
        return;
    showEvaluation(*evaluation);
    runMaj();
}

void MouthPage::resetAnswers()
{
    tabac->setItemIndex(-1);
    orl_q3->setChecked(false);
    orl_q2->setItemIndex(-1);
    orl_q4->setChecked(false);
    orl_q5->setChecked(false);
}

} // namespace zal::pages
