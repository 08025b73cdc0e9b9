// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/mouthpage.h"

namespace zal::pages {

namespace {
using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"tabac",      {416, 72, 217, 57}},
    {"orl_q2",     {416, 136, 217, 57}},
    {"orl_q3",     {424, 200, 209, 25}},
    {"GroupBox13", {416, 232, 217, 65}, nullptr, rules::captions::kMouthExam},
    {"orl_q4",     {8, 16, 177, 17}, "GroupBox13"},
    {"orl_q5",     {8, 40, 177, 17}, "GroupBox13"},
    {"orl_q0",     {424, 48, 105, 25}},
    {"orl_q1",     {544, 80, 81, 17}},
};
// clang-format on
} // namespace

// The order is the same as on the other age-box pages: frame, questions, then the age box taken
// from the built questions.
MouthPage::MouthPage(const PageContext &context, QWidget *parent)
    : QuestionsPage(context, parent)
{
    buildFrame({ "Panel5", titleOf(SiteId::Mouth), { 8, 8, 313, 33 }, "GroupBox2",
        { 8, 48, 313, 65 }, "orl_risk", "GroupBox5", { 8, 120, 313, 161 }, "orl_depis", "Panel17",
        { 416, 8, 217, 33 } });

    // Unlike the other sites' questions, MouthQuestions also takes a default-constructed
    // rules::MouthAnswers.
    setQuestions(new questions::MouthQuestions(this, build, kPlacements, rules::MouthAnswers {}));
    // The age box shows the question table's condition for "orl_q0".
    setAgeBox(m_questions->controls().checkBox("orl_q0"));
    connect(ageBox(), &TCheckBox::onClick, this, &MouthPage::orl_q0Click);
}

void MouthPage::orl_q0Click()
{
    // ageValue is the header's age when it has one. Otherwise it is the age of the last profile
    // refresh, so both the tick and the opened questions follow that age.
    showAgeInBox();
    // What the box opens follows the age it shows, even an age still being typed.
    m_questions->openFor(std::nullopt, ageValue());
}

} // namespace zal::pages
