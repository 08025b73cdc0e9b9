// SPDX-License-Identifier: GPL-3.0-or-later
// One patient's assessment as data, with no widget: the header, each site's answers (any of
// which may be unanswered), and what each site's page shows (an evaluation and how it was
// decided, or the verdict shown before any). The window shows and edits one; a file is read into
// one; the records (the compte rendu, the FHIR bundle, the hand-back) and `--evaluate` are
// written from one.
#pragma once

#include "assessment/identity.h"
#include "questiontable/sites.h"
#include "rules/evaluation.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zal::assessment {

using questiontable::SiteAnswers;
using questiontable::SiteId;

// The patient header. The sex and the age may be unknown: no record is written until they are
// known.
struct Header {
    QDate date; // the consultation
    QString name;
    QString recordId; // the practice's identifier of the patient
    Identity identity; // the patient as the practice's software gave it, written back unchanged
    std::optional<bool> woman;
    std::optional<int> age;
};

// What a site's page shows: the verdict with its group and strategy lines, and, when an
// evaluation decided it, the answers that did and the way it was decided.
struct Outcome {
    std::string verdict;
    rules::RiskGroup group = rules::RiskGroup::ToBeDetermined;
    std::vector<std::string> strategy;
    std::vector<std::string> decidedBy; // empty while no evaluation decided the verdict
    rules::Method method = rules::Method::Page;

    bool evaluated() const { return !decidedBy.empty(); }
    bool operator==(const Outcome &) const = default;
};

struct SiteState {
    SiteAnswers answers;
    // The questions given an answer (by the physician, or in a file), by name. A site nobody
    // touched has none; the window answers every question of its pages.
    std::set<std::string> answered;
    std::optional<Outcome> outcome; // none: nothing shown yet
    // The questions whose answer is missing for the site to be decided (radio groups), by caption.
    std::vector<std::string> missing;
    // A file evaluated it (its answers may all have been left out, every box unticked).
    bool evaluatedInFile = false;

    bool touched() const { return evaluatedInFile || !answered.empty(); }
};

struct Assessment {
    Header header;
    std::array<SiteState, questiontable::kSiteCount> sites;

    Assessment();
    SiteState &site(SiteId id) { return sites[std::size_t(id)]; }
    const SiteState &site(SiteId id) const { return sites[std::size_t(id)]; }
    // The sites of the patient's sex, in tab order (none while the sex is unknown).
    std::vector<SiteId> patientSites() const;
};

// The outcome of an evaluation, and the one a page shows before any (for a patient of `age`).
Outcome decidedOutcome(const rules::Evaluation &evaluation, rules::Method method);
Outcome defaultOutcome(const SiteAnswers &answers, int age);

// What the record still lacks before it can be written from this assessment ("" when nothing):
// an unknown sex or age.
QString missingForRecord(const Assessment &assessment);

// What evaluating a file's answers did, site by site.
struct FileEvaluation {
    std::vector<SiteId> firstTime; // answered with no evaluation in the file: decided as "Valider"
    std::vector<std::pair<SiteId, rules::RiskGroup>> changed; // the group in the file, now other
    std::vector<SiteId> undecided; // an answer the rule needs is missing
    QStringList remarks; // what the file says and ZAL did not take (exchange::Bundle::remarks)
};

// The one decision of a site from the model, whoever asks: its answers decided with the rules the
// way `method` says, at `age`; undecided (and the default shown) while an answer the rule needs is
// missing, which `missing` then names. Sets the site's outcome; the evaluation, if any.
std::optional<rules::Evaluation> decideSite(SiteState &site, rules::Method method, int age);

// Whether deciding the site the way `method` says reads the patient's age: a page whose rule reads
// it (its answers hold the age), and every way of the questionnaire.
bool decisionReadsAge(const SiteState &site, rules::Method method);

// "Valider", a dialog of the questionnaire, the Wizard's verdict for a woman too young for the
// breast questions: the site decided from its answers at `age` the way `method` says, written as
// its outcome. Nothing changes while the rule would read an unknown age (decisionReadsAge) or an
// answer it needs is missing (`missing` then names it).
std::optional<rules::Evaluation> evaluateSite(
    SiteState &site, rules::Method method, std::optional<int> age);

// A verdict no evaluation decided is the site's default at the patient's age (defaultOutcome),
// on the page as in every record: whatever the session went through (a reset, an age typed
// through a younger one), it says what the age and the answers say.

// The profile refresh at `age`: an evaluated verdict stays unless the site table's refresh policy
// replaces it (questiontable::refreshedVerdictOf: the prostate always, the mouth up to 50, the
// breast under 25); any other becomes the default at `age`.
void refreshOutcome(SiteState &site, int age);

// A page's reset: the default at `age` ("A déterminer", or "Non concerné" where the age says the
// site does not concern the patient); "A déterminer" while the age is unknown.
void resetOutcome(SiteState &site, std::optional<int> age);

// After a change of the site's answers: a verdict no evaluation decided becomes the default for
// them at `age` (the prostate's strategy lines follow its life expectancy); true when the outcome
// changed. An evaluated verdict stays (isVerdictCurrent judges it); nothing changes while the age
// is unknown or nothing is shown yet.
bool answersChanged(SiteState &site, std::optional<int> age);

// The outcome every view shows for the site: its outcome, or, before the window showed any, the
// site's default at the header's age (none while the age is unknown).
std::optional<Outcome> shownOutcome(const SiteState &site, std::optional<int> age);

// Whether the site's outcome is still what the way it was decided gives from its answers at `age`
// (an outcome no evaluation decided always is): an answer changed since leaves it out of date.
bool isVerdictCurrent(const SiteState &site, int age);

// A site nobody answered, as its page first shows for a patient of `age`: its answers as built,
// the age conditions from the age, and the default verdict.
void showAsStarted(SiteState &site, int age);

// The answers of a site as its page shows them for a patient of `age` (the age boxes, the
// prostate's age pair, the hidden smoker box), with every question the file did not answer
// unticked or unanswered.
SiteAnswers pageAnswers(SiteAnswers answers, const std::set<std::string> &answered, int age);

} // namespace zal::assessment
