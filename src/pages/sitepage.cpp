// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/sitepage.h"

#include "toolkit/convert.h"

#include <QLabel>

namespace zal::pages {

namespace {
using toolkit::arialFont;
using toolkit::toQString;
using toolkit::toQStringList;

// These are the background colours of the title, risk, advice and header parts, set once in
// buildFrame.
const QColor kTitleColor(193, 205, 219);
const QColor kRiskColor(208, 199, 176);
const QColor kAdviceColor(232, 239, 214);
const QColor kHeaderColor(239, 237, 233);
// This is the risk panel's first tooltip, and decisionNote returns it for as long as nothing is
// evaluated.
const QString kNotEvaluated = QStringLiteral("Pas encore évalué");

// Gives the inner rectangle a panel fills inside its group box, in the box's coordinates. For
// example, a box of {8, 48, 313, 65} gives {2, 18, 309, 45}: 18 pixels are left at the top and 2
// on each side and at the bottom.
QRect fill(QRect box)
{
    return { 2, 18, box.width() - 4, box.height() - 20 };
}
} // namespace

// Until showIn is called, m_site points at m_ownSite. Every outcome accessor therefore works on a
// page fresh from its constructor.
SitePage::SitePage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{ }

// The order matters. The outcome currently shown moves into `site` before m_site is repointed, so
// a verdict shown beforehand carries over. Then the controls are hooked to site.answers, and the
// answered set is rebuilt so that it holds every question name that answerRows lists.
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
    // For example, a decidedBy of {"a", "b"} gives "Décidé par : a ; b".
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
    // Copies the outcome's verdict, group, strategy and decidedBy into a new Evaluation.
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
    // The risk panel is a child of its group box, which is why it is placed with fill's
    // box-relative rectangle.
    m_risk = new TPanel(QString(), riskBox, TPanel::Bevel::Lowered);
    m_risk->setObjectName(QString::fromLatin1(layout.riskName));
    m_risk->setGeometry(fill(layout.riskBoxRect));
    m_risk->setColor(kRiskColor);
    m_risk->setFont(arialFont(16, true));
    QPalette riskPalette = m_risk->palette();
    riskPalette.setColor(QPalette::WindowText, Qt::blue);
    m_risk->setPalette(riskPalette);
    // The tooltip starts as the not-evaluated note. showDecisionNote compares against it, so a
    // page that is still unevaluated never emits decisionNoteChanged.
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

void SitePage::setAgeBox(TCheckBox *box)
{
    m_ageBox = box;
    // The condition is found by the box's objectName, so the box must carry the name the question
    // table uses. tickAgeBox relies on the lookup having succeeded.
    m_ageCondition = questiontable::layout::ageBoxNamed(box->objectName().toStdString());
    Q_ASSERT(m_ageCondition);
}

void SitePage::tickAgeBox(int age)
{
    m_ageBox->setChecked(m_ageCondition->tickedAt(age));
}

void SitePage::showEvaluation(const rules::Evaluation &evaluation, rules::Method method)
{
    // The evaluation is stored together with the method that decided it, and then the panels are
    // repainted.
    m_site->outcome = assessment::decidedOutcome(evaluation, method);
    showOutcome();
}

void SitePage::followAnswers()
{
    // Passes the header's age when it is known and std::nullopt otherwise. The panels are
    // repainted only when the model reports a change.
    if (assessment::answersChanged(
            *m_site, m_context.header ? m_context.header->age : std::nullopt))
        showOutcome();
}

void SitePage::showOutcome()
{
    const std::optional<assessment::Outcome> &shown = m_site->outcome;
    // With no outcome, the risk panel and the memo are emptied rather than left as they were.
    m_risk->setCaption(shown ? toQString(shown->verdict) : QString());
    m_advice->setLines(shown ? toQStringList(shown->strategy) : QStringList());
    showDecisionNote();
}

void SitePage::reset(std::optional<int> age)
{
    // The answers are reset first, then the model gives the site's reset outcome at `age`, and
    // finally the panels are repainted.
    resetAnswers();
    assessment::resetOutcome(*m_site, age);
    showOutcome();
}

void SitePage::clear()
{
    clearAnswers();
    // The outcome is dropped rather than reset. This makes isEvaluated false and lets the next
    // applyDefaultVerdict show the site table's default.
    m_site->outcome.reset();
    showOutcome();
}

// What depends on the patient on most pages is their age box, if they show one.
void SitePage::applyProfile(const Profile &profile)
{
    // The age is stored so that ageValue has a fallback while the header holds no age.
    m_profileAge = profile.age;
    if (m_ageBox)
        tickAgeBox(profile.age);
}

void SitePage::applyDefaultVerdict(const Profile &profile)
{
    assessment::refreshOutcome(*m_site, profile.age);
    showOutcome();
}

void SitePage::showDecisionNote()
{
    const QString note = decisionNote();
    // Repeating the same note changes nothing and emits no signal.
    if (note == m_risk->toolTip())
        return;
    m_risk->setToolTip(note);
    m_risk->setAccessibleDescription(note);
    emit decisionNoteChanged();
}

} // namespace zal::pages
