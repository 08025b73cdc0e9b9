// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/skinpage.h"

#include "toolkit/convert.h"

namespace zal::pages {

namespace {
using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"GroupBox26", {360, 80, 281, 137}, nullptr, captions::kSkinPersonalHistory},
    {"pcb1",       {16, 16, 129, 17}, "GroupBox26"},
    {"pcb2",       {16, 40, 177, 17}, "GroupBox26"},
    {"pcb3",       {16, 64, 129, 17}, "GroupBox26", nullptr,
                   "(peut être considéré comme un épithélioma in situ)"},
    {"pcb7",       {16, 88, 249, 17}, "GroupBox26"},
    {"pcb8",       {16, 112, 105, 17}, "GroupBox26"},
    {"GroupBox27", {359, 224, 282, 89}, nullptr, captions::kSkinOccupationalExposure},
    {"pcb4",       {16, 16, 81, 17}, "GroupBox27"},
    {"pcb5",       {16, 40, 105, 17}, "GroupBox27"},
    {"pcb6",       {16, 64, 145, 17}, "GroupBox27"},
    {"pcb0",       {376, 56, 105, 17}},
};
// clang-format on
} // namespace

// The order is frame, questions, then the age box. setAgeBox needs the controls that setQuestions
// has built.
SkinPage::SkinPage(const PageContext &context, QWidget *parent)
    : QuestionsPage(context, parent)
{
    buildFrame({ "Panel2", titleOf(SiteId::Skin), { 8, 8, 313, 33 }, "GroupBox6",
        { 8, 48, 313, 65 }, "peau_risk", "GroupBox7", { 8, 120, 313, 161 }, "peau_depis", "Panel15",
        { 360, 8, 281, 33 } });

    // The placements are two group boxes, each followed by the pcb questions inside it, then pcb0
    // directly on the page.
    setQuestions(new questions::SkinQuestions(this, build, kPlacements));
    // The condition comes from the question table's entry for "pcb0". Each profile refresh ticks
    // the box from the age.
    setAgeBox(m_questions->controls().checkBox("pcb0"));
    // The handler undoes the click by ticking the box from the age again.
    connect(ageBox(), &TCheckBox::onClick, this, &SkinPage::pcb0Click);
}

void SkinPage::pcb0Click()
{
    // With no age in the header, ageValue returns the last profile refresh's age, or kStartingAge
    // before any refresh. Both the tick and the opened questions follow that age.
    showAgeInBox();
    // What the box opens follows the age it shows, even an age still being typed.
    m_questions->openFor(std::nullopt, ageValue());
}

} // namespace zal::pages
