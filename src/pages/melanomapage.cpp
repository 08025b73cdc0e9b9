// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/melanomapage.h"

#include "questions/forms.h"

namespace zal::pages {

MelanomaPage::MelanomaPage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
    buildFrame(
        { "Panel3", "Mélanomes", { 8, 8, 313, 33 }, "GroupBox10", { 8, 48, 313, 65 }, "mela_risk",
            "GroupBox11", { 8, 120, 313, 185 }, "mela_depis", "Panel16", { 344, 8, 305, 33 } });

    QGroupBox *skin = build.groupBox(
        this, "GroupBox8", caption(captions::kMelanomaSkinExam), { 344, 48, 305, 145 });
    mela1 = build.checkBox(
        skin, "mela1", caption(captions::kMelanomaFindings[0]), { 16, 24, 281, 17 });
    mela2 = build.checkBox(
        skin, "mela2", caption(captions::kMelanomaFindings[1]), { 16, 48, 273, 17 });
    mela3 = build.checkBox(
        skin, "mela3", caption(captions::kMelanomaFindings[2]), { 16, 72, 217, 17 });
    mela3->setToolTip(QStringLiteral("tendance aux coups de soleil et ne bronze pas"));
    mela5 = build.checkBox(
        skin, "mela5", caption(captions::kMelanomaFindings[4]), { 16, 96, 249, 17 });
    mela6 = build.checkBox(
        skin, "mela6", caption(captions::kMelanomaFindings[5]), { 16, 120, 193, 17 });
    mela6->setToolTip(QStringLiteral("c'est en fait déjà un mélanome in situ"));

    QGroupBox *family = build.groupBox(
        this, "GroupBox28", caption(captions::kMelanomaFamilyHistory), { 343, 212, 306, 49 });
    mela4 = build.checkBox(
        family, "mela4", caption(captions::kMelanomaFindings[3]), { 16, 24, 201, 17 });
}

std::array<TCheckBox *, 6> MelanomaPage::findingBoxes() const
{
    return { mela1, mela2, mela3, mela4, mela5, mela6 };
}

rules::MelanomaAnswers MelanomaPage::answers() const
{
    rules::MelanomaAnswers answers;
    questions::readBoxes(findingBoxes(), answers.findings);
    return answers;
}

void MelanomaPage::setAnswers(const rules::MelanomaAnswers &answers)
{
    questions::tickBoxes(findingBoxes(), answers.findings);
}

void MelanomaPage::evaluateForQuestionnaire()
{
    showEvaluation(rules::melanome(answers()));
}

void MelanomaPage::melanome()
{
    showEvaluation(rules::melanome(answers()));
    runMaj();
}

void MelanomaPage::resetAnswers()
{
    for (TCheckBox *box : findingBoxes())
        box->setChecked(false);
}

} // namespace zal::pages
