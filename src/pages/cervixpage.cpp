// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/cervixpage.h"

#include "questions/forms.h"

namespace zal::pages {

CervixPage::CervixPage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    buildFrame({ "Panel6", "Cancer Col utérin", { 8, 8, 313, 33 }, "GroupBox17", { 8, 48, 313, 65 },
        "ut_risk", "GroupBox18", { 8, 120, 313, 145 }, "ut_depis", "Panel19",
        { 392, 8, 249, 33 } });

    QGroupBox *reminder
        = build.groupBox(this, "GroupBox23", QStringLiteral("Rappel"), { 8, 272, 313, 57 });
    build.reminderLabel(reminder, "Label3",
        QStringLiteral("si examen anormal du col et/ou frottis :"), { 40, 16, 226, 16 });
    build.reminderLabel(
        reminder, "Label4", QStringLiteral("Colposcopie biopsie"), { 88, 32, 116, 16 });

    ut_q1 = build.checkBox(
        this, "ut_q1", caption(captions::kCervixSexualActivity), { 400, 64, 121, 17 });
    ut_q2 = build.radioGroup(this, "ut_q2", caption(captions::kCervixStart),
        captionList(captions::kCervixStartItems), { 416, 88, 153, 65 });
    ut_q2->setItemIndex(0);
    ut_q3
        = build.checkBox(this, "ut_q3", caption(captions::kCervixPartners), { 400, 168, 193, 17 });
    ut_q4 = build.checkBox(this, "ut_q4", caption(captions::kCervixStd), { 400, 192, 193, 17 });
    ut_q5
        = build.checkBox(this, "ut_q5", caption(captions::kCervixDysplasia), { 400, 216, 249, 17 });
    ut_q6 = build.checkBox(
        this, "ut_q6", caption(captions::kCervixImmunosuppressed), { 400, 240, 193, 17 });
    ut_q2->setEnabled(false);
    ut_q3->setEnabled(false);
    ut_q4->setEnabled(false);

    connect(ut_q1, &TCheckBox::onClick, this, &CervixPage::ut_q1Click);
}

// Unticking greys the follow-up answers out without clearing them.
void CervixPage::ut_q1Click()
{
    toolkit::setEnabled({ ut_q2, ut_q3, ut_q4 }, ut_q1->isChecked());
}

rules::CervixAnswers CervixPage::answers() const
{
    return questions::cervixAnswers(*this);
}

void CervixPage::setAnswers(const rules::CervixAnswers &answers)
{
    ut_q1->setChecked(answers.sexualActivity); // ut_q1Click follows
    ut_q2->setItemIndex(answers.startIndex);
    ut_q3->setChecked(answers.severalPartners);
    ut_q4->setChecked(answers.stdHistory);
    ut_q5->setChecked(answers.dysplasia);
    ut_q6->setChecked(answers.immunosuppressed);
}

void CervixPage::evaluateForQuestionnaire()
{
    showEvaluation(rules::uterus(answers()));
}

void CervixPage::uterus()
{
    showEvaluation(rules::uterus(answers()));
    runMaj();
}

void CervixPage::resetAnswers()
{
    setAnswers(rules::CervixAnswers {});
}

} // namespace zal::pages
