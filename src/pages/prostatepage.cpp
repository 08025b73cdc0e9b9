// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/prostatepage.h"

namespace zal::pages {

namespace {
using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"GroupBox4", {400, 56, 201, 97}, nullptr, "Patient"},
    {"pros_a1",   {16, 20, 169, 17}, "GroupBox4"},
    {"pros_a2",   {16, 44, 169, 17}, "GroupBox4"},
    {"pros_a3",   {16, 68, 177, 17}, "GroupBox4"},
};
// clang-format on
} // namespace

ProstatePage::ProstatePage(const PageContext &context, QWidget *parent)
    : QuestionsPage(context, parent)
{
    buildFrame({ "Panel1", titleOf(SiteId::Prostate), { 40, 8, 249, 33 }, "GroupBox1",
        { 40, 56, 249, 65 }, "pros_risk", "GroupBox3", { 40, 128, 249, 177 }, "pros_depis",
        "Panel8", { 400, 8, 201, 33 } });

    // "Age <= 50 ans" and life expectancy start checked, as the answers' defaults hold them.
    setQuestions(new questions::ProstateQuestions(this, build, kPlacements));
    pros_a1 = m_questions->controls().radioButton("pros_a1");
    pros_a2 = m_questions->controls().radioButton("pros_a2");

    connect(pros_a1, &TRadioButton::onClick, this, &ProstatePage::pros_a1Click);
    connect(pros_a2, &TRadioButton::onClick, this, &ProstatePage::pros_a1Click);
}

void ProstatePage::pros_a1Click()
{
    applyAge(ageValue());
}

void ProstatePage::applyAge(int age)
{
    namespace layout = questiontable::layout;
    pros_a1->setCheckedState(layout::ageBoxNamed("pros_a1")->tickedAt(age));
    pros_a2->setCheckedState(layout::ageBoxNamed("pros_a2")->tickedAt(age));
    m_questions->openFor(std::nullopt, age); // the life-expectancy box, as the age opens it
}

// The refresh evaluates the prostate (the main window does, right after this), then writes its
// default verdict over the evaluated one: the strategy lines stay in the memo.
void ProstatePage::applyProfile(const Profile &profile)
{
    applyAge(profile.age);
}

} // namespace zal::pages
