// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizut.h"

#include "questions/cervixquestions.h"

namespace zal::questionnaire {

namespace {
// The cervix frame: 268 pixels wide, with a back button.
const FrameLayout kFrame { .formName = "qut",
    .caption = "Col utérus",
    .clientWidth = 268,
    .background = QColor(209, 207, 218),
    .panelHeight = 30,
    .reset = QRect(2, 2, 41, 27),
    .back = QRect(82, 2, 41, 26),
    .valider = QRect(149, 2, 116, 27) };

using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"ut_q1", {8, 16, 193, 17}},
    {"ut_q2", {8, 40, 153, 65}},
    {"ut_q3", {8, 128, 193, 17}},
    {"ut_q4", {8, 152, 193, 17}},
    {"ut_q5", {8, 176, 249, 17}},
    {"ut_q6", {8, 200, 193, 17}},
};
// clang-format on
} // namespace

// There is no FormCreate or showEvent: age and sex do not open or close any cervix question here.
// Reset and Valider come unchanged from SiteDialog.
Tqut::Tqut(QuizHost &host, QWidget *owner)
    : SiteDialog(kFrame, host, owner)
{
    m_questions = new questions::CervixQuestions(this, build, kPlacements);
    // The keyboard order is the order the questions give.
    finishFrame(m_questions->questionControls());
}

} // namespace zal::questionnaire
