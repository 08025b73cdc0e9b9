// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/colorectalpage.h"

#include "questions/colorectalquestions.h"

#include "toolkit/convert.h"

namespace zal::pages {

namespace {
using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"GroupBox9",  {384, 72, 249, 121}, nullptr, captions::kColorectalPersonalHistory},
    {"colo_q1",    {16, 20, 145, 17}, "GroupBox9"},
    {"colo_q2",    {16, 40, 225, 17}, "GroupBox9"},
    {"colo_q3",    {16, 60, 145, 17}, "GroupBox9"},
    {"colo_q4",    {16, 80, 177, 17}, "GroupBox9"},
    {"colo_q5",    {16, 100, 137, 17}, "GroupBox9"},
    {"GroupBox29", {384, 200, 249, 105}, nullptr, captions::kColorectalFamilyHistory},
    {"colo_q6",    {16, 20, 161, 17}, "GroupBox29"},
    {"colo_q7",    {16, 40, 161, 17}, "GroupBox29"},
    {"colo_q8",    {16, 60, 209, 17}, "GroupBox29"},
    {"colo_q9",    {16, 80, 193, 17}, "GroupBox29", nullptr, "Maladie de Lynch"},
    {"colo_q0",    {400, 48, 113, 17}},
};
// clang-format on
} // namespace

ColorectalPage::ColorectalPage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    buildFrame({ "Panel4", "Cancer Colo-Rectal", { 8, 8, 313, 33 }, "GroupBox14",
        { 8, 48, 313, 65 }, "colo_risk", "GroupBox15", { 8, 120, 313, 145 }, "colo_depis",
        "Panel18", { 384, 8, 249, 33 } });

    QGroupBox *reminder
        = build.groupBox(this, "GroupBox16", QStringLiteral("Rappel"), { 8, 272, 313, 57 });
    build.reminderLabel(reminder, "Label1", QStringLiteral("- si anomalie au TR : avis spécialisé"),
        { 56, 16, 208, 16 });
    build.reminderLabel(
        reminder, "Label2", QStringLiteral("- si hémocult + : coloscopie"), { 56, 32, 161, 16 });

    m_questions = new questions::ColorectalQuestions(
        this, build, kPlacements, [this] { return ageValue(); });
    m_questions->setGynaecologicalHistoryOpen(false); // the profile refresh opens it for a woman
}

void ColorectalPage::applyProfile(const Profile &profile)
{
    m_questions->tickAgeBox(profile.age);
    m_questions->setGynaecologicalHistoryOpen(profile.woman);
}

void ColorectalPage::setAnswers(const rules::ColorectalAnswers &answers)
{
    m_questions->setAnswers(answers);
}

void ColorectalPage::evaluateForQuestionnaire()
{
    rules::ColorectalAnswers answers = this->answers(ageValue());
    answers.consultAgeBox = false;
    showEvaluation(rules::colorectal(answers));
}

rules::ColorectalAnswers ColorectalPage::answers(int age) const
{
    return m_questions->answers(age);
}

void ColorectalPage::colorectal()
{
    const std::optional<int> age = toolkit::strToIntOrReport(ageText());
    if (!age)
        return;
    showEvaluation(rules::colorectal(answers(*age)));
    runMaj();
}

void ColorectalPage::resetAnswers()
{
    m_questions->reset();
}

QList<QWidget *> ColorectalPage::questions() const
{
    return m_questions->questions();
}

} // namespace zal::pages
