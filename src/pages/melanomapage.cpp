// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/melanomapage.h"

namespace zal::pages {

namespace {
using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"GroupBox8",  {344, 48, 305, 145}, nullptr, captions::kMelanomaSkinExam},
    {"mela1",      {16, 24, 281, 17}, "GroupBox8"},
    {"mela2",      {16, 48, 273, 17}, "GroupBox8"},
    {"mela3",      {16, 72, 217, 17}, "GroupBox8", nullptr,
                   "tendance aux coups de soleil et ne bronze pas"},
    {"mela5",      {16, 96, 249, 17}, "GroupBox8"},
    {"mela6",      {16, 120, 193, 17}, "GroupBox8", nullptr,
                   "c'est en fait déjà un mélanome in situ"},
    {"GroupBox28", {343, 212, 306, 49}, nullptr, captions::kMelanomaFamilyHistory},
    {"mela4",      {16, 24, 201, 17}, "GroupBox28"},
};
// clang-format on
} // namespace

// This page makes no setAgeBox call. SitePage::applyProfile then only records the age, and the
// page has no click handler.
MelanomaPage::MelanomaPage(const PageContext &context, QWidget *parent)
    : QuestionsPage(context, parent)
{
    // The strategy group box is 185 pixels tall here, against 145 or 161 on the other pages. The
    // header panel is 305 wide to match the question group boxes.
    buildFrame({ "Panel3", titleOf(SiteId::Melanoma), { 8, 8, 313, 33 }, "GroupBox10",
        { 8, 48, 313, 65 }, "mela_risk", "GroupBox11", { 8, 120, 313, 185 }, "mela_depis",
        "Panel16", { 344, 8, 305, 33 } });
    // There are eight placements: two group boxes and six mela questions. mela4 is the only one in
    // GroupBox28.
    setQuestions(new questions::MelanomaQuestions(this, build, kPlacements));
}

} // namespace zal::pages
