// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizcolo.h"

#include <QLabel>

namespace zal::questionnaire {

namespace {
// The colorectal frame: 282 pixels wide. A back rectangle is given, so finishFrame builds BitBtn2
// and Enter can send the wizard backwards from here. The three button rectangles are placed inside
// the 31-pixel bottom panel.
const FrameLayout kFrame { .formName = "qcolo",
    .caption = "COLO-RECTAL",
    .clientWidth = 282,
    .background = QColor(209, 207, 218),
    .panelHeight = 31,
    .reset = QRect(2, 2, 41, 28),
    .back = QRect(88, 2, 41, 28),
    .valider = QRect(152, 2, 129, 28) };

using questions::Placement;

// clang-format off
constexpr Placement kPlacements[] = {
    {"GroupBox1", {8, 16, 265, 153}, nullptr, captions::kColorectalPersonalHistory},
    {"colo_q1",   {16, 24, 241, 17}, "GroupBox1"},
    {"colo_q2",   {16, 48, 241, 17}, "GroupBox1"},
    {"colo_q3",   {16, 72, 241, 17}, "GroupBox1"},
    {"colo_q4",   {16, 96, 241, 17}, "GroupBox1"},
    {"colo_q5",   {16, 120, 241, 17}, "GroupBox1"},
    {"GroupBox2", {8, 184, 265, 137}, nullptr, captions::kColorectalFamilyHistory},
    {"colo_q6",   {16, 24, 241, 17}, "GroupBox2"},
    {"colo_q7",   {16, 48, 241, 17}, "GroupBox2"},
    {"colo_q8",   {16, 72, 241, 17}, "GroupBox2"},
    {"colo_q9",   {16, 96, 241, 17}, "GroupBox2"},
};
// clang-format on
} // namespace

Tqcolo::Tqcolo(QuizHost &host, QWidget *owner)
    : SiteDialog(kFrame, host, owner)
{
    // The questions build GroupBox1 and GroupBox2 themselves; each placement whose third field
    // names a group box is positioned inside that box, so its coordinates count from the box and
    // not from the dialog.
    m_questions = new questions::ColorectalQuestions(this, build, kPlacements);
    // The label is hung on GroupBox2, looked up by object name, so this must come after the
    // questions exist. Its geometry of 64, 112 is inside that group box.
    auto *lynch = new QLabel(
        QStringLiteral("(Maladie de Lynch)"), findChild<QWidget *>(QStringLiteral("GroupBox2")));
    lynch->setObjectName(QStringLiteral("Label1"));
    lynch->setFont(toolkit::arialFont(11));
    lynch->setGeometry(64, 112, 94, 14);

    // Called last, once every control exists, so the bottom panel is built after the questions and
    // the keyboard order runs through the questions before the buttons.
    finishFrame(m_questions->questionControls());
    FormCreate();
}

// The gynaecological history only applies to women; for a man it stays greyed out and unticked.
void Tqcolo::FormCreate()
{
    // The constructor runs this once, so the sex and age are read when the dialog is built, not
    // when it is shown; runWizard settles the age with makeAgeKnown before building any dialog.
    m_questions->openFor(patientIsWoman(), ageValue());
}

} // namespace zal::questionnaire
