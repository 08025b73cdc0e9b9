// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/melanomaquestions.h"

#include "rules/captions.h"

namespace zal::questions {

namespace {
namespace captions = rules::captions;

// Finding i of the answers is captioned by kMelanomaFindings[i] and asked by mela(i+1), for
// example mela4 asks finding 3.
constexpr std::array<QuestionText, 6> kTexts = { {
    { "mela1", captions::kMelanomaFindings[0] },
    { "mela2", captions::kMelanomaFindings[1] },
    { "mela3", captions::kMelanomaFindings[2] },
    { "mela4", captions::kMelanomaFindings[3] },
    { "mela5", captions::kMelanomaFindings[4] },
    { "mela6", captions::kMelanomaFindings[5] },
} };
} // namespace

MelanomaQuestions::MelanomaQuestions(
    QWidget *form, const toolkit::ControlBuilder &build, std::span<const Placement> placements)
    : QObject(form)
{
    const PlacedControls placed(form, build, kTexts, placements);
    mela1 = placed.checkBox("mela1");
    mela2 = placed.checkBox("mela2");
    mela3 = placed.checkBox("mela3");
    mela4 = placed.checkBox("mela4");
    mela5 = placed.checkBox("mela5");
    mela6 = placed.checkBox("mela6");
}

// This order fixes the index mapping used by answers, setAnswers and reset: mela1 is findings[0]
// and mela6 is findings[5].
std::array<toolkit::TCheckBox *, 6> MelanomaQuestions::findingBoxes() const
{
    return { mela1, mela2, mela3, mela4, mela5, mela6 };
}

rules::MelanomaAnswers MelanomaQuestions::answers() const
{
    rules::MelanomaAnswers answers;
    const auto boxes = findingBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        answers.findings[i] = boxes[i]->isChecked();
    return answers;
}

void MelanomaQuestions::setAnswers(const rules::MelanomaAnswers &answers)
{
    const auto boxes = findingBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(answers.findings[i]);
}

void MelanomaQuestions::reset()
{
    for (toolkit::TCheckBox *box : findingBoxes())
        box->setChecked(false);
}

QList<QWidget *> MelanomaQuestions::questions() const
{
    // Unlike findingBoxes, mela4 is moved to the end here, so the listed order differs from the
    // answers' index order.
    return { mela1, mela2, mela3, mela5, mela6, mela4 };
}

} // namespace zal::questions
