// SPDX-License-Identifier: GPL-3.0-or-later
#include "questiontable/layout.h"

#include "questiontable/sitetables.h"
#include "rules/agegates.h"
#include "rules/captions.h"

#include <array>
#include <type_traits>

namespace zal::questiontable::layout {

namespace {

namespace age = rules::age;
namespace captions = rules::captions;
using Kind = Gate::Kind;

// The group boxes of the pages, with the questions each holds.
constexpr const char *kProstatePatient[] = { "pros_a1", "pros_a2", "pros_a3" };
// The questions follow the order of the skin table, with pcb7 and pcb8 after pcb3 rather than in
// numbering order, so a frame lists them as the page asks them.
constexpr const char *kSkinPersonal[] = { "pcb1", "pcb2", "pcb3", "pcb7", "pcb8" };
constexpr const char *kSkinOccupational[] = { "pcb4", "pcb5", "pcb6" };
// mela4 is left out here and framed alone as the family history, which matches the melanoma table,
// where it is asked last.
constexpr const char *kMelanomaExam[] = { "mela1", "mela2", "mela3", "mela5", "mela6" };
constexpr const char *kMelanomaFamily[] = { "mela4" };
// Only orl_q4 and orl_q5 are framed; tabac, orl_q2 and orl_q3 are gated one by one in kGates
// instead.
constexpr const char *kMouthExam[] = { "orl_q4", "orl_q5" };
constexpr const char *kColorectalPersonal[]
    = { "colo_q1", "colo_q2", "colo_q3", "colo_q4", "colo_q5" };
constexpr const char *kColorectalFamily[] = { "colo_q6", "colo_q7", "colo_q8", "colo_q9" };

// clang-format off
const Frame kFrames[] = {
    {SiteId::Prostate,   "GroupBox4",  "Patient",                             kProstatePatient},
    {SiteId::Skin,       "GroupBox26", captions::kSkinPersonalHistory,        kSkinPersonal},
    {SiteId::Skin,       "GroupBox27", captions::kSkinOccupationalExposure,   kSkinOccupational},
    {SiteId::Melanoma,   "GroupBox8",  captions::kMelanomaSkinExam,           kMelanomaExam},
    {SiteId::Melanoma,   "GroupBox28", captions::kMelanomaFamilyHistory,      kMelanomaFamily},
    {SiteId::Mouth,      "GroupBox13", captions::kMouthExam,                  kMouthExam},
    {SiteId::Colorectal, "GroupBox9",  captions::kColorectalPersonalHistory,  kColorectalPersonal},
    {SiteId::Colorectal, "GroupBox29", captions::kColorectalFamilyHistory,    kColorectalFamily},
};

// One row per gated name, whether a question or a frame, so gateOf and followUpsOf both search
// this single list.
struct GateRow {
    const char *name;
    Gate gate;
};
// What the pages grey out until the age, the sex or another answer opens it.
constexpr GateRow kGates[] = {
    {"pros_a3",    {Kind::AgeOver, age::kProstate}},          // with "Age > 50 ans"
    {"GroupBox26", {Kind::AgeOver, age::kSkin}},              // with the "Age > 40 ans" box
    {"GroupBox27", {Kind::AgeOver, age::kSkin}},
    {"tabac",      {Kind::AgeOver, age::kMouth}},             // with the "Age > 50 ans" box
    {"orl_q2",     {Kind::AgeOver, age::kMouth}},
    {"orl_q3",     {Kind::AgeOver, age::kMouth}},
    {"GroupBox13", {Kind::AgeOver, age::kMouth}},
    {"colo_q2",    {Kind::Woman}},
    {"ut_q2",      {Kind::Ticked, 0, "ut_q1"}},               // "Activité sexuelle"
    {"ut_q3",      {Kind::Ticked, 0, "ut_q1"}},
    {"ut_q4",      {Kind::Ticked, 0, "ut_q1"}},
    {"sein_q1",    {Kind::AgeOver, age::kBreastQuestions}},
    {"sein_q2",    {Kind::Ticked, 0, "sein_q1"}},             // "Grossesse(s) menée(s) à terme"
    {"sein_q3",    {Kind::AgeOver, age::kBreastQuestions}},
    {"sein_q4",    {Kind::AgeOver, age::kBreastQuestions}},
};

// pros_a1 is the only box with over false, so it is ticked at or below the prostate age while
// pros_a2 is ticked past it; exactly one of the pair is ticked at any age.
constexpr AgeBox kAgeBoxes[] = {
    {"pros_a1", age::kProstate,   false},
    {"pros_a2", age::kProstate,   true},
    {"pcb0",    age::kSkin,       true},
    {"orl_q0",  age::kMouth,      true},
    {"colo_q0", age::kColorectal, true},
    {"sein_q0", age::kBreastBox,  true},
};
// clang-format on

} // namespace

std::span<const Frame> frames()
{
    return kFrames;
}

// Only frames of the given site are searched, so a name resolves to that site's frame: (Skin,
// "pcb7") gives GroupBox26, while (Mouth, "tabac") gives nullptr because tabac sits in no frame.
const Frame *frameOf(SiteId site, std::string_view name)
{
    for (const Frame &frame : kFrames) {
        if (frame.site != site)
            continue;
        for (const char *question : frame.questions) {
            if (name == question)
                return &frame;
        }
    }
    return nullptr;
}

const Frame *frameNamed(SiteId site, std::string_view name)
{
    for (const Frame &frame : kFrames) {
        if (frame.site == site && name == frame.name)
            return &frame;
    }
    return nullptr;
}

Gate siteGate(SiteId site)
{
    // A site for both sexes falls through to the default gate, Kind::Always.
    switch (siteInfo(site).sex) {
    case SiteSex::Man:
        return { Kind::Man };
    case SiteSex::Woman:
        return { Kind::Woman };
    case SiteSex::Both:
        break;
    }
    return {};
}

Gate gateOf(std::string_view name)
{
    // A name with no row, which includes every frame and question not listed in kGates, gets the
    // default Always gate.
    for (const GateRow &row : kGates) {
        if (name == row.name)
            return row.gate;
    }
    return {};
}

std::vector<const char *> followUpsOf(std::string_view box)
{
    std::vector<const char *> opened;
    for (const GateRow &row : kGates) {
        // The kind is tested first, so the comparison never reads the null box of a row that is
        // not Ticked. followUpsOf("ut_q1") yields ut_q2, ut_q3 and ut_q4; an unknown box yields an
        // empty vector.
        if (row.gate.kind == Kind::Ticked && box == row.gate.box)
            opened.push_back(row.name);
    }
    return opened;
}

bool opens(const Gate &gate, std::optional<bool> woman, std::optional<int> age,
    const std::function<bool(std::string_view)> &ticked)
{
    // Each unknown input opens its gate: no sex opens Man and Woman, no age opens AgeOver, and an
    // empty callback opens Ticked.
    switch (gate.kind) {
    case Kind::Always:
        return true;
    case Kind::Man:
        return !woman || !*woman;
    case Kind::Woman:
        return !woman || *woman;
    case Kind::AgeOver:
        // The age must be strictly past the threshold: with gate.age 40, age 40 keeps the gate
        // closed and 41 opens it.
        return !age || *age > gate.age;
    case Kind::Ticked:
        return !ticked || ticked(gate.box);
    }
    return true;
}

std::span<const AgeBox> ageBoxes()
{
    return kAgeBoxes;
}

std::optional<AgeBox> ageBoxNamed(std::string_view name)
{
    for (const AgeBox &box : kAgeBoxes) {
        if (name == box.name)
            return box;
    }
    return std::nullopt;
}

void followAge(SiteAnswers &answers, int years)
{
    withTable(answers, [&](auto &held, auto table) {
        // The requires expression limits this write to answer types that declare an age member;
        // the other types compile without it.
        if constexpr (requires { held.age; })
            held.age = years;
        for (const auto &question : table) {
            const std::optional<AgeBox> box = ageBoxNamed(question.name);
            if (!box)
                continue;
            // A check box or age box takes the tick directly, so an untick clears the field. A
            // radio button writes only when its box is ticked, setting the shared field to its own
            // value. Past the prostate age, pros_a1 is skipped and pros_a2 writes false into
            // ageAtMost50; at or below that age, pros_a1 writes true.
            if (question.kind != QuestionKind::RadioButton)
                *question.field.flag(held) = box->tickedAt(years);
            else if (box->tickedAt(years))
                *question.field.flag(held) = question.buttonValue;
        }
    });
}

void restoreHidden(SiteAnswers &answers)
{
    // Only the mouth and breast alternatives carry hidden values, and each is recomputed from the
    // answer it follows; other sites pass through unchanged.
    if (auto *mouth = std::get_if<rules::MouthAnswers>(&answers))
        mouth->smoker = rules::smokerFromTobacco(mouth->tobaccoIndex);
    if (auto *breast = std::get_if<rules::BreastAnswers>(&answers))
        breast->firstPregnancyEnabled = breast->pregnancy;
}

} // namespace zal::questiontable::layout
