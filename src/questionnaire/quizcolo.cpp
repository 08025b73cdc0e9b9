// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizcolo.h"

#include "questions/forms.h"

#include <QLabel>

namespace zal::questionnaire {

namespace {
const FrameLayout kFrame { .formName = "qcolo",
    .caption = "COLO-RECTAL",
    .clientWidth = 282,
    .background = QColor(209, 207, 218),
    .panelHeight = 31,
    .reset = QRect(2, 2, 41, 28),
    .back = QRect(88, 2, 41, 28),
    .valider = QRect(152, 2, 129, 28) };
} // namespace

Tqcolo::Tqcolo(QuizHost &host, QWidget *owner)
    : QuizDialog(kFrame, host, owner)
{
    GroupBox1 = build.groupBox(
        this, "GroupBox1", caption(captions::kColorectalPersonalHistory), { 8, 16, 265, 153 });
    colo_q1 = build.checkBox(
        GroupBox1, "colo_q1", caption(captions::kColorectalHistory[0]), { 16, 24, 241, 17 });
    colo_q2 = build.checkBox(
        GroupBox1, "colo_q2", caption(captions::kColorectalHistory[1]), { 16, 48, 241, 17 });
    colo_q3 = build.checkBox(
        GroupBox1, "colo_q3", caption(captions::kColorectalHistory[2]), { 16, 72, 241, 17 });
    colo_q4 = build.checkBox(
        GroupBox1, "colo_q4", caption(captions::kColorectalHistory[3]), { 16, 96, 241, 17 });
    colo_q5 = build.checkBox(
        GroupBox1, "colo_q5", caption(captions::kColorectalHistory[4]), { 16, 120, 241, 17 });

    GroupBox2 = build.groupBox(
        this, "GroupBox2", caption(captions::kColorectalFamilyHistory), { 8, 184, 265, 137 });
    colo_q6 = build.checkBox(
        GroupBox2, "colo_q6", caption(captions::kColorectalHistory[5]), { 16, 24, 241, 17 });
    colo_q7 = build.checkBox(
        GroupBox2, "colo_q7", caption(captions::kColorectalHistory[6]), { 16, 48, 241, 17 });
    colo_q8 = build.checkBox(
        GroupBox2, "colo_q8", caption(captions::kColorectalHistory[7]), { 16, 72, 241, 17 });
    colo_q9 = build.checkBox(
        GroupBox2, "colo_q9", caption(captions::kColorectalHistory[8]), { 16, 96, 241, 17 });
    Label1 = new QLabel(QStringLiteral("(Maladie de Lynch)"), GroupBox2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(toolkit::arialFont(11));
    Label1->setGeometry(64, 112, 92, 14);

    const auto boxes = historyBoxes();
    finishFrame(QList<QWidget *>(boxes.begin(), boxes.end()));
    FormCreate();
}

std::array<TCheckBox *, 9> Tqcolo::historyBoxes() const
{
    return { colo_q1, colo_q2, colo_q3, colo_q4, colo_q5, colo_q6, colo_q7, colo_q8, colo_q9 };
}

// The gynaecological history only applies to women; for a man it stays greyed out and unticked.
void Tqcolo::FormCreate()
{
    colo_q2->setEnabled(patientIsWoman());
}

void Tqcolo::SpeedButton2Click()
{
    for (TCheckBox *box : historyBoxes())
        box->setChecked(false);
}

rules::ColorectalAnswers Tqcolo::answers() const
{
    rules::ColorectalAnswers answers;
    answers.age = ageFromText();
    questions::readBoxes(historyBoxes(), answers.history);
    return answers;
}

void Tqcolo::BitBtn1Click()
{
    m_host.applyColorectalAnswers(answers());
    done(ResultOk);
}

} // namespace zal::questionnaire
