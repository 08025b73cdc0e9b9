// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/assessment.h"

#include "questiontable/layout.h"
#include "rules/agegates.h"

#include <algorithm>
#include <type_traits>

namespace zal::assessment {

namespace {

using questiontable::Question;
using questiontable::QuestionKind;
namespace age = rules::age;

// ---- The answers as a page shows them at an age ---------------------------------------------

// A question the file left unanswered: a box reads as unticked ("tick what applies"), a radio
// group as unanswered. The age conditions and the mirror follow the age and the answers.
template <typename Answers>
void leaveUnanswered(Answers &answers, const Question<Answers> &question)
{
    // A CheckBox becomes false and a RadioGroup -1, the index of no choice; the other kinds keep
    // their values.
    switch (question.kind) {
    case QuestionKind::CheckBox:
        *question.field.flag(answers) = false;
        break;
    case QuestionKind::RadioGroup:
        *question.field.index(answers) = -1;
        break;
    case QuestionKind::RadioButton:
    case QuestionKind::AgeBox:
    case QuestionKind::Mirror:
        break;
    }
}

// Whether a radio group must be answered for the site to be decided: a follow-up only while the
// box it follows opens it.
template <typename Answers>
bool needed(const Answers &answers, std::span<const Question<Answers>> table, std::string_view name)
{
    // Looks a box up by name in the same table; a name not found reads as unticked.
    const auto ticked = [&](std::string_view box) {
        for (const Question<Answers> &question : table) {
            if (box == question.name)
                return questiontable::flagOf(question, answers);
        }
        return false;
    };
    // True when the gate of this group opens, given which boxes are ticked.
    return questiontable::layout::opens(
        questiontable::layout::gateOf(name), std::nullopt, std::nullopt, ticked);
}

std::vector<std::string> missingOf(const SiteAnswers &answers)
{
    // Captions of the radio groups left at no choice (index below 0) that are needed, in table
    // order; an empty list means the site can be decided.
    return questiontable::withTable(answers, [](const auto &held, auto table) {
        std::vector<std::string> missing;
        for (const auto &question : table) {
            if (question.kind == QuestionKind::RadioGroup
                && questiontable::indexOf(question, held) < 0 && needed(held, table, question.name))
                missing.emplace_back(question.caption);
        }
        return missing;
    });
}

std::optional<rules::Evaluation> decided(
    const SiteAnswers &answers, rules::Method method, int years)
{
    // Visits the variant so decideBy gets the site's own answers type.
    return std::visit(
        [&](const auto &held) { return rules::decideBy(method, held, years); }, answers);
}

} // namespace

Assessment::Assessment()
{
    // Every site in the table starts with its initial answers.
    for (const questiontable::SiteInfo &info : questiontable::siteTable())
        site(info.id).answers = questiontable::initialAnswers(info.id);
}

std::vector<SiteId> Assessment::patientSites() const
{
    std::vector<SiteId> shown;
    // An unknown sex gives an empty list rather than every site.
    if (!header.woman)
        return shown;
    for (const questiontable::SiteInfo &info : questiontable::siteTable()) {
        if (questiontable::appliesTo(info.id, *header.woman))
            shown.push_back(info.id);
    }
    return shown;
}

Outcome decidedOutcome(const rules::Evaluation &evaluation, rules::Method method)
{
    return { evaluation.verdict, evaluation.group, evaluation.advice, evaluation.decidedBy,
        method };
}

Outcome defaultOutcome(const SiteAnswers &answers, int years)
{
    questiontable::DefaultVerdict shown = questiontable::defaultVerdictOf(answers, years);
    // A default outcome has an empty decidedBy and Method::Page.
    return { rules::defaultVerdict(shown.group), shown.group, std::move(shown.strategy), {},
        rules::Method::Page };
}

SiteAnswers pageAnswers(SiteAnswers answers, const std::set<std::string> &answered, int years)
{
    // Works on the copy: every question the file did not answer is reset first, so followAge and
    // restoreHidden then see the age and only the answers given.
    questiontable::withTable(answers, [&](auto &held, auto table) {
        for (const auto &question : table) {
            if (!answered.contains(question.name))
                leaveUnanswered(held, question);
        }
    });
    questiontable::layout::followAge(answers, years);
    questiontable::layout::restoreHidden(answers);
    return answers;
}

QString missingForRecord(const Assessment &assessment)
{
    QStringList missing;
    // With both missing the text reads "Il manque" followed by the sex clause, " et " and the age
    // clause; with both known it is empty.
    if (!assessment.header.woman)
        missing << QStringLiteral("le sexe du patient (ni la réponse « sexe » ni le Patient ne "
                                  "le disent)");
    if (!assessment.header.age)
        missing << QStringLiteral("l'âge du patient (ni la réponse « p_age » ni une date de "
                                  "naissance du Patient ne le donnent)");
    if (missing.isEmpty())
        return {};
    return QStringLiteral("Il manque %1.").arg(missing.join(QStringLiteral(" et ")));
}

bool isVerdictCurrent(const SiteState &site, int years)
{
    // No outcome, or a default one not evaluated, is never stale. Otherwise the site is decided
    // again with the same method and the given age: a decision that now fails or differs is out of
    // date.
    if (!site.outcome || !site.outcome->evaluated())
        return true;
    const std::optional<rules::Evaluation> now = decided(site.answers, site.outcome->method, years);
    return now && decidedOutcome(*now, site.outcome->method) == *site.outcome;
}

void showAsStarted(SiteState &site, int years)
{
    questiontable::layout::followAge(site.answers, years);
    if (auto *breast = std::get_if<rules::BreastAnswers>(&site.answers)) {
        // At an age where only a first pregnancy before 35 is possible, the breast page starts
        // with that choice (index 1).
        if (age::firstPregnancyBefore35Only(years))
            breast->firstPregnancyIndex = 1;
    }
    questiontable::layout::restoreHidden(site.answers);
    // The outcome is the default one for the answers and age just set.
    site.outcome = defaultOutcome(site.answers, years);
}

std::optional<rules::Evaluation> decideSite(SiteState &site, rules::Method method, int years)
{
    // Unlike evaluateSite, this always writes an outcome: a decision when nothing is missing and
    // the rule decides, otherwise the default for the age.
    site.missing = missingOf(site.answers);
    const std::optional<rules::Evaluation> evaluation
        = site.missing.empty() ? decided(site.answers, method, years) : std::nullopt;
    site.outcome
        = evaluation ? decidedOutcome(*evaluation, method) : defaultOutcome(site.answers, years);
    return evaluation;
}

bool decisionReadsAge(const SiteState &site, rules::Method method)
{
    // Every method but Page reads the age; Page reads it only when the answers type has an age
    // member, checked at compile time by the requires expression.
    if (method != rules::Method::Page)
        return true;
    return std::visit(
        [](const auto &held) {
            return requires
            {
                held.age;
            };
        },
        site.answers);
}

std::optional<rules::Evaluation> evaluateSite(
    SiteState &site, rules::Method method, std::optional<int> years)
{
    site.missing = missingOf(site.answers);
    // Stops, leaving the outcome unchanged, while an answer is missing or the age is unknown but
    // needed.
    if (!site.missing.empty() || (!years && decisionReadsAge(site, method)))
        return std::nullopt;
    // A rule that reads no age is given none it could depend on.
    std::optional<rules::Evaluation> evaluation
        = decided(site.answers, method, years.value_or(questiontable::kStartingAge));
    if (evaluation)
        site.outcome = decidedOutcome(*evaluation, method);
    return evaluation;
}

void refreshOutcome(SiteState &site, int years)
{
    // The refresh policy is asked only of an evaluated verdict: whether the age replaces it.
    const bool replaced = !site.outcome || !site.outcome->evaluated()
        || questiontable::refreshedVerdictOf(site.answers, years, site.outcome->group);
    // So an evaluated verdict survives an age change unless refreshedVerdictOf replaces it, while
    // a default one always follows the new age.
    if (replaced)
        site.outcome = defaultOutcome(site.answers, years);
}

void resetOutcome(SiteState &site, std::optional<int> years)
{
    // Without an age the outcome is reset to ToBeDetermined with no strategy.
    site.outcome = years ? defaultOutcome(site.answers, *years)
                         : Outcome { rules::defaultVerdict(rules::RiskGroup::ToBeDetermined),
                               rules::RiskGroup::ToBeDetermined, {}, {}, rules::Method::Page };
}

bool answersChanged(SiteState &site, std::optional<int> years)
{
    // Only a default outcome at a known age follows the answers; the result is true when the
    // recomputed default differs and has replaced it.
    if (!years || !site.outcome || site.outcome->evaluated())
        return false;
    Outcome now = defaultOutcome(site.answers, *years);
    if (now == *site.outcome)
        return false;
    site.outcome = std::move(now);
    return true;
}

std::optional<Outcome> shownOutcome(const SiteState &site, std::optional<int> years)
{
    // A stored outcome wins; otherwise the default at the age, or nothing while the age is
    // unknown.
    if (site.outcome)
        return site.outcome;
    if (!years)
        return std::nullopt;
    return defaultOutcome(site.answers, *years);
}

} // namespace zal::assessment
