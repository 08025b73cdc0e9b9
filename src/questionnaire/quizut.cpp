// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizut.h"

#include "questions/forms.h"

namespace zal::questionnaire {

namespace {
const FrameLayout kFrame { .formName = "qut",
    .caption = "Col utérus",
    .clientWidth = 268,
    .background = QColor(209, 207, 218),
    .panelHeight = 30,
    .reset = QRect(2, 2, 41, 27),
    .back = QRect(82, 2, 41, 26),
    .valider = QRect(149, 2, 116, 27) };
} // namespace

Tqut::Tqut(QuizHost &host, QWidget *owner)
    : QuizDialog(kFrame, host, owner)
{
    ut_q1 = build.checkBox(
        this, "ut_q1", caption(captions::kCervixSexualActivity), { 8, 16, 193, 17 });
    ut_q2 = build.radioGroup(this, "ut_q2", caption(captions::kCervixStart),
        captionList(captions::kCervixStartItems), { 8, 40, 153, 65 });
    ut_q2->setItemIndex(0);
    ut_q3 = build.checkBox(this, "ut_q3", caption(captions::kCervixPartners), { 8, 128, 193, 17 });
    ut_q4 = build.checkBox(this, "ut_q4", caption(captions::kCervixStd), { 8, 152, 193, 17 });
    ut_q5 = build.checkBox(this, "ut_q5", caption(captions::kCervixDysplasia), { 8, 176, 249, 17 });
    ut_q6 = build.checkBox(
        this, "ut_q6", caption(captions::kCervixImmunosuppressed), { 8, 200, 193, 17 });
    ut_q2->setEnabled(false);
    ut_q3->setEnabled(false);
    ut_q4->setEnabled(false);

    finishFrame({ ut_q1, ut_q2, ut_q3, ut_q4, ut_q5, ut_q6 });
    connect(ut_q1, &TCheckBox::onClick, this, &Tqut::ut_q1Click);
}

// Unticking greys the follow-up answers out without clearing them.
void Tqut::ut_q1Click()
{
    toolkit::setEnabled({ ut_q2, ut_q3, ut_q4 }, ut_q1->isChecked());
}

void Tqut::SpeedButton2Click()
{
    ut_q1->setChecked(false);
    ut_q3->setChecked(false);
    ut_q4->setChecked(false);
    ut_q5->setChecked(false);
    ut_q6->setChecked(false);
    ut_q2->setItemIndex(0);
}

rules::CervixAnswers Tqut::answers() const
{
    return questions::cervixAnswers(*this);
}

void Tqut::BitBtn1Click()
{
    m_host.applyCervixAnswers(answers());
    done(ResultOk);
}

} // namespace zal::questionnaire
