// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/colorectalpage.h"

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

// The age box colo_q0 is taken from the built questions, so setAgeBox has to come after
// setQuestions.
ColorectalPage::ColorectalPage(const PageContext &context, QWidget *parent)
    : QuestionsPage(context, parent)
{
    buildFrame({ "Panel4", titleOf(SiteId::Colorectal), { 8, 8, 313, 33 }, "GroupBox14",
        { 8, 48, 313, 65 }, "colo_risk", "GroupBox15", { 8, 120, 313, 145 }, "colo_depis",
        "Panel18", { 384, 8, 249, 33 } });

    QGroupBox *reminder
        = build.groupBox(this, "GroupBox16", QStringLiteral("Rappel"), { 8, 272, 313, 57 });
    build.reminderLabel(reminder, "Label1", QStringLiteral("- si anomalie au TR : avis spécialisé"),
        { 56, 16, 208, 16 });
    build.reminderLabel(
        reminder, "Label2", QStringLiteral("- si hémocult + : coloscopie"), { 56, 32, 161, 16 });

    // The twelve placements include the two history group boxes, the questions listed after each
    // box, and colo_q0, which becomes the age box just below.
    setQuestions(new questions::ColorectalQuestions(this, build, kPlacements));
    // setAgeBox looks up the question table's age condition under the name "colo_q0". Each profile
    // refresh then ticks the box from the patient's age.
    setAgeBox(m_questions->controls().checkBox("colo_q0"));
    // A click can't leave the box toggled: the handler rewrites its state from the age at once.
    connect(ageBox(), &TCheckBox::onClick, this, &ColorectalPage::colo_q0Click);
}

// Unlike the mouth and skin handlers, this one calls no openFor. The colorectal questions
// therefore open or close only at a profile refresh.
void ColorectalPage::colo_q0Click()
{
    showAgeInBox();
}

} // namespace zal::pages
