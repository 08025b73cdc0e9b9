// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/sitepage.h"

#include "toolkit/convert.h"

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
{ }

void SitePage::showIn(assessment::SiteState &site)
{
    site.outcome = std::move(m_site->outcome);
    m_site = &site;
    keepAnswersIn(site.answers);
    site.answered.clear();
    for (const questiontable::AnswerRow &row : answerRows())
        site.answered.insert(row.name);
}

QString SitePage::verdict() const
{
    return outcome() ? QString::fromStdString(outcome()->verdict) : QString();
}

QStringList SitePage::strategy() const
{
    return outcome() ? toQStringList(outcome()->strategy) : QStringList();
}

std::optional<rules::RiskGroup> SitePage::riskGroup() const
{
    return outcome() ? std::optional(outcome()->group) : std::nullopt;
}

QString SitePage::decisionNote() const
{
    return isEvaluated() ? QStringLiteral("Décidé par : ") + decidedBy().join(QStringLiteral(" ; "))
                         : kNotEvaluated;
}

QStringList SitePage::decidedBy() const
{
    return isEvaluated() ? toQStringList(outcome()->decidedBy) : QStringList();
}

std::optional<rules::Evaluation> SitePage::shownEvaluation() const
{
    if (!isEvaluated())
        return std::nullopt;
    const assessment::Outcome &shown = *outcome();
    return rules::Evaluation { shown.verdict, shown.group, shown.strategy, shown.decidedBy };
}

void SitePage::buildFrame(const SiteFrameLayout &layout)
{
    m_titleText = QString::fromUtf8(layout.title);
    m_title = new TPanel(m_titleText, this, TPanel::Bevel::Single);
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
    m_risk->setToolTip(kNotEvaluated);
    m_risk->setAccessibleDescription(kNotEvaluated);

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

std::optional<rules::Evaluation> SitePage::evaluate()
{
    std::optional<rules::Evaluation> evaluation = decide();
    if (evaluation)
        showEvaluation(*evaluation);
    return evaluation;
}

std::optional<int> SitePage::readAge() const
{
    return toolkit::strToIntOrReport(m_context.age->text());
}

void SitePage::setAgeBox(TCheckBox *box)
{
    m_ageBox = box;
    m_ageCondition = questiontable::layout::ageBoxNamed(box->objectName().toStdString());
    Q_ASSERT(m_ageCondition);
}

void SitePage::tickAgeBox(int age)
{
    m_ageBox->setChecked(m_ageCondition->tickedAt(age));
}

void SitePage::showEvaluation(const rules::Evaluation &evaluation, rules::Method method)
{
    setVerdict(toQString(evaluation.verdict), evaluation.group);
    setStrategy(toQStringList(evaluation.advice));
    m_site->outcome->decidedBy = evaluation.decidedBy;
    m_site->outcome->method = method;
    showDecisionNote();
}

void SitePage::setDefaultVerdict(rules::RiskGroup group)
{
    setVerdict(fromUtf8(rules::defaultVerdict(group)), group);
    m_site->outcome->decidedBy.clear();
    m_site->outcome->method = rules::Method::Page;
    showDecisionNote();
}

void SitePage::showDefault(const questiontable::DefaultVerdict &shown)
{
    setDefaultVerdict(shown.group);
    setStrategy(toQStringList(shown.strategy));
}

void SitePage::setVerdict(const QString &verdict, rules::RiskGroup group)
{
    if (!m_site->outcome)
        m_site->outcome.emplace();
    m_site->outcome->verdict = verdict.toStdString();
    m_site->outcome->group = group;
    m_risk->setCaption(verdict);
}

void SitePage::setStrategy(const QStringList &lines)
{
    if (m_site->outcome) {
        m_site->outcome->strategy.clear();
        for (const QString &line : lines)
            m_site->outcome->strategy.push_back(line.toStdString());
    }
    m_advice->setLines(lines);
}

void SitePage::reset()
{
    resetAnswers();
    setDefaultVerdict(rules::RiskGroup::ToBeDetermined);
    setStrategy({});
}

void SitePage::clear()
{
    clearAnswers();
    m_site->outcome.reset();
    m_risk->setCaption(QString());
    m_advice->setLines({});
    showDecisionNote();
}

// What depends on the patient on most pages is their age box, if they show one.
void SitePage::applyProfile(const Profile &profile)
{
    if (m_ageBox)
        tickAgeBox(profile.age);
}

void SitePage::applyDefaultVerdict(const Profile &profile)
{
    const std::optional<questiontable::RefreshedVerdict> refreshed
        = questiontable::refreshedVerdictOf(siteAnswers(), profile.age, riskGroup());
    if (!refreshed)
        return;
    setDefaultVerdict(refreshed->group);
    if (refreshed->strategy)
        setStrategy(toQStringList(*refreshed->strategy));
}

void SitePage::showDecisionNote()
{
    const QString note = decisionNote();
    if (note == m_risk->toolTip())
        return;
    m_risk->setToolTip(note);
    m_risk->setAccessibleDescription(note);
    emit decisionNoteChanged();
}

} // namespace zal::pages
