// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/assessment.h"

#include "rules/agegates.h"

#include <algorithm>
#include <type_traits>

namespace zal::assessment {

namespace {

using questiontable::Question;
using questiontable::QuestionKind;
namespace age = rules::age;

// ---- The answers as a page shows them at an age ---------------------------------------------

// What the profile refresh sets on a page from the age: its age box, the prostate's pair.
void followAge(rules::ProstateAnswers &answers, int years)
{
    answers.ageAtMost50 = !age::prostateOver50(years);
}
void followAge(rules::SkinAnswers &answers, int years)
{
    answers.over40Box = age::skinBoxTicked(years);
}
void followAge(rules::MelanomaAnswers &, int) { }
void followAge(rules::MouthAnswers &answers, int years)
{
    answers.over50Box = age::mouthBoxTicked(years);
}
void followAge(rules::ColorectalAnswers &answers, int years)
{
    answers.over45Box = age::colorectalBoxTicked(years);
}
void followAge(rules::CervixAnswers &, int) { }
void followAge(rules::BreastAnswers &answers, int years)
{
    answers.over35 = age::breastBoxTicked(years);
}

// What the forms keep beside the answers: the hidden smoker box mirrors the tobacco answer, and
// the first pregnancy's age is open once a pregnancy is ticked.
template <typename Answers> void restoreHidden(Answers &) { }
void restoreHidden(rules::MouthAnswers &answers)
{
    answers.smoker = rules::smokerFromTobacco(answers.tobaccoIndex);
}
void restoreHidden(rules::BreastAnswers &answers)
{
    answers.firstPregnancyEnabled = answers.pregnancy;
}

// A question the file left unanswered: a box reads as unticked ("tick what applies"), a radio
// group as unanswered. The age conditions and the mirror follow the age and the answers.
template <typename Answers>
void leaveUnanswered(Answers &answers, const Question<Answers> &question)
{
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
// question it follows opens it.
template <typename Answers> bool needed(const Answers &, std::string_view)
{
    return true;
}
bool needed(const rules::CervixAnswers &answers, std::string_view name)
{
    return name != "ut_q2" || answers.sexualActivity;
}
bool needed(const rules::BreastAnswers &answers, std::string_view name)
{
    return name != "sein_q2" || answers.firstPregnancyEnabled;
}

std::vector<std::string> missingAnswers(const SiteAnswers &answers)
{
    return questiontable::withTable(answers, [](const auto &held, auto table) {
        std::vector<std::string> missing;
        for (const auto &question : table) {
            if (question.kind == QuestionKind::RadioGroup
                && questiontable::indexOf(question, held) < 0 && needed(held, question.name))
                missing.emplace_back(question.caption);
        }
        return missing;
    });
}

std::optional<rules::Evaluation> decide(const SiteAnswers &answers, rules::Method method, int years)
{
    return std::visit(
        [&](const auto &held) { return rules::decideBy(method, held, years); }, answers);
}

std::optional<int> ageOf(const exchange::Patient &patient, const QDate &date)
{
    if (patient.age)
        return patient.age;
    if (!patient.birthDate)
        return std::nullopt;
    const int years = exchange::ageAt(*patient.birthDate, date);
    if (years < age::kYoungestPatient || years > age::kOldestPatient)
        return std::nullopt;
    return years;
}

std::set<std::string> namesOf(const std::vector<QString> &names)
{
    std::set<std::string> set;
    for (const QString &name : names)
        set.insert(name.toStdString());
    return set;
}

// Whether the file gives every check box of each site it answers, the closed ones included, as
// ZAL's own exports do (the window answers every question of its pages).
bool everyBoxGiven(const exchange::Bundle &bundle)
{
    return std::all_of(bundle.sites.begin(), bundle.sites.end(), [](const auto &entry) {
        const std::set<std::string> given = namesOf(entry.given);
        return questiontable::withTable(entry.answers, [&](const auto &, auto table) {
            return std::all_of(table.begin(), table.end(), [&](const auto &question) {
                return question.kind != QuestionKind::CheckBox || given.contains(question.name);
            });
        });
    });
}

// A file of answers alone, as a record system sends them: no evaluation at all, and not every box
// given as ZAL's own export gives them. A file of ZAL's holds its evaluations: a site it left
// unevaluated stays so.
bool answersAlone(const exchange::Bundle &bundle)
{
    const bool noEvaluation = std::none_of(bundle.sites.begin(), bundle.sites.end(),
        [](const exchange::SiteEntry &entry) { return entry.groupInFile.has_value(); });
    return noEvaluation && !everyBoxGiven(bundle);
}

} // namespace

Assessment::Assessment()
{
    for (const questiontable::SiteInfo &info : questiontable::siteTable())
        site(info.id).answers = questiontable::initialAnswers(info.id);
}

std::vector<SiteId> Assessment::patientSites() const
{
    std::vector<SiteId> shown;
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
    return { rules::defaultVerdict(shown.group), shown.group, std::move(shown.strategy), {},
        rules::Method::Page };
}

SiteAnswers pageAnswers(SiteAnswers answers, const std::set<std::string> &answered, int years)
{
    questiontable::withTable(answers, [&](auto &held, auto table) {
        for (const auto &question : table) {
            if (!answered.contains(question.name))
                leaveUnanswered(held, question);
        }
        if constexpr (requires { held.age; })
            held.age = years;
        followAge(held, years);
        restoreHidden(held);
    });
    return answers;
}

Assessment fromBundle(const exchange::Bundle &bundle)
{
    Assessment assessment;
    Header &header = assessment.header;
    header.date = bundle.patient.date.value_or(QDate::currentDate());
    header.name = bundle.patient.name;
    header.recordId = bundle.patient.recordId;
    header.woman = bundle.patient.woman;
    header.age = ageOf(bundle.patient, header.date);
    for (const exchange::SiteEntry &entry : bundle.sites) {
        SiteState &site = assessment.site(entry.site);
        site.answers = entry.answers;
        for (const QString &name : entry.given)
            site.answered.insert(name.toStdString());
        site.evaluatedInFile = entry.groupInFile.has_value();
    }
    return assessment;
}

QString missingForRecord(const Assessment &assessment)
{
    QStringList missing;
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

FileEvaluation evaluateFile(Assessment &assessment, const exchange::Bundle &bundle)
{
    FileEvaluation result;
    const int years = assessment.header.age.value_or(age::kYoungestPatient);
    const bool answersOnly = answersAlone(bundle);
    for (const SiteId id : assessment.patientSites()) {
        SiteState &site = assessment.site(id);
        if (!site.touched()) {
            // Nobody answered it: the page as it first shows, at the patient's age.
            questiontable::withTable(site.answers, [&](auto &held, auto) {
                if constexpr (requires { held.age; })
                    held.age = years;
                followAge(held, years);
                if constexpr (std::is_same_v<std::decay_t<decltype(held)>, rules::BreastAnswers>) {
                    if (age::firstPregnancyBefore35Only(years))
                        held.firstPregnancyIndex = 1;
                }
                restoreHidden(held);
            });
            site.outcome = defaultOutcome(site.answers, years);
            continue;
        }
        site.answers = pageAnswers(site.answers, site.answered, years);
        const auto entry = std::find_if(bundle.sites.begin(), bundle.sites.end(),
            [id](const exchange::SiteEntry &e) { return e.site == id; });
        const bool inFile = entry != bundle.sites.end() && entry->groupInFile;
        if (!inFile && !answersOnly) {
            site.outcome = defaultOutcome(site.answers, years);
            continue;
        }
        const rules::Method method = inFile ? entry->methodInFile : rules::Method::Page;
        // Answers alone are read as SDC reads them: a closed question's answer does not count.
        const SiteAnswers decided = inFile
            ? site.answers
            : pageAnswers(entry->openAnswers, namesOf(entry->answered), years);
        site.missing = missingAnswers(decided);
        const std::optional<rules::Evaluation> evaluation
            = site.missing.empty() ? decide(decided, method, years) : std::nullopt;
        if (!evaluation) {
            site.outcome = defaultOutcome(site.answers, years);
            result.undecided.push_back(id);
            continue;
        }
        site.outcome = decidedOutcome(*evaluation, method);
        if (!inFile)
            result.firstTime.push_back(id);
        else if (evaluation->group != *entry->groupInFile)
            result.changed.emplace_back(id, *entry->groupInFile);
    }
    return result;
}

} // namespace zal::assessment
