// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/sitepage.h"

#include <QLabel>

namespace zal::pages {

namespace {
using toolkit::arialFont;
using toolkit::fromUtf8;
using toolkit::toQString;
using toolkit::toQStringList;

const QColor kTitleColor(193, 205, 219);
const QColor kRiskColor(208, 199, 176);
const QColor kAdviceColor(232, 239, 214);
const QColor kHeaderColor(239, 237, 233);
const QString kNotEvaluated = QStringLiteral("Pas encore évalué");

QRect fill(QRect box)
{
    return { 2, 18, box.width() - 4, box.height() - 20 };
}
} // namespace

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

    QGroupBox *riskBox = build.groupBox(
        this, layout.riskBoxName, QStringLiteral("Groupe à risque"), layout.riskBoxRect);
    m_risk = new TPanel(QString(), riskBox, TPanel::Bevel::Lowered);
    m_risk->setObjectName(QString::fromLatin1(layout.riskName));
    m_risk->setGeometry(fill(layout.riskBoxRect));
    m_risk->setColor(kRiskColor);
    m_risk->setFont(arialFont(16, true));
    QPalette riskPalette = m_risk->palette();
    riskPalette.setColor(QPalette::WindowText, Qt::blue);
    m_risk->setPalette(riskPalette);
    m_risk->setToolTip(m_decisionNote);
    m_risk->setAccessibleDescription(m_decisionNote);

    QGroupBox *adviceBox = build.groupBox(this, layout.adviceBoxName,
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
    m_group = evaluation.group;
    m_advice->setLines(toQStringList(evaluation.advice));
    m_decidedBy = toQStringList(evaluation.decidedBy);
    setDecisionNote(QStringLiteral("Décidé par : ") + m_decidedBy.join(QStringLiteral(" ; ")));
    emit evaluationShown();
}

void SitePage::setDefaultVerdict(rules::RiskGroup group)
{
    m_risk->setCaption(fromUtf8(rules::defaultVerdict(group)));
    m_group = group;
    m_decidedBy.clear();
    setDecisionNote(kNotEvaluated);
}

void SitePage::reset()
{
    resetAnswers();
    resetPanel();
}

// Most pages have nothing that depends on the patient, and show "A déterminer" until evaluated.
void SitePage::applyProfile(const Profile &) { }

void SitePage::applyDefaultVerdict(const Profile &)
{
    setDefaultIfNoVerdict(rules::RiskGroup::ToBeDetermined);
}

void SitePage::setDefaultIfNoVerdict(rules::RiskGroup group)
{
    if (!m_group)
        setDefaultVerdict(group);
}

void SitePage::resetPanel()
{
    setDefaultVerdict(rules::RiskGroup::ToBeDetermined);
    m_advice->clearLines();
}

void SitePage::setDecisionNote(const QString &note)
{
    if (note == m_decisionNote)
        return;
    m_decisionNote = note;
    m_risk->setToolTip(note);
    m_risk->setAccessibleDescription(note);
    emit decisionNoteChanged();
}

void SitePage::runMaj() const
{
    if (m_context.maj)
        m_context.maj();
}

} // namespace zal::pages
