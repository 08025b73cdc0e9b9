// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/skinpage.h"

#include "questions/forms.h"

#include "rules/agegates.h"
#include "toolkit/convert.h"

namespace zal::pages {

SkinPage::SkinPage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    buildFrame(
        { "Panel2", "Epithéliomas", { 8, 8, 313, 33 }, "GroupBox6", { 8, 48, 313, 65 }, "peau_risk",
            "GroupBox7", { 8, 120, 313, 161 }, "peau_depis", "Panel15", { 360, 8, 281, 33 } });

    QGroupBox *history = build.groupBox(
        this, "GroupBox26", caption(captions::kSkinPersonalHistory), { 360, 80, 281, 137 });
    pcb1 = build.checkBox(history, "pcb1", caption(captions::kSkinFactors[0]), { 16, 16, 129, 17 });
    pcb2 = build.checkBox(history, "pcb2", caption(captions::kSkinFactors[1]), { 16, 40, 177, 17 });
    pcb3 = build.checkBox(history, "pcb3", caption(captions::kSkinFactors[2]), { 16, 64, 129, 17 });
    pcb3->setToolTip(QStringLiteral("(peut être considéré comme un épithélioma in situ)"));
    pcb7 = build.checkBox(history, "pcb7", caption(captions::kSkinFactors[6]), { 16, 88, 249, 17 });
    pcb8
        = build.checkBox(history, "pcb8", caption(captions::kSkinFactors[7]), { 16, 112, 105, 17 });

    QGroupBox *exposure = build.groupBox(
        this, "GroupBox27", caption(captions::kSkinOccupationalExposure), { 359, 224, 282, 89 });
    pcb4 = build.checkBox(exposure, "pcb4", caption(captions::kSkinFactors[3]), { 16, 16, 81, 17 });
    pcb5
        = build.checkBox(exposure, "pcb5", caption(captions::kSkinFactors[4]), { 16, 40, 105, 17 });
    pcb6
        = build.checkBox(exposure, "pcb6", caption(captions::kSkinFactors[5]), { 16, 64, 145, 17 });

    pcb0 = build.checkBox(this, "pcb0", caption(captions::kSkinOver40), { 376, 56, 105, 17 });
    for (TCheckBox *box : factorBoxes())
        box->setEnabled(false);

    connect(pcb0, &TCheckBox::onClick, this, &SkinPage::pcb0Click);
}

std::array<TCheckBox *, 8> SkinPage::factorBoxes() const
{
    return { pcb1, pcb2, pcb3, pcb4, pcb5, pcb6, pcb7, pcb8 };
}

void SkinPage::pcb0Click()
{
    pcb0->setChecked(rules::age::skinBoxTicked(ageValue()));
    for (TCheckBox *box : factorBoxes())
        box->setEnabled(pcb0->isChecked());
}

void SkinPage::applyProfile(const Profile &profile)
{
    pcb0->setChecked(rules::age::skinBoxTicked(profile.age));
}

void SkinPage::applyDefaultVerdict(const Profile &)
{
    setDefaultIfNoVerdict(
        pcb0->isChecked() ? rules::RiskGroup::ToBeDetermined : rules::RiskGroup::NotConcerned);
}

void SkinPage::setAnswers(const rules::SkinAnswers &answers)
{
    questions::tickBoxes(factorBoxes(), answers.factors);
}

void SkinPage::evaluateForQuestionnaire()
{
    rules::SkinAnswers answers = this->answers(ageValue());
    answers.gate = rules::SkinAgeGate::AgeOnly;
    showEvaluation(rules::epithelioma(answers));
}

rules::SkinAnswers SkinPage::answers(int age) const
{
    rules::SkinAnswers answers;
    answers.age = age;
    answers.over40Box = pcb0->isChecked();
    questions::readBoxes(factorBoxes(), answers.factors);
    return answers;
}

void SkinPage::epithelioma()
{
    // An age that cannot be read is reported before anything changes: a verdict never loses
    // its strategy lines.
    const std::optional<int> age = toolkit::strToIntOrReport(ageText());
    if (!age)
        return;
    adviceMemo()->clearLines();
    showEvaluation(rules::epithelioma(answers(*age)));
    runMaj();
}

void SkinPage::resetAnswers()
{
    for (TCheckBox *box : factorBoxes())
        box->setChecked(false);
}

} // namespace zal::pages
