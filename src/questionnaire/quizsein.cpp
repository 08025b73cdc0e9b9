// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizsein.h"

#include "questions/breastquestions.h"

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

using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"sein_q1", {8, 24, 209, 17}},
    {"sein_q2", {8, 48, 153, 65}},
    {"sein_q3", {8, 128, 289, 89}},
    {"sein_q4", {3, 232, 300, 89}},
};
// clang-format on
} // namespace

// Unlike the page, ticking the pregnancy box leaves the selection of "Age de début" alone.
Tqsein::Tqsein(QuizHost &host, QWidget *owner)
    : SiteDialog(kFrame, host, owner)
{
    m_questions = new questions::BreastQuestions(
        this, build, kPlacements, [this] { return ageValue(); }, 0,
        questions::FirstPregnancySelection::Kept);
    finishFrame(m_questions->questionControls());
}

void Tqsein::showEvent(QShowEvent *event)
{
    FormPaint();
    QuizDialog::showEvent(event);
}

// A first pregnancy after 35 cannot be answered for a patient who is not yet 35.
void Tqsein::FormPaint()
{
    m_questions->firstPregnancyFollowsAge();
}

} // namespace zal::questionnaire
