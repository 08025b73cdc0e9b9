#include "questionnaire/quizut.h"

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

Tqut::Tqut(const pages::SitePages &pages, QWidget *owner)
    : QuizDialog(kFrame, pages, owner)
{
    ut_q1 = checkBox(this, "ut_q1", caption(captions::kCervixSexualActivity), { 8, 16, 193, 17 });
    ut_q2 = radioGroup(this, "ut_q2", caption(captions::kCervixStart),
        captionList(captions::kCervixStartItems), { 8, 40, 153, 65 });
    ut_q2->setItemIndex(0);
    ut_q3 = checkBox(this, "ut_q3", caption(captions::kCervixPartners), { 8, 128, 193, 17 });
    ut_q4 = checkBox(this, "ut_q4", caption(captions::kCervixStd), { 8, 152, 193, 17 });
    ut_q5 = checkBox(this, "ut_q5", caption(captions::kCervixDysplasia), { 8, 176, 249, 17 });
    ut_q6
        = checkBox(this, "ut_q6", caption(captions::kCervixImmunosuppressed), { 8, 200, 193, 17 });
    ut_q2->setEnabled(false);
    ut_q3->setEnabled(false);
    ut_q4->setEnabled(false);

    finishFrame({ ut_q1, ut_q2, ut_q3, ut_q4, ut_q5, ut_q6 });
    connect(ut_q1, &TCheckBox::onClick, this, &Tqut::ut_q1Click);
}

// Unticking greys the follow-up answers out without clearing them.
void Tqut::ut_q1Click()
{
    const bool active = ut_q1->isChecked();
    ut_q2->setEnabled(active);
    ut_q3->setEnabled(active);
    ut_q4->setEnabled(active);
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

void Tqut::BitBtn1Click()
{
    pages::CervixPage &cervix = *m_pages.cervix;

    cervix.ut_q1->setChecked(ut_q1->isChecked()); // the page's ut_q1Click follows
    cervix.ut_q2->setItemIndex(ut_q2->itemIndex());
    cervix.ut_q3->setChecked(ut_q3->isChecked());
    cervix.ut_q4->setChecked(ut_q4->isChecked());
    cervix.ut_q5->setChecked(ut_q5->isChecked());
    cervix.ut_q6->setChecked(ut_q6->isChecked());

    cervix.showEvaluation(rules::uterus(cervix.answers()));

    done(ResultOk);
}

} // namespace zal::questionnaire
