// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/cervixquestions.h"

#include "rules/captions.h"

#include <array>

namespace zal::questions {

namespace {
namespace captions = rules::captions;

constexpr std::array<QuestionText, 6> kTexts = { {
    { "ut_q1", captions::kCervixSexualActivity },
    { "ut_q2", captions::kCervixStart, captions::kCervixStartItems },
    { "ut_q3", captions::kCervixPartners },
    { "ut_q4", captions::kCervixStd },
    { "ut_q5", captions::kCervixDysplasia },
    { "ut_q6", captions::kCervixImmunosuppressed },
} };
} // namespace

CervixQuestions::CervixQuestions(
    QWidget *form, const toolkit::ControlBuilder &build, std::span<const Placement> placements)
    : QObject(form)
{
    const PlacedControls placed(form, build, kTexts, placements);
    ut_q1 = placed.checkBox("ut_q1");
    ut_q2 = placed.radioGroup("ut_q2");
    ut_q3 = placed.checkBox("ut_q3");
    ut_q4 = placed.checkBox("ut_q4");
    ut_q5 = placed.checkBox("ut_q5");
    ut_q6 = placed.checkBox("ut_q6");

    ut_q2->setItemIndex(0);
    toolkit::setEnabled({ ut_q2, ut_q3, ut_q4 }, false);
    connect(ut_q1, &toolkit::TCheckBox::onClick, this, &CervixQuestions::ut_q1Click);
}

void CervixQuestions::ut_q1Click()
{
    toolkit::setEnabled({ ut_q2, ut_q3, ut_q4 }, ut_q1->isChecked());
}

rules::CervixAnswers CervixQuestions::answers() const
{
    rules::CervixAnswers answers;
    answers.sexualActivity = ut_q1->isChecked();
    answers.startIndex = ut_q2->itemIndex();
    answers.severalPartners = ut_q3->isChecked();
    answers.stdHistory = ut_q4->isChecked();
    answers.dysplasia = ut_q5->isChecked();
    answers.immunosuppressed = ut_q6->isChecked();
    return answers;
}

void CervixQuestions::setAnswers(const rules::CervixAnswers &answers)
{
    ut_q1->setChecked(answers.sexualActivity); // ut_q1Click follows
    ut_q2->setItemIndex(answers.startIndex);
    ut_q3->setChecked(answers.severalPartners);
    ut_q4->setChecked(answers.stdHistory);
    ut_q5->setChecked(answers.dysplasia);
    ut_q6->setChecked(answers.immunosuppressed);
}

void CervixQuestions::reset()
{
    setAnswers(rules::CervixAnswers {});
}

QList<QWidget *> CervixQuestions::questions() const
{
    return { ut_q1, ut_q2, ut_q3, ut_q4, ut_q5, ut_q6 };
}

} // namespace zal::questions
