// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/colorectalquestions.h"

#include "rules/agegates.h"
#include "rules/captions.h"

namespace zal::questions {

namespace {
namespace captions = rules::captions;

// Pairs each control name with its caption; the history captions go in array order, so colo_qN
// carries history caption N-1, for example colo_q3 carries kColorectalHistory[2].
constexpr std::array<QuestionText, 10> kTexts = { {
    { "colo_q0", captions::kColorectalOver45 },
    { "colo_q1", captions::kColorectalHistory[0] },
    { "colo_q2", captions::kColorectalHistory[1] },
    { "colo_q3", captions::kColorectalHistory[2] },
    { "colo_q4", captions::kColorectalHistory[3] },
    { "colo_q5", captions::kColorectalHistory[4] },
    { "colo_q6", captions::kColorectalHistory[5] },
    { "colo_q7", captions::kColorectalHistory[6] },
    { "colo_q8", captions::kColorectalHistory[7] },
    { "colo_q9", captions::kColorectalHistory[8] },
} };
} // namespace

ColorectalQuestions::ColorectalQuestions(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const Placement> placements, std::function<int()> age)
    : QObject(form)
    , m_age(std::move(age))
{
    const PlacedControls placed(form, build, kTexts, placements);
    colo_q0 = placed.checkBox("colo_q0");
    colo_q1 = placed.checkBox("colo_q1");
    colo_q2 = placed.checkBox("colo_q2");
    colo_q3 = placed.checkBox("colo_q3");
    colo_q4 = placed.checkBox("colo_q4");
    colo_q5 = placed.checkBox("colo_q5");
    colo_q6 = placed.checkBox("colo_q6");
    colo_q7 = placed.checkBox("colo_q7");
    colo_q8 = placed.checkBox("colo_q8");
    colo_q9 = placed.checkBox("colo_q9");

    // The age box can be absent from a form, as the null check shows, so its click handler is
    // connected only where the form placed it.
    if (colo_q0)
        connect(colo_q0, &toolkit::TCheckBox::onClick, this, &ColorectalQuestions::colo_q0Click);
}

// The order here fixes the index mapping used by answers, setAnswers and reset: colo_q1 is
// history[0] and colo_q9 is history[8].
std::array<toolkit::TCheckBox *, 9> ColorectalQuestions::historyBoxes() const
{
    return { colo_q1, colo_q2, colo_q3, colo_q4, colo_q5, colo_q6, colo_q7, colo_q8, colo_q9 };
}

// A click never changes the age box: it shows the age.
void ColorectalQuestions::colo_q0Click()
{
    // A click has already toggled the box; ticking it again from the age field's value undoes any
    // change the user made.
    tickAgeBox(m_age());
}

void ColorectalQuestions::tickAgeBox(int age)
{
    colo_q0->setChecked(rules::age::colorectalBoxTicked(age));
}

void ColorectalQuestions::setGynaecologicalHistoryOpen(bool woman)
{
    colo_q2->setEnabled(woman);
}

rules::ColorectalAnswers ColorectalQuestions::answers(int age) const
{
    rules::ColorectalAnswers answers;
    answers.age = age;
    // A form without the age box reports false here instead of reading a null control.
    answers.over45Box = colo_q0 && colo_q0->isChecked();
    const auto boxes = historyBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        answers.history[i] = boxes[i]->isChecked();
    return answers;
}

// Only the history boxes are written; the age box is left to tickAgeBox, and over45Box and age in
// `answers` are ignored.
void ColorectalQuestions::setAnswers(const rules::ColorectalAnswers &answers)
{
    const auto boxes = historyBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(answers.history[i]);
}

// Leaves the age box and colo_q2's enabled state as they are.
void ColorectalQuestions::reset()
{
    for (toolkit::TCheckBox *box : historyBoxes())
        box->setChecked(false);
}

// The age box, when present, comes first, then the history boxes in index order.
QList<QWidget *> ColorectalQuestions::questions() const
{
    QList<QWidget *> list;
    if (colo_q0)
        list.append(colo_q0);
    for (toolkit::TCheckBox *box : historyBoxes())
        list.append(box);
    return list;
}

} // namespace zal::questions
