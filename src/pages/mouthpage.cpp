// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/mouthpage.h"

#include "questions/mouthquestions.h"
#include "toolkit/convert.h"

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

MouthPage::MouthPage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    buildFrame({ "Panel5", "Cancer de la bouche et Oropharynx", { 8, 8, 313, 33 }, "GroupBox2",
        { 8, 48, 313, 65 }, "orl_risk", "GroupBox5", { 8, 120, 313, 161 }, "orl_depis", "Panel17",
        { 416, 8, 217, 33 } });

    m_questions = new questions::MouthQuestions(
        this, build, kPlacements, [this] { return ageValue(); }, rules::MouthAnswers {});
}

void MouthPage::applyProfile(const Profile &profile)
{
    m_questions->tickAgeBox(profile.age);
}

// Past 50 a "Non concerné" left from a younger age gives way; any other verdict stays.
void MouthPage::applyDefaultVerdict(const Profile &)
{
    if (!m_questions->ageBoxTicked())
        setDefaultVerdict(rules::RiskGroup::NotConcerned);
    else if (riskGroup() == rules::RiskGroup::NotConcerned)
        setDefaultVerdict(rules::RiskGroup::ToBeDetermined);
}

void MouthPage::setAnswers(const rules::MouthAnswers &answers)
{
    m_questions->setAnswers(answers);
}

void MouthPage::evaluateForQuestionnaire()
{
    rules::MouthAnswers answers = this->answers(ageValue());
    answers.gate = rules::MouthAgeGate::AgeOnly;
    // Both groups hold an answer after the questionnaire, so there is always a verdict.
    if (const std::optional<rules::Evaluation> evaluation = rules::korl(answers))
        showEvaluation(*evaluation);
}

rules::MouthAnswers MouthPage::answers(int age) const
{
    return m_questions->answers(age);
}

void MouthPage::korl()
{
    const std::optional<int> age = toolkit::strToIntOrReport(ageText());
    if (!age)
        return;
    // Without both the tobacco and the alcohol answer there is nothing to decide yet.
    const std::optional<rules::Evaluation> evaluation = rules::korl(answers(*age));
    if (!evaluation)
        return;
    showEvaluation(*evaluation);
    runMaj();
}

void MouthPage::resetAnswers()
{
    m_questions->reset();
}

QList<QWidget *> MouthPage::questions() const
{
    return m_questions->questions();
}

} // namespace zal::pages
