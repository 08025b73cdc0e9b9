// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/breastpage.h"

#include "questions/breastquestions.h"
#include "rules/agegates.h"
#include "toolkit/convert.h"

namespace zal::pages {

namespace {
using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"sein_q1", {360, 72, 209, 17}},
    {"sein_q2", {424, 88, 137, 57}},
    {"sein_q3", {352, 152, 297, 81}},
    {"sein_q4", {352, 248, 297, 81}},
    {"sein_q0", {360, 48, 105, 17}},
};
// clang-format on
} // namespace

BreastPage::BreastPage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    buildFrame(
        { "Panel7", "Cancer Sein", { 8, 8, 313, 33 }, "GroupBox20", { 8, 48, 313, 65 }, "sein_risk",
            "GroupBox21", { 8, 120, 313, 145 }, "sein_depis", "Panel20", { 352, 8, 297, 33 } });

    QGroupBox *reminder
        = build.groupBox(this, "GroupBox24", QStringLiteral("Rappel"), { 8, 272, 313, 57 });
    build.reminderLabel(reminder, "Label5", QStringLiteral("- si anomalie clinique : Mammographie"),
        { 40, 16, 223, 16 });
    build.reminderLabel(reminder, "Label6", QStringLiteral("- si anomalie radio : avis spécialisé"),
        { 40, 32, 202, 16 });

    m_questions = new questions::BreastQuestions(
        this, build, kPlacements, [this] { return ageValue(); }, -1,
        questions::FirstPregnancySelection::FollowsPregnancy);
    m_questions->setQuestionsOpen(false); // past 25, the profile refresh opens them
}

void BreastPage::applyProfile(const Profile &profile)
{
    if (rules::age::breastQuestionsOpen(profile.age))
        m_questions->setQuestionsOpen(true);
    m_questions->firstPregnancyFollowsAge();
    m_questions->tickAgeBox(profile.age);
}

void BreastPage::applyDefaultVerdict(const Profile &profile)
{
    using rules::age::BreastNotConcerned;
    if (rules::age::breastNotConcerned(BreastNotConcerned::ProfileRefresh, profile.age)) {
        setDefaultVerdict(rules::RiskGroup::NotConcerned);
        adviceMemo()->setLines({ caption(rules::kNoScreening) });
    }
    setDefaultIfNoVerdict(rules::RiskGroup::ToBeDetermined);
}

void BreastPage::setAnswers(const rules::BreastAnswers &answers)
{
    m_questions->setAnswers(answers);
}

void BreastPage::evaluateForQuestionnaire()
{
    rules::BreastAnswers answers = this->answers();
    answers.gate = rules::BreastAgeGate::AgeOnly;
    showEvaluation(rules::ksein(answers));
}

rules::BreastAnswers BreastPage::answers() const
{
    return m_questions->answers();
}

// The mammography lines depend on the age: an age that cannot be read is reported and nothing
// changes, as on the other pages whose rule reads the age.
void BreastPage::ksein()
{
    if (!toolkit::strToIntOrReport(ageText()))
        return;
    showEvaluation(rules::ksein(answers()));
    runMaj();
}

void BreastPage::resetAnswers()
{
    m_questions->reset();
}

QList<QWidget *> BreastPage::questions() const
{
    return m_questions->questions();
}

} // namespace zal::pages
