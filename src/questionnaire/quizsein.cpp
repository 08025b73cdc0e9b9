// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizsein.h"

#include "questions/forms.h"
#include "rules/agegates.h"

namespace zal::questionnaire {

namespace {
const FrameLayout kFrame { .formName = "qsein",
    .caption = "Sein",
    .clientWidth = 303,
    .background = QColor(231, 222, 207),
    .panelHeight = 30,
    .reset = QRect(2, 2, 41, 27),
    .back = QRect(80, 2, 41, 26),
    .valider = QRect(148, 2, 153, 27) };
} // namespace

Tqsein::Tqsein(QuizHost &host, QWidget *owner)
    : QuizDialog(kFrame, host, owner)
{
    sein_q1
        = build.checkBox(this, "sein_q1", caption(captions::kBreastPregnancy), { 8, 24, 209, 17 });
    sein_q2 = build.radioGroup(this, "sein_q2", caption(captions::kBreastFirstPregnancy),
        captionList(captions::kBreastFirstPregnancyItems), { 8, 48, 153, 65 });
    sein_q2->setItemIndex(0);
    sein_q2->setEnabled(false);
    sein_q3 = build.radioGroup(this, "sein_q3", caption(captions::kBreastFamily),
        captionList(captions::kBreastFamilyItems), { 8, 128, 289, 89 });
    sein_q3->setItemIndex(0);
    sein_q4 = build.radioGroup(this, "sein_q4", caption(captions::kBreastSurgery),
        captionList(captions::kBreastSurgeryItems), { 8, 232, 289, 89 }, 2);
    sein_q4->setItemIndex(0);

    finishFrame({ sein_q1, sein_q2, sein_q3, sein_q4 });
    connect(sein_q1, &TCheckBox::onClick, this, &Tqsein::sein_q1Click);
    connect(sein_q2, &TRadioGroup::onClick, this, &Tqsein::sein_q2Click);
}

void Tqsein::showEvent(QShowEvent *event)
{
    FormPaint();
    QuizDialog::showEvent(event);
}

// A first pregnancy after 35 cannot be answered for a patient who is not yet 35.
void Tqsein::FormPaint()
{
    if (rules::age::firstPregnancyBefore35Only(ageValue()))
        sein_q2->setItemIndex(1);
}

// Unlike the page's handler, this one leaves the selection of "Age de début" alone.
void Tqsein::sein_q1Click()
{
    sein_q2->setEnabled(sein_q1->isChecked());
}

void Tqsein::sein_q2Click()
{
    if (rules::age::firstPregnancyBefore35Only(ageValue()))
        sein_q2->setItemIndex(1);
}

void Tqsein::SpeedButton2Click()
{
    sein_q1->setChecked(false);
    sein_q2->setItemIndex(0);
    sein_q3->setItemIndex(0);
    sein_q4->setItemIndex(0);
}

// "Age > 35 ans" is read from the age itself, not from the page's box.
rules::BreastAnswers Tqsein::answers() const
{
    rules::BreastAnswers answers = questions::breastAnswers(*this, ageValue());
    answers.gate = rules::BreastAgeGate::AgeOnly;
    return answers;
}

void Tqsein::BitBtn1Click()
{
    m_host.applyBreastAnswers(answers());
    done(ResultOk);
}

} // namespace zal::questionnaire
