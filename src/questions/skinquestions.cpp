// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/skinquestions.h"

#include "rules/agegates.h"
#include "rules/captions.h"

namespace zal::questions {

namespace {
namespace captions = rules::captions;

constexpr std::array<QuestionText, 9> kTexts = { {
    { "pcb0", captions::kSkinOver40 },
    { "pcb1", captions::kSkinFactors[0] },
    { "pcb2", captions::kSkinFactors[1] },
    { "pcb3", captions::kSkinFactors[2] },
    { "pcb4", captions::kSkinFactors[3] },
    { "pcb5", captions::kSkinFactors[4] },
    { "pcb6", captions::kSkinFactors[5] },
    { "pcb7", captions::kSkinFactors[6] },
    { "pcb8", captions::kSkinFactors[7] },
} };
} // namespace

SkinQuestions::SkinQuestions(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const Placement> placements, std::function<int()> age)
    : QObject(form)
    , m_age(std::move(age))
{
    const PlacedControls placed(form, build, kTexts, placements);
    pcb0 = placed.checkBox("pcb0");
    pcb1 = placed.checkBox("pcb1");
    pcb2 = placed.checkBox("pcb2");
    pcb3 = placed.checkBox("pcb3");
    pcb4 = placed.checkBox("pcb4");
    pcb5 = placed.checkBox("pcb5");
    pcb6 = placed.checkBox("pcb6");
    pcb7 = placed.checkBox("pcb7");
    pcb8 = placed.checkBox("pcb8");

    if (pcb0) {
        setFactorsOpen(false);
        connect(pcb0, &toolkit::TCheckBox::onClick, this, &SkinQuestions::pcb0Click);
    }
}

std::array<toolkit::TCheckBox *, 8> SkinQuestions::factorBoxes() const
{
    return { pcb1, pcb2, pcb3, pcb4, pcb5, pcb6, pcb7, pcb8 };
}

// A click never changes the age box: it shows the age, and opens the factors past 40.
void SkinQuestions::pcb0Click()
{
    tickAgeBox(m_age());
    setFactorsOpen(pcb0->isChecked());
}

void SkinQuestions::tickAgeBox(int age)
{
    pcb0->setChecked(rules::age::skinBoxTicked(age));
}

bool SkinQuestions::ageBoxTicked() const
{
    return pcb0 && pcb0->isChecked();
}

void SkinQuestions::setFactorsOpen(bool open)
{
    for (toolkit::TCheckBox *box : factorBoxes())
        box->setEnabled(open);
}

rules::SkinAnswers SkinQuestions::answers(int age) const
{
    rules::SkinAnswers answers;
    answers.age = age;
    answers.over40Box = ageBoxTicked();
    const auto boxes = factorBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        answers.factors[i] = boxes[i]->isChecked();
    return answers;
}

void SkinQuestions::setAnswers(const rules::SkinAnswers &answers)
{
    const auto boxes = factorBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(answers.factors[i]);
}

void SkinQuestions::reset()
{
    for (toolkit::TCheckBox *box : factorBoxes())
        box->setChecked(false);
}

// On the page, in reading order: the age box, the personal history (pcb7 and pcb8 under pcb3),
// then the occupational exposures.
QList<QWidget *> SkinQuestions::questions() const
{
    QList<QWidget *> list;
    if (pcb0)
        list.append(pcb0);
    list << pcb1 << pcb2 << pcb3 << pcb7 << pcb8 << pcb4 << pcb5 << pcb6;
    return list;
}

} // namespace zal::questions
