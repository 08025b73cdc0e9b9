/*
 * Builds the frame every site page shares and keeps its risk panel in step with the decision
 * behind the verdict on show. buildFrame must run before showEvaluation, setDefaultVerdict or
 * resetPanel, because those write into the panels it creates. Each verdict written also sets the
 * decision note, which becomes the risk panel's tooltip and accessible description and is
 * signalled through decisionNoteChanged only when its text changes. The builders name, caption and
 * place each control under the given parent, which then owns it through Qt's parent-child tree.
 */
#include "app/pages/sitepage.h"

#include <QLabel>

namespace zal::pages {

namespace {
const QColor kTitleColor(193, 205, 219);
const QColor kRiskColor(208, 199, 176);
const QColor kAdviceColor(232, 239, 214);
const QColor kHeaderColor(239, 237, 233);
const QString kNotEvaluated = QStringLiteral("Pas encore évalué");

// Places a control inside its group box, leaving 2 pixels at each side, 18 at the top for the
// box's caption and 2 at the bottom: a 200×60 box gives the rect (2, 18, 196, 40).
QRect fill(QRect box)
{
    return { 2, 18, box.width() - 4, box.height() - 20 };
}
} // namespace

QFont arialFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString toQString(const std::string &text)
{
    // The size is passed explicitly, so the whole string is converted and no terminator is relied
    // on.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QStringList toQStringList(const std::vector<std::string> &lines)
{
    QStringList list;
    list.reserve(qsizetype(lines.size()));
    for (const std::string &line : lines)
        list.append(toQString(line));
    return list;
}

// The note starts as "Pas encore évalué", so the tooltip that buildFrame gives the risk panel
// already carries it before any evaluation.
SitePage::SitePage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_decisionNote(kNotEvaluated)
{ }

void SitePage::buildFrame(const SiteFrameLayout &layout)
{
    m_title = new TPanel(QString::fromUtf8(layout.title), this, TPanel::Bevel::Single);
    m_title->setObjectName(QString::fromLatin1(layout.titleName));
    m_title->setGeometry(layout.titleRect);
    m_title->setColor(kTitleColor);
    m_title->setFont(arialFont(16, true));

    QGroupBox *riskBox
        = groupBox(this, layout.riskBoxName, QStringLiteral("Groupe à risque"), layout.riskBoxRect);
    m_risk = new TPanel(QString(), riskBox, TPanel::Bevel::Lowered);
    m_risk->setObjectName(QString::fromLatin1(layout.riskName));
    // The panel and the memo are sized from their boxes' rects through fill(), so only the boxes'
    // rects come from the layout.
    m_risk->setGeometry(fill(layout.riskBoxRect));
    m_risk->setColor(kRiskColor);
    m_risk->setFont(arialFont(16, true));
    QPalette riskPalette = m_risk->palette();
    riskPalette.setColor(QPalette::WindowText, Qt::blue);
    m_risk->setPalette(riskPalette);
    // From here on setDecisionNote is the only place that keeps this tooltip and description in
    // step with the note.
    m_risk->setToolTip(m_decisionNote);
    m_risk->setAccessibleDescription(m_decisionNote);

    QGroupBox *adviceBox = groupBox(this, layout.adviceBoxName,
        QStringLiteral("Stratégies de dépistage"), layout.adviceBoxRect);
    m_advice = new TMemo(adviceBox);
    m_advice->setObjectName(QString::fromLatin1(layout.adviceName));
    m_advice->setGeometry(fill(layout.adviceBoxRect));
    m_advice->setFont(arialFont(11));
    QPalette advicePalette = m_advice->palette();
    advicePalette.setColor(QPalette::Base, kAdviceColor);
    advicePalette.setColor(QPalette::Text, QColor(0, 0, 128));
    m_advice->setPalette(advicePalette);
    m_advice->setAccessibleName(QStringLiteral("Stratégies de dépistage"));

    m_header = new TPanel(QStringLiteral("Facteurs de risques"), this, TPanel::Bevel::Single);
    m_header->setObjectName(QString::fromLatin1(layout.headerName));
    m_header->setGeometry(layout.headerRect);
    m_header->setColor(kHeaderColor);
    m_header->setFont(arialFont(13, true));
}

void SitePage::showEvaluation(const rules::Evaluation &evaluation)
{
    m_risk->setCaption(toQString(evaluation.verdict));
    m_advice->setLines(toQStringList(evaluation.advice));
    // Every rule that decided is listed, joined by " ; ": decidedBy {"a", "b"} gives "Décidé par :
    // a ; b", and an empty list leaves just "Décidé par : ".
    setDecisionNote(QStringLiteral("Décidé par : ")
        + toQStringList(evaluation.decidedBy).join(QStringLiteral(" ; ")));
}

void SitePage::setDefaultVerdict(const QString &verdict)
{
    // No rule decided a default verdict, so the note falls back to "Pas encore évalué".
    m_risk->setCaption(verdict);
    setDecisionNote(kNotEvaluated);
}

void SitePage::resetPanel()
{
    // Uses the rules' own wording for a group still to be determined and empties the advice memo;
    // the answers themselves are reset by resetAnswers.
    setDefaultVerdict(QString::fromUtf8(rules::kToBeDetermined));
    m_advice->clearLines();
}

void SitePage::setDecisionNote(const QString &note)
{
    // Returning on an unchanged note keeps decisionNoteChanged from firing on every refresh that
    // rewrites the same text.
    if (note == m_decisionNote)
        return;
    m_decisionNote = note;
    m_risk->setToolTip(note);
    m_risk->setAccessibleDescription(note);
    emit decisionNoteChanged();
}

void SitePage::runMaj() const
{
    // The synthesis refresh is optional in the context: an empty function is skipped rather than
    // called.
    if (m_context.maj)
        m_context.maj();
}

TCheckBox *SitePage::checkBox(
    QWidget *parent, const char *name, const QString &caption, QRect place)
{
    // Each builder parents the new widget to `parent`, which then deletes it; the object name is
    // read as Latin-1.
    auto *box = new TCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    return box;
}

QGroupBox *SitePage::groupBox(
    QWidget *parent, const char *name, const QString &caption, QRect place)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    return box;
}

TRadioGroup *SitePage::radioGroup(QWidget *parent, const char *name, const QString &caption,
    const QStringList &items, QRect place, int columns)
{
    auto *group = new TRadioGroup(caption, items, parent, columns);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(place);
    return group;
}

QLabel *SitePage::reminderLabel(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    QPalette pal = label->palette();
    // Reminder labels differ from the other builders only in drawing their text in red.
    pal.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(pal);
    return label;
}

} // namespace zal::pages
