// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizorl.h"

#include "questions/mouthquestions.h"

namespace zal::questionnaire {

namespace {
// The mouth frame: 233 pixels wide, with a 32-pixel panel and a back button.
const FrameLayout kFrame { .formName = "qorl",
    .caption = "Bouche & OroPharynx",
    .clientWidth = 233,
    .background = QColor(231, 222, 207),
    .panelHeight = 32,
    .reset = QRect(1, 2, 41, 29),
    .back = QRect(64, 2, 41, 29),
    .valider = QRect(136, 2, 97, 28) };

using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"tabac",     {8, 16, 217, 65}},
    {"orl_q1",    {96, 0, 81, 17}},
    {"orl_q2",    {8, 96, 217, 65}},
    {"orl_q3",    {8, 176, 209, 25}},
    {"GroupBox1", {8, 216, 217, 73}, nullptr, rules::captions::kMouthExam},
    {"orl_q4",    {8, 24, 177, 17}, "GroupBox1"},
    {"orl_q5",    {8, 48, 177, 17}, "GroupBox1"},
};
// clang-format on

// The dialog's keyboard order, which is not the order of its questions.
constexpr const char *kKeyboardOrder[]
    = { "orl_q3", "orl_q2", "orl_q4", "orl_q5", "orl_q1", "tabac" };

// The starting answers handed to MouthQuestions: the tobacco and alcohol choices both begin at
// index 0.
rules::MouthAnswers initialAnswers()
{
    rules::MouthAnswers answers;
    answers.tobaccoIndex = 0;
    answers.alcoholIndex = 0;
    return answers;
}
} // namespace

Tqorl::Tqorl(QuizHost &host, QWidget *owner)
    : SiteDialog(kFrame, host, owner)
{
    m_questions = new questions::MouthQuestions(this, build, kPlacements, initialAnswers());
    // The keyboard order is taken from kKeyboardOrder by name, so Tab starts at orl_q3 and ends at
    // tabac, whatever order the placements list.
    finishFrame(m_questions->controls().inOrder(kKeyboardOrder));
}

void Tqorl::showEvent(QShowEvent *event)
{
    // The tooltip is set before the base handler runs, so it is in place by the time the dialog
    // appears.
    FormPaint();
    QuizDialog::showEvent(event);
}

// The threshold of excessive drinking differs between men and women.
void Tqorl::FormPaint()
{
    // The negation puts the men's threshold of 28 drinks first; any patient not recorded as a
    // woman gets it, and women get 14.
    m_questions->alcoholGroup()->setToolTip(!patientIsWoman()
            ? QStringLiteral("Consommation excessive si >28 verres/semaine")
            : QStringLiteral("Consommation excessive si >14 verres/semaine"));
}

} // namespace zal::questionnaire
