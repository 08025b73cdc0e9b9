// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizorl.h"

#include "questions/forms.h"

namespace zal::questionnaire {

namespace {
const FrameLayout kFrame { .formName = "qorl",
    .caption = "Bouche & OroPharynx",
    .clientWidth = 233,
    .background = QColor(231, 222, 207),
    .panelHeight = 32,
    .reset = QRect(1, 2, 41, 29),
    .back = QRect(64, 2, 41, 29),
    .valider = QRect(136, 2, 97, 28) };
} // namespace

Tqorl::Tqorl(QuizHost &host, QWidget *owner)
    : QuizDialog(kFrame, host, owner)
{
    tabac = build.radioGroup(this, "tabac", caption(captions::kMouthTobacco),
        captionList(captions::kMouthTobaccoItems), { 8, 16, 217, 65 });
    tabac->setItemIndex(0);
    orl_q1 = build.checkBox(this, "orl_q1", caption(captions::kMouthSmoker), { 96, 0, 81, 17 });
    orl_q1->setVisible(false);
    orl_q2 = build.radioGroup(this, "orl_q2", caption(captions::kMouthAlcohol),
        captionList(captions::kMouthAlcoholItems), { 8, 96, 217, 65 });
    orl_q2->setItemIndex(0);
    orl_q3 = build.checkBox(
        this, "orl_q3", caption(captions::kMouthTreatedCancer), { 8, 176, 209, 25 });
    GroupBox1
        = build.groupBox(this, "GroupBox1", caption(captions::kMouthExam), { 8, 216, 217, 73 });
    orl_q4 = build.checkBox(
        GroupBox1, "orl_q4", caption(captions::kMouthLeukoplakia), { 8, 24, 177, 17 });
    orl_q5
        = build.checkBox(GroupBox1, "orl_q5", caption(captions::kMouthLichen), { 8, 48, 177, 17 });

    finishFrame({ orl_q3, orl_q2, orl_q4, orl_q5, orl_q1, tabac });
    connect(tabac, &TRadioGroup::onClick, this, &Tqorl::tabacClick);
}

void Tqorl::showEvent(QShowEvent *event)
{
    FormPaint();
    QuizDialog::showEvent(event);
}

// The threshold of excessive drinking differs between men and women.
void Tqorl::FormPaint()
{
    orl_q2->setToolTip(!patientIsWoman()
            ? QStringLiteral("Consommation excessive si >28 verres/semaine")
            : QStringLiteral("Consommation excessive si >14 verres/semaine"));
}

void Tqorl::tabacClick()
{
    orl_q1->setChecked(rules::smokerFromTobacco(tabac->itemIndex()));
}

void Tqorl::SpeedButton2Click()
{
    orl_q1->setChecked(false);
    orl_q3->setChecked(false);
    orl_q2->setItemIndex(0);
    orl_q4->setChecked(false);
    orl_q5->setChecked(false);
    tabac->setItemIndex(0);
}

rules::MouthAnswers Tqorl::answers() const
{
    rules::MouthAnswers answers = questions::mouthAnswers(*this, ageValue());
    answers.gate = rules::MouthAgeGate::AgeOnly;
    return answers;
}

void Tqorl::BitBtn1Click()
{
    m_host.applyMouthAnswers(answers());
    done(ResultOk);
}

} // namespace zal::questionnaire
