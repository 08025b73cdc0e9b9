// SPDX-License-Identifier: GPL-3.0-or-later
// One patient's assessment as data, with no widget: the header, each site's answers (any of
// which may be unanswered), and what each site's page shows (an evaluation and how it was
// decided, or the verdict shown before any). The window shows and edits one; a file is read into
// one; the records (the compte rendu, the FHIR bundle, the hand-back) and `--evaluate` are
// written from one.
#pragma once

#include "exchange/exchange.h"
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

// ---- From a file -------------------------------------------------------------------------

// A bundle's header and answers: the age from its answer, else from the Patient's birth date at
// the consultation date, else unknown; the sex from its answer or the Patient's gender, else
// unknown. Answers the file did not give stay unanswered.
Assessment fromBundle(const exchange::Bundle &bundle);

// What the record still lacks before it can be written from this assessment ("" when nothing):
// an unknown sex or age.
QString missingForRecord(const Assessment &assessment);

// What evaluating a file's answers did, site by site.
struct FileEvaluation {
    std::vector<SiteId> firstTime; // answered with no evaluation in the file: decided as "Valider"
    std::vector<std::pair<SiteId, rules::RiskGroup>> changed; // the group in the file, now other
    std::vector<SiteId> undecided; // an answer the rule needs is missing
};

// Evaluates every site of the patient's sex that the file answered, with this version's rules:
// each one the file had evaluated the way it was evaluated; in a file of answers alone (no
// evaluation at all, as a record system sends), each one as "Valider" on its page would. The
// other sites show what their page shows before any evaluation. The answers are
// read as the page shows them at the patient's age: age conditions from the age, a check box not
// answered unticked; a radio group the rule needs and the file left unanswered leaves the site
// undecided. Needs a known age and sex.
FileEvaluation evaluateFile(Assessment &assessment, const exchange::Bundle &bundle);

// The answers of a site as its page shows them for a patient of `age` (the age boxes, the
// prostate's age pair, the hidden smoker box), with every question the file did not answer
// unticked or unanswered.
SiteAnswers pageAnswers(SiteAnswers answers, const std::set<std::string> &answered, int age);

} // namespace zal::assessment
