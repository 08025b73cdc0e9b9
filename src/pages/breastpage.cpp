// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/breastpage.h"

#include <algorithm>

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
    : QuestionsPage(context, parent)
{
    buildFrame({ "Panel7", titleOf(SiteId::Breast), { 8, 8, 313, 33 }, "GroupBox20",
        { 8, 48, 313, 65 }, "sein_risk", "GroupBox21", { 8, 120, 313, 145 }, "sein_depis",
        "Panel20", { 352, 8, 297, 33 } });

    QGroupBox *reminder
        = build.groupBox(this, "GroupBox24", QStringLiteral("Rappel"), { 8, 272, 313, 57 });
    build.reminderLabel(reminder, "Label5", QStringLiteral("- si anomalie clinique : Mammographie"),
        { 40, 16, 223, 16 });
    build.reminderLabel(reminder, "Label6", QStringLiteral("- si anomalie radio : avis spécialisé"),
        { 40, 32, 202, 16 });

    // Past 25, the profile refresh opens the questions.
    setQuestions(new questions::BreastQuestions(
        this, build, kPlacements, [this] { return ageValue(); }, -1,
        questions::FirstPregnancySelection::FollowsPregnancy));
    setAgeBox(m_questions->controls().checkBox("sein_q0"));
    connect(ageBox(), &TCheckBox::onClick, this, &BreastPage::sein_q0Click);
}

void BreastPage::sein_q0Click()
{
    showAgeInBox();
}

// The questions open at the oldest age the page was refreshed at: once open, a younger age leaves
// them open.
void BreastPage::applyProfile(const Profile &profile)
{
    m_oldestAge = std::max(m_oldestAge.value_or(profile.age), profile.age);
    m_questions->openFor(profile.woman, m_oldestAge);
    m_questions->firstPregnancyFollowsAge();
    SitePage::applyProfile(profile); // the age box
    m_questions->followAgeField();
}

} // namespace zal::pages
