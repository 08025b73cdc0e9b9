// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/cervixpage.h"

#include "questions/cervixquestions.h"

namespace zal::pages {

namespace {
using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"ut_q1", {400, 64, 121, 17}},
    {"ut_q2", {416, 88, 153, 65}},
    {"ut_q3", {400, 168, 193, 17}},
    {"ut_q4", {400, 192, 193, 17}},
    {"ut_q5", {400, 216, 249, 17}},
    {"ut_q6", {400, 240, 193, 17}},
};
// clang-format on
} // namespace

// Builds the frame, then a fixed reminder box, then the questions. setQuestions greys out the
// questions that the sex or the age opens until the first profile refresh.
CervixPage::CervixPage(const PageContext &context, QWidget *parent)
    : QuestionsPage(context, parent)
{
    buildFrame({ "Panel6", titleOf(SiteId::Cervix), { 8, 8, 313, 33 }, "GroupBox17",
        { 8, 48, 313, 65 }, "ut_risk", "GroupBox18", { 8, 120, 313, 145 }, "ut_depis", "Panel19",
        { 392, 8, 249, 33 } });

    // The reminder box is static text below the strategy box, which ends at 120 + 145 = 265. No
    // control or answer stands behind it.
    QGroupBox *reminder
        = build.groupBox(this, "GroupBox23", QStringLiteral("Rappel"), { 8, 272, 313, 57 });
    build.reminderLabel(reminder, "Label3",
        QStringLiteral("si examen anormal du col et/ou frottis :"), { 40, 16, 226, 16 });
    build.reminderLabel(
        reminder, "Label4", QStringLiteral("Colposcopie biopsie"), { 88, 32, 116, 16 });

    // None of the six ut_q placements names a parent group box, so they all sit directly on the
    // page.
    setQuestions(new questions::CervixQuestions(this, build, kPlacements));
}

} // namespace zal::pages
