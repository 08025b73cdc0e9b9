// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizpeau.h"

#include "rules/agegates.h"

#include <QLabel>

namespace zal::questionnaire {

namespace {
// std::nullopt for back: this first dialog gets no BitBtn2, so its focus chain ends at Valider
// alone and it can never return result 4.
const FrameLayout kFrame { .formName = "qpeau",
    .caption = "ZAL - Peau",
    .clientWidth = 322,
    .background = QColor(209, 207, 218),
    .panelHeight = 30,
    .reset = QRect(2, 2, 41, 25),
    .back = std::nullopt,
    .valider = QRect(151, 2, 169, 25) };

// Builds a heading label in bold, underlined Arial 11, in navy (0, 0, 128), at `place` in the
// coordinates of `parent`. The caller may ignore the returned pointer because the parent owns the
// label.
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

using questions::Placement;

// clang-format off
constexpr Placement kSkinPlacements[] = {
    {"GroupBox2", {8, 24, 305, 113}, nullptr, captions::kSkinPersonalHistory},
    {"pcb1",      {16, 16, 129, 17}, "GroupBox2"},
    {"pcb2",      {16, 32, 177, 17}, "GroupBox2"},
    {"pcb3",      {16, 48, 129, 17}, "GroupBox2"},
    {"pcb7",      {16, 72, 249, 17}, "GroupBox2"},
    {"pcb8",      {16, 88, 105, 17}, "GroupBox2"},
    {"GroupBox5", {7, 144, 306, 73}, nullptr, captions::kSkinOccupationalExposure},
    {"pcb4",      {16, 16, 81, 17}, "GroupBox5"},
    {"pcb5",      {16, 32, 105, 17}, "GroupBox5"},
    {"pcb6",      {16, 48, 145, 17}, "GroupBox5"},
};

constexpr Placement kMelanomaPlacements[] = {
    {"GroupBox8", {8, 240, 305, 113}, nullptr, captions::kMelanomaSkinExam},
    {"mela1",     {16, 16, 281, 17}, "GroupBox8"},
    {"mela2",     {16, 32, 273, 17}, "GroupBox8"},
    {"mela3",     {16, 48, 217, 17}, "GroupBox8", nullptr,
                  "tendance aux coups de soleil et ne bronze pas"},
    {"mela5",     {16, 72, 249, 17}, "GroupBox8"},
    {"mela6",     {16, 88, 193, 17}, "GroupBox8", nullptr,
                  "(c'est en fait déjà un mélanome in situ)"},
    {"GroupBox9", {7, 360, 306, 49}, nullptr, captions::kMelanomaFamilyHistory},
    {"mela4",     {16, 16, 202, 17}, "GroupBox9"},
};
// clang-format on
} // namespace

// This dialog derives from QuizDialog directly, not SiteDialog, because it holds two question
// sets; reset, answers and Valider are therefore written out here for both.
Tqpeau::Tqpeau(QuizHost &host, QWidget *owner)
    : QuizDialog(kFrame, host, owner)
{
    sectionLabel(this, "Label1", QStringLiteral("Epithéliomas"), { 8, 8, 71, 14 });
    m_skin = new questions::SkinQuestions(this, build, kSkinPlacements);
    sectionLabel(this, "Label2", QStringLiteral("Mélanomes"), { 8, 224, 65, 14 });
    m_melanoma = new questions::MelanomaQuestions(this, build, kMelanomaPlacements);

    // The keyboard order is every skin question followed by every melanoma question; the two lists
    // are concatenated with QList's +.
    finishFrame(m_skin->questionControls() + m_melanoma->questionControls());
    FormCreate();
}

// The skin carcinoma factors only count from 40 on, the skin rule's own age gate; the melanoma
// findings at any age. Under 40 the page's gate rows, which open the factors past 40 only, grey
// them out; at 40 the dialog leaves them open where the page does not.
void Tqpeau::FormCreate()
{
    const int age = ageValue();
    // openFor is called only when skinDialogFactorsOpen is false for this age; otherwise the skin
    // factors stay as their constructor left them. The melanoma questions have no such call, so
    // their state does not depend on age.
    if (!rules::age::skinDialogFactorsOpen(age))
        m_skin->openFor(patientIsWoman(), age);
}

void Tqpeau::SpeedButton2Click()
{
    // Both sets go back to their initial values together, since one reset button serves the whole
    // dialog.
    m_skin->reset();
    m_melanoma->reset();
}

rules::SkinAnswers Tqpeau::skinAnswers() const
{
    // The questionnaire's age gate is applied to the answers here, as SiteDialog does for the
    // single-site dialogs.
    return questionnaireAnswers(*m_skin);
}

rules::MelanomaAnswers Tqpeau::melanomaAnswers() const
{
    return questionnaireAnswers(*m_melanoma);
}

void Tqpeau::BitBtn1Click()
{
    // One call carries both sites, skin first and melanoma second, the order QuizHost documents
    // for this dialog.
    m_host.applyAnswers({ skinAnswers(), melanomaAnswers() });
    done(ResultOk);
}

} // namespace zal::questionnaire
