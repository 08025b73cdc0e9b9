// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/breastpage.h"

#include "questions/forms.h"
#include "rules/agegates.h"
#include "toolkit/convert.h"

namespace zal::pages {

BreastPage::BreastPage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    setObjectName(QStringLiteral("TabSheet6"));
    buildFrame(
        { "Panel7", "Cancer Sein", { 8, 8, 313, 33 }, "GroupBox20", { 8, 48, 313, 65 }, "sein_risk",
            "GroupBox21", { 8, 120, 313, 145 }, "sein_depis", "Panel20", { 352, 8, 297, 33 } });

    QGroupBox *reminder
        = build.groupBox(this, "GroupBox24", QStringLiteral("Rappel"), { 8, 272, 313, 57 });
    build.reminderLabel(reminder, "Label5", QStringLiteral("- si anomalie clinique : Mammographie"),
        { 40, 16, 223, 16 });
    build.reminderLabel(reminder, "Label6", QStringLiteral("- si anomalie radio : avis spécialisé"),
        { 40, 32, 202, 16 });

    sein_q1 = build.checkBox(
        this, "sein_q1", caption(captions::kBreastPregnancy), { 360, 72, 209, 17 });
    sein_q2 = build.radioGroup(this, "sein_q2", caption(captions::kBreastFirstPregnancy),
        captionList(captions::kBreastFirstPregnancyItems), { 424, 88, 137, 57 });
    sein_q3 = build.radioGroup(this, "sein_q3", caption(captions::kBreastFamily),
        captionList(captions::kBreastFamilyItems), { 352, 152, 297, 81 });
    sein_q3->setItemIndex(0);
    sein_q4 = build.radioGroup(this, "sein_q4", caption(captions::kBreastSurgery),
        captionList(captions::kBreastSurgeryItems), { 352, 248, 297, 81 }, 2);
    sein_q4->setItemIndex(0);
    sein_q0
        = build.checkBox(this, "sein_q0", caption(captions::kBreastOver35), { 360, 48, 105, 17 });

    for (QWidget *question : { static_cast<QWidget *>(sein_q1), static_cast<QWidget *>(sein_q2),
             static_cast<QWidget *>(sein_q3), static_cast<QWidget *>(sein_q4) })
        question->setEnabled(false);

    connect(sein_q0, &TCheckBox::onClick, this, &BreastPage::sein_q0Click);
    connect(sein_q1, &TCheckBox::onClick, this, &BreastPage::sein_q1Click);
    connect(sein_q2, &TRadioGroup::onClick, this, &BreastPage::sein_q2Click);
}

void BreastPage::sein_q0Click()
{
    sein_q0->setChecked(rules::age::breastBoxTicked(ageValue()));
}

// "Age de début" follows the pregnancy box; opened, it starts on "1ère après 35 ans", which the
// age rule of sein_q2Click moves for a patient under 35.
void BreastPage::sein_q1Click()
{
    const bool pregnancy = sein_q1->isChecked();
    sein_q2->setEnabled(pregnancy);
    sein_q2->setItemIndex(pregnancy ? 0 : -1);
}

void BreastPage::sein_q2Click()
{
    if (rules::age::firstPregnancyBefore35Only(ageValue()))
        sein_q2->setItemIndex(1);
}

void BreastPage::applyProfile(const Profile &profile)
{
    if (rules::age::breastQuestionsOpen(profile.age))
        toolkit::setEnabled({ sein_q1, sein_q3, sein_q4 }, true);
    if (rules::age::firstPregnancyBefore35Only(ageValue()))
        sein_q2->setItemIndex(1);
    sein_q0->setChecked(rules::age::breastBoxTicked(profile.age));
}

void BreastPage::applyDefaultVerdict(const Profile &profile)
{
    using rules::age::BreastNotConcerned;
    if (rules::age::breastNotConcerned(BreastNotConcerned::ProfileRefresh, profile.age)) {
        setDefaultVerdict(rules::RiskGroup::NotConcerned);
        adviceMemo()->setLines({ caption(rules::kNoScreening) });
    }
    setDefaultIfNoVerdict(rules::RiskGroup::ToBeDetermined);
}

void BreastPage::setAnswers(const rules::BreastAnswers &answers)
{
    sein_q1->setChecked(answers.pregnancy); // sein_q1Click follows
    sein_q2->setItemIndex(answers.firstPregnancyIndex);
    sein_q3->setItemIndex(answers.familyIndex);
    sein_q4->setItemIndex(answers.surgeryIndex);
}

void BreastPage::evaluateForQuestionnaire()
{
    rules::BreastAnswers answers = this->answers();
    answers.gate = rules::BreastAgeGate::AgeOnly;
    showEvaluation(rules::ksein(answers));
}

rules::BreastAnswers BreastPage::answers() const
{
    rules::BreastAnswers answers = questions::breastAnswers(*this, ageValue());
    answers.over35 = sein_q0->isChecked();
    return answers;
}

// The mammography lines depend on the age: an age that cannot be read is reported and nothing
// changes, as on the other pages whose rule reads the age.
void BreastPage::ksein()
{
    if (!toolkit::strToIntOrReport(ageText()))
        return;
    showEvaluation(rules::ksein(answers()));
    runMaj();
}

void BreastPage::resetAnswers()
{
    sein_q1->setChecked(false);
    sein_q2->setItemIndex(-1);
    sein_q3->setItemIndex(0);
    sein_q4->setItemIndex(0);
}

} // namespace zal::pages
