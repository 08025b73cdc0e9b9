// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizpeau.h"

#include "questions/forms.h"

#include "rules/agegates.h"

#include <QLabel>

namespace zal::questionnaire {

namespace {
const FrameLayout kFrame { .formName = "qpeau",
    .caption = "ZAL - Peau",
    .clientWidth = 322,
    .background = QColor(209, 207, 218),
    .panelHeight = 30,
    .reset = QRect(2, 2, 41, 25),
    .back = std::nullopt,
    .valider = QRect(151, 2, 169, 25) };

QLabel *sectionLabel(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = toolkit::arialFont(11, true);
    font.setUnderline(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(pal);
    label->setGeometry(place);
    return label;
}
} // namespace

Tqpeau::Tqpeau(QuizHost &host, QWidget *owner)
    : QuizDialog(kFrame, host, owner)
{
    Label1 = sectionLabel(this, "Label1", QStringLiteral("Epithéliomas"), { 8, 8, 71, 14 });
    GroupBox2 = build.groupBox(
        this, "GroupBox2", caption(captions::kSkinPersonalHistory), { 8, 24, 305, 113 });
    pcb1 = build.checkBox(
        GroupBox2, "pcb1", caption(captions::kSkinFactors[0]), { 16, 16, 129, 17 });
    pcb2 = build.checkBox(
        GroupBox2, "pcb2", caption(captions::kSkinFactors[1]), { 16, 32, 177, 17 });
    pcb3 = build.checkBox(
        GroupBox2, "pcb3", caption(captions::kSkinFactors[2]), { 16, 48, 129, 17 });
    pcb7 = build.checkBox(
        GroupBox2, "pcb7", caption(captions::kSkinFactors[6]), { 16, 72, 249, 17 });
    pcb8 = build.checkBox(
        GroupBox2, "pcb8", caption(captions::kSkinFactors[7]), { 16, 88, 105, 17 });

    GroupBox5 = build.groupBox(
        this, "GroupBox5", caption(captions::kSkinOccupationalExposure), { 7, 144, 306, 73 });
    pcb4
        = build.checkBox(GroupBox5, "pcb4", caption(captions::kSkinFactors[3]), { 16, 16, 81, 17 });
    pcb5 = build.checkBox(
        GroupBox5, "pcb5", caption(captions::kSkinFactors[4]), { 16, 32, 105, 17 });
    pcb6 = build.checkBox(
        GroupBox5, "pcb6", caption(captions::kSkinFactors[5]), { 16, 48, 145, 17 });

    Label2 = sectionLabel(this, "Label2", QStringLiteral("Mélanomes"), { 8, 224, 65, 14 });
    GroupBox8 = build.groupBox(
        this, "GroupBox8", caption(captions::kMelanomaSkinExam), { 8, 240, 305, 113 });
    mela1 = build.checkBox(
        GroupBox8, "mela1", caption(captions::kMelanomaFindings[0]), { 16, 16, 281, 17 });
    mela2 = build.checkBox(
        GroupBox8, "mela2", caption(captions::kMelanomaFindings[1]), { 16, 32, 273, 17 });
    mela3 = build.checkBox(
        GroupBox8, "mela3", caption(captions::kMelanomaFindings[2]), { 16, 48, 217, 17 });
    mela3->setToolTip(QStringLiteral("tendance aux coups de soleil et ne bronze pas"));
    mela5 = build.checkBox(
        GroupBox8, "mela5", caption(captions::kMelanomaFindings[4]), { 16, 72, 249, 17 });
    mela6 = build.checkBox(
        GroupBox8, "mela6", caption(captions::kMelanomaFindings[5]), { 16, 88, 193, 17 });
    mela6->setToolTip(QStringLiteral("(c'est en fait déjà un mélanome in situ)"));

    GroupBox9 = build.groupBox(
        this, "GroupBox9", caption(captions::kMelanomaFamilyHistory), { 7, 360, 306, 49 });
    mela4 = build.checkBox(
        GroupBox9, "mela4", caption(captions::kMelanomaFindings[3]), { 16, 16, 201, 17 });

    finishFrame({ pcb1, pcb2, pcb3, pcb7, pcb8, pcb4, pcb5, pcb6, mela1, mela2, mela3, mela5, mela6,
        mela4 });
    FormCreate();
}

std::array<TCheckBox *, 8> Tqpeau::factorBoxes() const
{
    return { pcb1, pcb2, pcb3, pcb4, pcb5, pcb6, pcb7, pcb8 };
}

std::array<TCheckBox *, 6> Tqpeau::findingBoxes() const
{
    return { mela1, mela2, mela3, mela4, mela5, mela6 };
}

// The skin carcinoma factors only count from 40 on; the melanoma findings at any age.
void Tqpeau::FormCreate()
{
    if (!rules::age::skinDialogFactorsOpen(ageFromText())) {
        for (TCheckBox *box : factorBoxes())
            box->setEnabled(false);
    }
}

void Tqpeau::SpeedButton2Click()
{
    for (TCheckBox *box : factorBoxes())
        box->setChecked(false);
    for (TCheckBox *box : findingBoxes())
        box->setChecked(false);
}

rules::SkinAnswers Tqpeau::skinAnswers() const
{
    rules::SkinAnswers answers;
    answers.age = ageFromText();
    questions::readBoxes(factorBoxes(), answers.factors);
    answers.gate = rules::SkinAgeGate::AgeOnly;
    return answers;
}

rules::MelanomaAnswers Tqpeau::melanomaAnswers() const
{
    rules::MelanomaAnswers answers;
    questions::readBoxes(findingBoxes(), answers.findings);
    return answers;
}

void Tqpeau::BitBtn1Click()
{
    m_host.applySkinAnswers(skinAnswers(), melanomaAnswers());
    done(ResultOk);
}

} // namespace zal::questionnaire
