// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/breastpage.h"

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

    m_questions = new questions::BreastQuestions(
        this, build, kPlacements, [this] { return ageValue(); }, -1,
        questions::FirstPregnancySelection::FollowsPregnancy);
    m_questions->setQuestionsOpen(false); // past 25, the profile refresh opens them
    setAgeBox(m_questions->controls().checkBox("sein_q0"));
    connect(ageBox(), &TCheckBox::onClick, this, &BreastPage::sein_q0Click);
}

void BreastPage::sein_q0Click()
{
    showAgeInBox();
}

void BreastPage::applyProfile(const Profile &profile)
{
    namespace layout = questiontable::layout;
    if (layout::opens(layout::gateOf("sein_q1"), std::nullopt, profile.age))
        m_questions->setQuestionsOpen(true);
    m_questions->firstPregnancyFollowsAge();
    SitePage::applyProfile(profile); // the age box
    m_questions->followAgeField();
}

} // namespace zal::pages
