// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/colorectalpage.h"

#include "questions/forms.h"

#include "rules/agegates.h"
#include "toolkit/convert.h"

namespace zal::pages {

ColorectalPage::ColorectalPage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    setObjectName(QStringLiteral("TabSheet4"));
    buildFrame({ "Panel4", "Cancer Colo-Rectal", { 8, 8, 313, 33 }, "GroupBox14",
        { 8, 48, 313, 65 }, "colo_risk", "GroupBox15", { 8, 120, 313, 145 }, "colo_depis",
        "Panel18", { 384, 8, 249, 33 } });

    QGroupBox *reminder
        = build.groupBox(this, "GroupBox16", QStringLiteral("Rappel"), { 8, 272, 313, 57 });
    build.reminderLabel(reminder, "Label1", QStringLiteral("- si anomalie au TR : avis spécialisé"),
        { 56, 16, 208, 16 });
    build.reminderLabel(
        reminder, "Label2", QStringLiteral("- si hémocult + : coloscopie"), { 56, 32, 161, 16 });

    QGroupBox *personal = build.groupBox(
        this, "GroupBox9", caption(captions::kColorectalPersonalHistory), { 384, 72, 249, 121 });
    colo_q1 = build.checkBox(
        personal, "colo_q1", caption(captions::kColorectalHistory[0]), { 16, 20, 145, 17 });
    colo_q2 = build.checkBox(
        personal, "colo_q2", caption(captions::kColorectalHistory[1]), { 16, 40, 225, 17 });
    colo_q3 = build.checkBox(
        personal, "colo_q3", caption(captions::kColorectalHistory[2]), { 16, 60, 145, 17 });
    colo_q4 = build.checkBox(
        personal, "colo_q4", caption(captions::kColorectalHistory[3]), { 16, 80, 177, 17 });
    colo_q5 = build.checkBox(
        personal, "colo_q5", caption(captions::kColorectalHistory[4]), { 16, 100, 137, 17 });

    QGroupBox *family = build.groupBox(
        this, "GroupBox29", caption(captions::kColorectalFamilyHistory), { 384, 200, 249, 105 });
    colo_q6 = build.checkBox(
        family, "colo_q6", caption(captions::kColorectalHistory[5]), { 16, 20, 161, 17 });
    colo_q7 = build.checkBox(
        family, "colo_q7", caption(captions::kColorectalHistory[6]), { 16, 40, 161, 17 });
    colo_q8 = build.checkBox(
        family, "colo_q8", caption(captions::kColorectalHistory[7]), { 16, 60, 209, 17 });
    colo_q9 = build.checkBox(
        family, "colo_q9", caption(captions::kColorectalHistory[8]), { 16, 80, 193, 17 });
    colo_q9->setToolTip(QStringLiteral("Maladie de Lynch"));

    colo_q0 = build.checkBox(
        this, "colo_q0", caption(captions::kColorectalOver45), { 400, 48, 113, 17 });
    colo_q2->setEnabled(false); // women only; the profile refresh opens it

    connect(colo_q0, &TCheckBox::onClick, this, &ColorectalPage::colo_q0Click);
}

std::array<TCheckBox *, 9> ColorectalPage::historyBoxes() const
{
    return { colo_q1, colo_q2, colo_q3, colo_q4, colo_q5, colo_q6, colo_q7, colo_q8, colo_q9 };
}

void ColorectalPage::colo_q0Click()
{
    colo_q0->setChecked(rules::age::colorectalBoxTicked(ageValue()));
}

// The gynaecological history only applies to women.
void ColorectalPage::applyProfile(const Profile &profile)
{
    colo_q0->setChecked(rules::age::colorectalBoxTicked(profile.age));
    colo_q2->setEnabled(profile.woman);
}

void ColorectalPage::setAnswers(const rules::ColorectalAnswers &answers)
{
    questions::tickBoxes(historyBoxes(), answers.history);
}

void ColorectalPage::evaluateForQuestionnaire()
{
    rules::ColorectalAnswers answers = this->answers(ageValue());
    answers.consultAgeBox = false;
    showEvaluation(rules::colorectal(answers));
}

rules::ColorectalAnswers ColorectalPage::answers(int age) const
{
    rules::ColorectalAnswers answers;
    answers.age = age;
    answers.over45Box = colo_q0->isChecked();
    questions::readBoxes(historyBoxes(), answers.history);
    return answers;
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
    for (TCheckBox *box : historyBoxes())
        box->setChecked(false);
}

} // namespace zal::pages
