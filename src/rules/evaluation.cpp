// SPDX-License-Identifier: GPL-3.0-or-later
// The seven screening decisions. Each site keeps its verdicts and advice together in a table of
// strategies (level -> verdict and advice lines); the captions of its answers come from
// rules/captions.h, the words the pages and the questionnaires show. The decisions are tables
// too: either answers that raise the patient to a level, or rows of conditions.
#include "rules/evaluation.h"

#include "rules/agegates.h"
#include "rules/captions.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>

namespace zal::rules {
namespace {

using namespace captions;

// The scale every site places the patient on; a site may use only part of it.
enum class Level { NotConcerned, Average, Increased, High };

// One row of a site's strategy table. Some advice only applies from a given age on (the breast
// mammography lines): those lines go in `later`.
struct Strategy {
    Level level;
    const char *verdict;
    std::vector<std::string> advice;
    // Age from which `later` is appended to `advice`. For example, the breast average row has 50:
    // a patient of 52 gets the mammography lines and one of 48 does not. Every row with a
    // non-empty `later` sets an age above zero.
    int laterFromAge = 0;
    std::vector<std::string> later = {};
};

// Maps the internal scale one-to-one onto the public RiskGroup. The switch returns for every
// enumerator, so the abort after it is reached only by a value outside the four.
RiskGroup groupOf(Level level)
{
    switch (level) {
    case Level::NotConcerned:
        return RiskGroup::NotConcerned;
    case Level::Average:
        return RiskGroup::Average;
    case Level::Increased:
        return RiskGroup::Increased;
    case Level::High:
        return RiskGroup::High;
    }
    std::abort();
}

// Takes the first row of `table` whose level equals `level`, then copies its verdict and advice
// and moves `decidedBy` in. Only the breast decision passes `age`; the others keep the default 0,
// which is below every `laterFromAge`, so their `later` lines never join.
Evaluation outcome(
    std::span<const Strategy> table, Level level, std::vector<std::string> decidedBy, int age = 0)
{
    for (const Strategy &row : table) {
        if (row.level != level)
            continue;
        Evaluation result { row.verdict, groupOf(level), row.advice, std::move(decidedBy) };
        // For example, with the breast increased row (40) and age 40, 40 >= 40 holds, so the
        // mammography lines are added after "Examen médical" and the others. With age 39 the
        // advice stays at the four base lines.
        if (!row.later.empty() && age >= row.laterFromAge)
            result.advice.insert(result.advice.end(), row.later.begin(), row.later.end());
        return result;
    }
    // Each site's decision only reaches the levels of its own table.
    std::abort();
}

// An answer that, when present, raises the patient to `level`; `caption` is how decidedBy
// names it. A site lists its factors in page order.
struct Factor {
    // Whether the answer holds. An absent factor is ignored both by highest() and by captionsAt().
    bool present;
    std::string caption;
    Level level;
};

// The highest level a present factor reaches; NotConcerned when no factor is present.
Level highest(std::span<const Factor> factors)
{
    // Starting at NotConcerned makes an empty span, or one with no present factor, yield
    // NotConcerned. std::max compares the scoped enum in declaration order: NotConcerned < Average
    // < Increased < High.
    Level result = Level::NotConcerned;
    for (const Factor &factor : factors) {
        if (factor.present)
            result = std::max(result, factor.level);
    }
    return result;
}

// Names only the present factors sitting exactly at `level`, in the order given, so the lower
// factors that did not decide the group stay out of decidedBy. For example, with the cervix
// partners (Increased) and immunosuppression (High) both ticked, only the immunosuppression
// caption is kept.
std::vector<std::string> captionsAt(std::span<const Factor> factors, Level level)
{
    std::vector<std::string> captions;
    for (const Factor &factor : factors) {
        if (factor.present && factor.level == level)
            captions.push_back(factor.caption);
    }
    return captions;
}

// An item of a radio group whose answer raises the patient to `level`.
struct RadioItem {
    const char *caption;
    Level level;
};

// A column of a decision table: the answer must hold, must not hold, or does not matter.
enum class Cond { Yes, No, Any };

// Any accepts both values; Yes accepts only true and No only false.
constexpr bool matches(Cond cond, bool value)
{
    return cond == Cond::Any || (cond == Cond::Yes) == value;
}

// For example, 38 gives "Age : 38 ans". It names the age itself when no age box decided.
std::string ageCaption(int age)
{
    return "Age : " + std::to_string(age) + " ans";
}

// For example, "Activité sexuelle : non". It names a box that decided by being unticked.
std::string unticked(std::string_view caption)
{
    return std::string(caption) + " : non";
}

// For example, "Tabac : Fumeur".
std::string radioAnswer(std::string_view group, std::string_view item)
{
    return std::string(group) + " : " + std::string(item);
}

// An index outside the items, such as -1 when nothing is chosen or a question that does not count,
// gives an absent factor. An item at NotConcerned is absent too, so it neither raises the level
// nor appears in decidedBy.
Factor radioFactor(std::string_view group, std::span<const RadioItem> items, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return { false, {}, Level::NotConcerned };
    const RadioItem &item = items[static_cast<std::size_t>(index)];
    return { item.level != Level::NotConcerned, radioAnswer(group, item.caption), item.level };
}

constexpr const char *kNoFactor = "Aucun facteur de risque";
// Used when an answer was weighed but raised nothing, as the melanoma family history alone.
constexpr const char *kNoOtherFactor = "Aucun autre facteur de risque";

// ---- Prostate -------------------------------------------------------------------------

const Strategy kProstateStrategies[] = {
    { Level::NotConcerned, kNotConcerned, { kNoScreening } },
    { Level::Average, "Groupe à risque moyen",
        { "Toucher Rectal", "Périodicité : annuel", "Limite Sup fixée à 70 ans",
            "Si TR suspect :", " - Dosage PSA", " - Echo transrectale", " - Avis Uro" } },
};

// ---- Skin carcinoma ------------------------------------------------------------------

// The page shows pcb7 and pcb8 under pcb3, in the personal history, before the exposures.
constexpr std::array<std::size_t, 8> kSkinPageOrder = { 0, 1, 2, 6, 7, 3, 4, 5 };

// There is no High row: every skin factor is at Increased, so epithelioma() reaches only
// NotConcerned, Average or Increased.
const Strategy kSkinStrategies[] = {
    { Level::NotConcerned, kNotConcerned, { kNoScreening } },
    { Level::Average, "Groupe à rique moyen",
        { "Inspection de la peau", "Périodicité : tous les 10 ans", "Limite fixée à 70 ans" } },
    { Level::Increased, "Groupe à risque majoré",
        { "Inspection de la peau", "Périodicité : annuelle", "Limite fixée à 70 ans",
            "Si dépistage positif : ", " - si suspicion de lésion évolutive : avis dermato",
            " - si lésion précancéreuse : traitement local" } },
};

// ---- Melanoma ------------------------------------------------------------------------

// Indexes into kMelanomaFindings (mela1 .. mela6).
constexpr std::size_t kMelaFamily = 3;
// The three examination findings (mela1, mela2, mela3), any of which makes `finding` true.
constexpr std::array<std::size_t, 3> kMelaFindings = { 0, 1, 2 };
// The two lesions to remove (mela5, mela6), any of which makes `lesion` true.
constexpr std::array<std::size_t, 2> kMelaLesions = { 4, 5 };

// The rows are tried in order and the first one matching all three conditions wins.
struct MelanomaRow {
    Cond lesion; // mela5 or mela6: a lesion to remove
    Cond finding; // any of mela1, mela2, mela3
    Cond family; // mela4, which only counts together with a finding
    Level level;
};
// The four rows cover all eight combinations of lesion, finding and family. A lesion decides
// alone, and without a finding the family box cannot raise the group, so find_if in melanome()
// always finds a row.
constexpr std::array<MelanomaRow, 4> kMelanomaRows = { {
    { Cond::Yes, Cond::Any, Cond::Any, Level::High },
    { Cond::No, Cond::Yes, Cond::Yes, Level::Increased },
    { Cond::No, Cond::Yes, Cond::No, Level::Average },
    { Cond::No, Cond::No, Cond::Any, Level::NotConcerned },
} };

// All four levels have a row, as kMelanomaRows can reach each of them.
const Strategy kMelanomaStrategies[] = {
    { Level::NotConcerned, kNotConcerned,
        { "Pas de dépistage systématique", "Dépistage opportuniste",
            "Information sur les dangers du soleil" } },
    { Level::Average, "Groupe à risque moyen",
        { "A partir de 30 ans : examen médical",
            "Inspection de la peau, information sur les dangers du soleil", "Autosurveillance",
            "Périodicité : annuelle" } },
    { Level::Increased, "Groupe à risque majoré",
        { "A partir de 30 ans : examen médical en collaboration avec dermato",
            "Inspection de la peau, information sur les dangers du soleil", "Autosurveillance" } },
    { Level::High, "Groupe à risque important",
        { "Exerèse de la lésion", "(grand naevus congénital ou mélanose de Dubreuilh)" } },
};

// ---- Mouth and oropharynx ------------------------------------------------------------

struct MouthRow {
    // True when any of the three is ticked; each of them alone puts the patient at High.
    Cond otherFactor; // orl_q3, orl_q4 or orl_q5
    Cond smoker; // orl_q1
    Cond excessive; // orl_q2 = "Consommation excessive"
    Level level;
};
// The five rows cover all eight combinations. Smoking together with excessive drinking is High,
// either alone is Increased, and neither is Average. No row gives NotConcerned: that level comes
// only from the age gate in korl().
constexpr std::array<MouthRow, 5> kMouthRows = { {
    { Cond::Yes, Cond::Any, Cond::Any, Level::High },
    { Cond::No, Cond::Yes, Cond::Yes, Level::High },
    { Cond::No, Cond::Yes, Cond::No, Level::Increased },
    { Cond::No, Cond::No, Cond::Yes, Level::Increased },
    { Cond::No, Cond::No, Cond::No, Level::Average },
} };

// The four rows differ only in the verdict and in the period of the examination: 10 years, then
// annual, then 6 months.
const Strategy kMouthStrategies[] = {
    { Level::NotConcerned, kNotConcerned,
        { kNoScreening, "Prévention sur les risques alcool et tabac" } },
    { Level::Average, "Groupe à risque moyen",
        { "Examen médical", "Inspection, palpation de la bouche",
            "Palpation des ganglions cervicaux", "Périodicité : 10 ans" } },
    { Level::Increased, "Groupe à risque majoré",
        { "Examen médical", "Inspection, palpation de la bouche",
            "Palpation des ganglions cervicaux", "Périodicité : annuelle" } },
    { Level::High, "Groupe à risque important",
        { "Examen médical", "Inspection, palpation de la bouche",
            "Palpation des ganglions cervicaux", "Périodicité : 6 mois" } },
};

// ---- Colorectal ----------------------------------------------------------------------

struct ColoHistory {
    // `caption` is the bare history text. colorectal() prefixes it with its group, since the
    // personal and family polyp captions are the same text.
    const char *caption;
    Level level;
};
// colo_q1 .. colo_q9, which is also the page order: personal history, then direct relatives.
constexpr std::array<ColoHistory, 9> kColoHistory = { {
    { kColorectalHistory[0], Level::Increased },
    { kColorectalHistory[1], Level::Increased },
    { kColorectalHistory[2], Level::High },
    { kColorectalHistory[3], Level::High },
    { kColorectalHistory[4], Level::High },
    { kColorectalHistory[5], Level::Increased },
    { kColorectalHistory[6], Level::Increased },
    { kColorectalHistory[7], Level::High },
    { kColorectalHistory[8], Level::High },
} };

// colo_q1 .. colo_q5 are the patient's own history, the others the direct relatives'.
constexpr std::size_t kColorectalPersonalCount = 5;

// Shared by all four colorectal rows, so the fibre advice is given whatever the group.
constexpr const char *kColoFibres = "Conseil d'augmenter les fibres dans la ration alimentaire";
const Strategy kColorectalStrategies[] = {
    { Level::NotConcerned, kNotConcerned, { kNoScreening, kColoFibres } },
    { Level::Average, "Groupe à risque moyen",
        { kColoFibres, "à partir de 45 ans : toucher rectal", "Périodicité : annuelle", "Hémocult",
            "Périodicité : annuelle" } },
    { Level::Increased, "Groupe à risque majoré",
        { kColoFibres, "à partir de 40 ans : toucher rectal", "Périodicité : annuelle",
            "Coloscopie", "Périodicité : 5 ans" } },
    { Level::High, "Groupe à risque important",
        { kColoFibres, "dès l'âge de survenue des facteurs de risque : Coloscopie",
            "Périodicité : fonction du résultat colo" } },
};

// ---- Cervix --------------------------------------------------------------------------

constexpr std::array<RadioItem, 2> kUtStartItems = { {
    { kCervixStartItems[0], Level::NotConcerned },
    { kCervixStartItems[1], Level::Increased },
} };

// Average is reached when sexual activity is ticked and no factor is present. Increased and High
// follow the factor levels in uterus().
const Strategy kCervixStrategies[] = {
    { Level::NotConcerned, kNotConcerned, { kNoScreening } },
    { Level::Average, "Groupe à risque moyen",
        { "à partir du début de l'activité sexuelle", "Examen clinique", "Périodicité : annuelle",
            "Frottis cervical", "Périodicité : 1 an après 1er frottis puis tous les 3 ans" } },
    { Level::Increased, "Groupe à risque majoré",
        { "Examen clinique", "Périodicité : annuelle", "Frottis cervical",
            "Périodicité : annuelle tant que les risques persistent" } },
    { Level::High, "Groupe à risque important",
        { "Examen clinique", "Périodicité : 6 mois", "Frottis cervical",
            "Périodicité : annuelle" } },
};

// ---- Breast --------------------------------------------------------------------------

constexpr std::array<RadioItem, 2> kSeinFirstPregnancyItems = { {
    { kBreastFirstPregnancyItems[0], Level::Increased },
    { kBreastFirstPregnancyItems[1], Level::Average },
} };
// "Non" sits at NotConcerned, so radioFactor() treats it as absent and it is never named.
constexpr std::array<RadioItem, 3> kSeinFamilyItems = { {
    { kBreastFamilyItems[0], Level::NotConcerned },
    { kBreastFamilyItems[1], Level::Increased },
    { kBreastFamilyItems[2], Level::High },
} };
// "Autre pathologie" weighs no more than "Non".
constexpr std::array<RadioItem, 5> kSeinSurgeryItems = { {
    { kBreastSurgeryItems[0], Level::NotConcerned },
    { kBreastSurgeryItems[1], Level::High },
    { kBreastSurgeryItems[2], Level::High },
    { kBreastSurgeryItems[3], Level::High },
    { kBreastSurgeryItems[4], Level::NotConcerned },
} };

// Only the average and increased rows carry `later` lines, from 50 and from 40. ksein() is the one
// caller passing the age they need.
const Strategy kBreastStrategies[] = {
    { Level::NotConcerned, kNotConcerned, { kNoScreening } },
    { Level::Average, "Groupe à rique moyen",
        { "à partir de  35 ans : auto-examen", "Examen médical", "Périodicité : annuelle", "" }, 50,
        { "à partir de 50 ans (ou ménopause): Mammographie", "Périodicité : 2 ans" } },
    { Level::Increased, "Groupe à rique majoré",
        { "Auto-examen", "Examen médical", "Périodicité : annuelle", "" }, 40,
        { "à partir de 40 ans : Mammographie",
            "Périodicité : annuelle jusqu'à 50 ans puis 18 mois ou 2 ans après 50 ans" } },
    { Level::High, "Groupe à rique important",
        { "dès l'âge de survenue des facteurs de risque :", "Auto-examen", "Examen médical",
            "Mammographie", "Co-surveillance avec spécialiste" } },
};

} // namespace

// The age box is checked before life expectancy, so a ticked "Age <= 50 ans" decides alone.
// Average is reached only when it is unticked and life expectancy is ticked, and then both
// captions are named.
Evaluation prostate(const ProstateAnswers &answers)
{
    if (answers.ageAtMost50)
        return outcome(kProstateStrategies, Level::NotConcerned, { kProstateAgeAtMost50 });
    if (!answers.lifeExpectancyOver10)
        return outcome(
            kProstateStrategies, Level::NotConcerned, { unticked(kProstateLifeExpectancy) });
    return outcome(
        kProstateStrategies, Level::Average, { kProstateAgeOver50, kProstateLifeExpectancy });
}

// The age box counts only under the AgeAndBox gate. Otherwise the age number alone decides: 39 is
// too young, while 40 goes on, since skinTooYoung() is strictly below 40.
Evaluation epithelioma(const SkinAnswers &answers)
{
    const bool boxCounts = answers.gate == SkinAgeGate::AgeAndBox && answers.over40Box;
    if (age::skinTooYoung(answers.age) && !boxCounts)
        return outcome(kSkinStrategies, Level::NotConcerned, { ageCaption(answers.age) });

    std::vector<Factor> factors;
    // The factors follow kSkinPageOrder, so decidedBy lists ticked answers in the order the page
    // shows them, with pcb7 and pcb8 before pcb4.
    for (const std::size_t index : kSkinPageOrder)
        factors.push_back({ answers.factors[index], kSkinFactors[index], Level::Increased });
    if (const Level level = highest(factors); level != Level::NotConcerned)
        return outcome(kSkinStrategies, level, captionsAt(factors, level));

    // Nothing was ticked. The caption names whichever let the patient in, the box or the age
    // number.
    return outcome(kSkinStrategies, Level::Average,
        { boxCounts ? std::string(kSkinOver40) : ageCaption(answers.age), kNoFactor });
}

Evaluation melanome(const MelanomaAnswers &answers)
{
    const auto &ticked = answers.findings;
    // Generic over the two index arrays, which have different sizes. It returns true when any
    // listed finding is ticked.
    const auto anyOf = [&](auto indexes) {
        return std::any_of(
            indexes.begin(), indexes.end(), [&](std::size_t i) { return ticked[i]; });
    };
    const bool lesion = anyOf(kMelaLesions);
    const bool finding = anyOf(kMelaFindings);
    const bool family = ticked[kMelaFamily];

    // kMelanomaRows covers every combination, so `row` always points at a table entry.
    const auto row
        = std::find_if(kMelanomaRows.begin(), kMelanomaRows.end(), [&](const MelanomaRow &r) {
              return matches(r.lesion, lesion) && matches(r.finding, finding)
                  && matches(r.family, family);
          });

    // The family box sits last on the page, after the skin examination.
    std::vector<std::string> decidedBy;
    const auto addTicked = [&](auto indexes) {
        for (const std::size_t i : indexes) {
            if (ticked[i])
                decidedBy.emplace_back(kMelanomaFindings[i]);
        }
    };
    switch (row->level) {
    case Level::High:
        addTicked(kMelaLesions);
        break;
    case Level::Increased:
        addTicked(kMelaFindings);
        // The only Increased row requires the family box, so its caption is added without checking
        // it.
        decidedBy.emplace_back(kMelanomaFindings[kMelaFamily]);
        break;
    case Level::Average:
        addTicked(kMelaFindings);
        // The Average row requires the family box unticked, so it is named as "non".
        decidedBy.push_back(unticked(kMelanomaFindings[kMelaFamily]));
        break;
    case Level::NotConcerned:
        // The family history alone does not raise the group, but it was weighed.
        if (family) {
            decidedBy.emplace_back(kMelanomaFindings[kMelaFamily]);
            decidedBy.emplace_back(kNoOtherFactor);
        } else {
            decidedBy.emplace_back(kNoFactor);
        }
        break;
    }
    return outcome(kMelanomaStrategies, row->level, std::move(decidedBy));
}

// It returns no evaluation until both the tobacco and the alcohol groups have an answer. This
// check comes before the age gate, so it holds even for a patient too young to be concerned.
std::optional<Evaluation> korl(const MouthAnswers &answers)
{
    if (answers.tobaccoIndex < 0 || answers.alcoholIndex < 0)
        return std::nullopt;

    const bool boxCounts = answers.gate == MouthAgeGate::AgeAndBox && answers.over50Box;
    if (age::mouthTooYoung(answers.age) && !boxCounts)
        return outcome(kMouthStrategies, Level::NotConcerned, { ageCaption(answers.age) });

    // Index 1 is the second alcohol item, "Consommation excessive"; index 0 or any other value
    // counts as normal.
    const bool excessive = answers.alcoholIndex == 1;
    const std::array<Factor, 3> others = { {
        { answers.treatedCancer, kMouthTreatedCancer, Level::High },
        { answers.leukoplakia, kMouthLeukoplakia, Level::High },
        { answers.lichen, kMouthLichen, Level::High },
    } };
    const bool otherFactor = highest(others) != Level::NotConcerned;

    const auto row = std::find_if(kMouthRows.begin(), kMouthRows.end(), [&](const MouthRow &r) {
        return matches(r.otherFactor, otherFactor) && matches(r.smoker, answers.smoker)
            && matches(r.excessive, excessive);
    });

    // Both captions are built from the second items of the groups. The Increased and High cases
    // name whichever of them holds.
    const std::string smokerAnswer = radioAnswer(kMouthTobacco, kMouthTobaccoItems[1]);
    const std::string excessiveAnswer = radioAnswer(kMouthAlcohol, kMouthAlcoholItems[1]);
    std::vector<std::string> decidedBy;
    switch (row->level) {
    case Level::High:
        // High arises from either the smoking and drinking pair or another factor, and both may
        // hold. The pair is named first, then each ticked other factor.
        if (answers.smoker && excessive)
            decidedBy = { smokerAnswer, excessiveAnswer };
        for (std::string &caption : captionsAt(others, Level::High))
            decidedBy.push_back(std::move(caption));
        break;
    case Level::Increased:
        // The Increased rows require no other factor and exactly one of smoker and excessive, so
        // the one that holds is named.
        decidedBy = { answers.smoker ? smokerAnswer : excessiveAnswer };
        break;
    case Level::Average:
        decidedBy = { boxCounts ? std::string(kMouthOver50) : ageCaption(answers.age),
            radioAnswer(kMouthTobacco, kMouthTobaccoItems[0]),
            radioAnswer(kMouthAlcohol, kMouthAlcoholItems[0]), kNoFactor };
        break;
    case Level::NotConcerned:
        break;
    }
    return outcome(kMouthStrategies, row->level, std::move(decidedBy));
}

// The history is weighed before the age. A patient of any age with a ticked history reaches its
// level: for example, Crohn's disease (colo_q3) gives High at 30.
Evaluation colorectal(const ColorectalAnswers &answers)
{
    std::vector<Factor> factors;
    // Each history is named with its group: the personal and the family polyp read alike.
    for (std::size_t i = 0; i < kColoHistory.size(); ++i) {
        // Indexes 0 to 4 are personal and 5 to 8 familial. For example, index 5 reads "Antécédent
        // familiaux directs : Polype recto-colique".
        const char *group
            = i < kColorectalPersonalCount ? kColorectalPersonalHistory : kColorectalFamilyHistory;
        factors.push_back({ answers.history[i], radioAnswer(group, kColoHistory[i].caption),
            kColoHistory[i].level });
    }
    if (const Level level = highest(factors); level != Level::NotConcerned)
        return outcome(kColorectalStrategies, level, captionsAt(factors, level));

    // The box counts only when `consultAgeBox` is set; otherwise only the age number can place the
    // patient in the average group.
    const bool boxCounts = answers.consultAgeBox && answers.over45Box;
    // The age gate holds from 45 on, while the box caption reads "Age > 45 ans". So a patient of
    // exactly 45 is average by age even with the box unticked.
    if (age::colorectalAverageByAge(answers.age) || boxCounts) {
        return outcome(kColorectalStrategies, Level::Average,
            { boxCounts ? std::string(kColorectalOver45) : ageCaption(answers.age), kNoFactor });
    }
    return outcome(
        kColorectalStrategies, Level::NotConcerned, { ageCaption(answers.age), kNoFactor });
}

Evaluation uterus(const CervixAnswers &answers)
{
    // Follow-up answers left behind in greyed-out questions never count without this one.
    if (!answers.sexualActivity)
        return outcome(kCervixStrategies, Level::NotConcerned, { unticked(kCervixSexualActivity) });

    // "après 17 ans" sits at NotConcerned, so only "avant 17 ans" raises the level, to Increased;
    // no start answer (index -1) adds nothing.
    const std::array<Factor, 5> factors = { {
        radioFactor(kCervixStart, kUtStartItems, answers.startIndex),
        { answers.severalPartners, kCervixPartners, Level::Increased },
        { answers.stdHistory, kCervixStd, Level::Increased },
        { answers.dysplasia, kCervixDysplasia, Level::Increased },
        { answers.immunosuppressed, kCervixImmunosuppressed, Level::High },
    } };
    if (const Level level = highest(factors); level != Level::NotConcerned)
        return outcome(kCervixStrategies, level, captionsAt(factors, level));
    // Sexual activity is ticked and nothing else raised the level: the average group, naming the
    // activity itself.
    return outcome(kCervixStrategies, Level::Average, { kCervixSexualActivity, kNoFactor });
}

Evaluation ksein(const BreastAnswers &answers)
{
    // The first-pregnancy answer survives while its question is greyed out, but only counts
    // while the question is enabled.
    const int firstPregnancy = answers.firstPregnancyEnabled ? answers.firstPregnancyIndex : -1;

    // The questionnaire has no age box: there the age itself decides, and is named.
    const bool ageOnly = answers.gate == BreastAgeGate::AgeOnly;
    // Under AgeOnly the age stands in for the box, strictly past 35: 36 counts and 35 does not.
    const bool over35 = ageOnly ? age::breastBoxTicked(answers.age) : answers.over35;
    const std::string ageAnswer = ageOnly ? ageCaption(answers.age) : std::string(kBreastOver35);
    // Past 35 is at Average; no pregnancy and a first pregnancy after 35 are at Increased; the
    // family and surgery answers go up to High. A first pregnancy before 35 alone puts the patient
    // at Average even when under the age line.
    const std::array<Factor, 5> factors = { {
        { over35, ageAnswer, Level::Average },
        { !answers.pregnancy, unticked(kBreastPregnancy), Level::Increased },
        radioFactor(kBreastFirstPregnancy, kSeinFirstPregnancyItems, firstPregnancy),
        radioFactor(kBreastFamily, kSeinFamilyItems, answers.familyIndex),
        radioFactor(kBreastSurgery, kSeinSurgeryItems, answers.surgeryIndex),
    } };
    if (const Level level = highest(factors); level != Level::NotConcerned)
        return outcome(kBreastStrategies, level, captionsAt(factors, level), answers.age);
    // No factor is present: the patient is not concerned, and the caption names the age number or
    // the unticked box.
    return outcome(kBreastStrategies, Level::NotConcerned,
        { ageOnly ? ageAnswer : unticked(kBreastOver35), kNoFactor }, answers.age);
}

// It builds the result directly, not from kBreastStrategies, with the feminine verdict and only
// the age as its reason.
Evaluation youngBreast(int age)
{
    return { kNotConcernedFeminine, RiskGroup::NotConcerned, { kNoScreening },
        { ageCaption(age) } };
}

const char *defaultVerdict(RiskGroup group)
{
    // Every group other than NotConcerned gets kToBeDetermined.
    return group == RiskGroup::NotConcerned ? kNotConcerned : kToBeDetermined;
}

bool verdictOffersValidation(std::string_view verdict)
{
    // The comparison is on text, so only a verdict equal to kNotConcerned withholds validation.
    return verdict != kNotConcerned;
}

} // namespace zal::rules
