// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/toassessment.h"

#include "rules/agegates.h"

#include <algorithm>

namespace zal::exchange {

namespace {

namespace age = rules::age;

// An age answered in the file is returned as is, even outside the rules' range. An age derived
// from the birth date is dropped, becoming unknown, when it falls outside
// kYoungestPatient..kOldestPatient.
std::optional<int> ageOf(const Patient &patient, const QDate &date)
{
    if (patient.age)
        return patient.age;
    if (!patient.birthDate)
        return std::nullopt;
    const int years = ageAt(*patient.birthDate, date);
    if (years < age::kYoungestPatient || years > age::kOldestPatient)
        return std::nullopt;
    return years;
}

} // namespace

assessment::Assessment assessmentOf(const Bundle &bundle)
{
    assessment::Assessment assessment;
    assessment::Header &header = assessment.header;
    // The age below is counted at this same date, so header date and age agree.
    header.date = bundle.patient.date.value_or(QDate::currentDate());
    header.name = bundle.patient.name;
    header.recordId = bundle.patient.recordId;
    header.identity = identityOf(bundle.patient);
    header.woman = bundle.patient.woman;
    header.age = ageOf(bundle.patient, header.date);
    for (const SiteEntry &entry : bundle.sites) {
        assessment::SiteState &site = assessment.site(entry.site);
        site.answers = entry.answers;
        for (const QString &name : entry.given)
            site.answered.insert(name.toStdString());
        // Only a risk group read from the file marks the site as evaluated there; answers alone do
        // not.
        site.evaluatedInFile = entry.groupInFile.has_value();
    }
    return assessment;
}

assessment::FileEvaluation evaluateFile(assessment::Assessment &assessment, const Bundle &bundle)
{
    assessment::FileEvaluation result;
    // With the age unknown, the youngest patient age stands in.
    const int years = assessment.header.age.value_or(age::kYoungestPatient);
    result.remarks = bundle.remarks;
    for (const Site id : assessment.patientSites()) {
        assessment::SiteState &site = assessment.site(id);
        if (!site.touched()) {
            assessment::showAsStarted(site, years); // nobody answered it
            continue;
        }
        // Unanswered boxes and age conditions are resolved as the page shows them before any
        // decision.
        site.answers = assessment::pageAnswers(site.answers, site.answered, years);
        const auto entry = std::find_if(bundle.sites.begin(), bundle.sites.end(),
            [id](const SiteEntry &e) { return e.site == id; });
        const bool inFile = entry != bundle.sites.end() && entry->groupInFile;
        if (!inFile && bundle.zalsExport) {
            // The physician left it unevaluated.
            site.outcome = assessment::defaultOutcome(site.answers, years);
            continue;
        }
        // A site absent from the file is decided as the page's "Valider" would decide it.
        const rules::Method method = inFile ? entry->methodInFile : rules::Method::Page;
        const std::optional<rules::Evaluation> evaluation
            = assessment::decideSite(site, method, years);
        if (!evaluation)
            result.undecided.push_back(id);
        else if (!inFile)
            result.firstTime.push_back(id);
        else if (evaluation->group != *entry->groupInFile)
            result.changed.emplace_back(id, *entry->groupInFile);
    }
    return result;
}

} // namespace zal::exchange
