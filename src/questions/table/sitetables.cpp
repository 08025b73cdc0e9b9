// SPDX-License-Identifier: GPL-3.0-or-later
#include "questiontable/sitetables.h"

#include "rules/captions.h"

#include <array>

namespace zal::questiontable {

namespace {
namespace captions = rules::captions;
using enum QuestionKind;
using rules::BreastAnswers;
using rules::CervixAnswers;
using rules::ColorectalAnswers;
using rules::MelanomaAnswers;
using rules::MouthAnswers;
using rules::ProstateAnswers;
using rules::SkinAnswers;

// clang-format off
constexpr Question<ProstateAnswers> kProstate[] = {
    // name     caption                                  kind         field                                                  items  columns  button value
    {"pros_a1", captions::kProstateAgeAtMost50,          RadioButton, field<&ProstateAnswers::ageAtMost50>(),            {},    1,       true},
    {"pros_a2", captions::kProstateAgeOver50,            RadioButton, field<&ProstateAnswers::ageAtMost50>(),            {},    1,       false},
    {"pros_a3", captions::kProstateLifeExpectancy,       CheckBox,    field<&ProstateAnswers::lifeExpectancyOver10>()},
};

// The personal history (pcb7 and pcb8 under pcb3), then the occupational exposures.
constexpr Question<SkinAnswers> kSkin[] = {
    {"pcb0", captions::kSkinOver40,     AgeBox,   field<&SkinAnswers::over40Box>()},
    {"pcb1", captions::kSkinFactors[0], CheckBox, element<&SkinAnswers::factors, 0>()},
    {"pcb2", captions::kSkinFactors[1], CheckBox, element<&SkinAnswers::factors, 1>()},
    {"pcb3", captions::kSkinFactors[2], CheckBox, element<&SkinAnswers::factors, 2>()},
    {"pcb7", captions::kSkinFactors[6], CheckBox, element<&SkinAnswers::factors, 6>()},
    {"pcb8", captions::kSkinFactors[7], CheckBox, element<&SkinAnswers::factors, 7>()},
    {"pcb4", captions::kSkinFactors[3], CheckBox, element<&SkinAnswers::factors, 3>()},
    {"pcb5", captions::kSkinFactors[4], CheckBox, element<&SkinAnswers::factors, 4>()},
    {"pcb6", captions::kSkinFactors[5], CheckBox, element<&SkinAnswers::factors, 5>()},
};

// The skin examination, then the family.
constexpr Question<MelanomaAnswers> kMelanoma[] = {
    {"mela1", captions::kMelanomaFindings[0], CheckBox, element<&MelanomaAnswers::findings, 0>()},
    {"mela2", captions::kMelanomaFindings[1], CheckBox, element<&MelanomaAnswers::findings, 1>()},
    {"mela3", captions::kMelanomaFindings[2], CheckBox, element<&MelanomaAnswers::findings, 2>()},
    {"mela5", captions::kMelanomaFindings[4], CheckBox, element<&MelanomaAnswers::findings, 4>()},
    {"mela6", captions::kMelanomaFindings[5], CheckBox, element<&MelanomaAnswers::findings, 5>()},
    {"mela4", captions::kMelanomaFindings[3], CheckBox, element<&MelanomaAnswers::findings, 3>()},
};

// The hidden "Fumeur" box mirrors the tobacco answer for the rule; it is written last.
constexpr Question<MouthAnswers> kMouth[] = {
    {"orl_q0", captions::kMouthOver50,        AgeBox,     field<&MouthAnswers::over50Box>()},
    {"tabac",  captions::kMouthTobacco,       RadioGroup, field<&MouthAnswers::tobaccoIndex>(), captions::kMouthTobaccoItems},
    {"orl_q2", captions::kMouthAlcohol,       RadioGroup, field<&MouthAnswers::alcoholIndex>(), captions::kMouthAlcoholItems},
    {"orl_q3", captions::kMouthTreatedCancer, CheckBox,   field<&MouthAnswers::treatedCancer>()},
    {"orl_q4", captions::kMouthLeukoplakia,   CheckBox,   field<&MouthAnswers::leukoplakia>()},
    {"orl_q5", captions::kMouthLichen,        CheckBox,   field<&MouthAnswers::lichen>()},
    {"orl_q1", captions::kMouthSmoker,        Mirror,     field<&MouthAnswers::smoker>()},
};

// colo_q0 is an age box that followAge sets through kAgeBoxes, and answerRows still lists it as a
// Boolean row. colo_q1 to colo_q9 fill history[0] to history[8] in order. The layout splits them
// into a personal frame (q1 to q5) and a family frame (q6 to q9), and gates colo_q2 to women.
constexpr Question<ColorectalAnswers> kColorectal[] = {
    {"colo_q0", captions::kColorectalOver45,     AgeBox,   field<&ColorectalAnswers::over45Box>()},
    {"colo_q1", captions::kColorectalHistory[0], CheckBox, element<&ColorectalAnswers::history, 0>()},
    {"colo_q2", captions::kColorectalHistory[1], CheckBox, element<&ColorectalAnswers::history, 1>()},
    {"colo_q3", captions::kColorectalHistory[2], CheckBox, element<&ColorectalAnswers::history, 2>()},
    {"colo_q4", captions::kColorectalHistory[3], CheckBox, element<&ColorectalAnswers::history, 3>()},
    {"colo_q5", captions::kColorectalHistory[4], CheckBox, element<&ColorectalAnswers::history, 4>()},
    {"colo_q6", captions::kColorectalHistory[5], CheckBox, element<&ColorectalAnswers::history, 5>()},
    {"colo_q7", captions::kColorectalHistory[6], CheckBox, element<&ColorectalAnswers::history, 6>()},
    {"colo_q8", captions::kColorectalHistory[7], CheckBox, element<&ColorectalAnswers::history, 7>()},
    {"colo_q9", captions::kColorectalHistory[8], CheckBox, element<&ColorectalAnswers::history, 8>()},
};

// Sexual activity first: its handler opens the follow-up questions before they are answered.
constexpr Question<CervixAnswers> kCervix[] = {
    {"ut_q1", captions::kCervixSexualActivity,   CheckBox,   field<&CervixAnswers::sexualActivity>()},
    {"ut_q2", captions::kCervixStart,            RadioGroup, field<&CervixAnswers::startIndex>(), captions::kCervixStartItems},
    {"ut_q3", captions::kCervixPartners,         CheckBox,   field<&CervixAnswers::severalPartners>()},
    {"ut_q4", captions::kCervixStd,              CheckBox,   field<&CervixAnswers::stdHistory>()},
    {"ut_q5", captions::kCervixDysplasia,        CheckBox,   field<&CervixAnswers::dysplasia>()},
    {"ut_q6", captions::kCervixImmunosuppressed, CheckBox,   field<&CervixAnswers::immunosuppressed>()},
};

// The pregnancy box before its first-pregnancy question, whose item its handler chooses first.
constexpr Question<BreastAnswers> kBreast[] = {
    {"sein_q0", captions::kBreastOver35,         AgeBox,     field<&BreastAnswers::over35>()},
    {"sein_q1", captions::kBreastPregnancy,      CheckBox,   field<&BreastAnswers::pregnancy>()},
    {"sein_q2", captions::kBreastFirstPregnancy, RadioGroup, field<&BreastAnswers::firstPregnancyIndex>(), captions::kBreastFirstPregnancyItems},
    {"sein_q3", captions::kBreastFamily,         RadioGroup, field<&BreastAnswers::familyIndex>(),         captions::kBreastFamilyItems},
    {"sein_q4", captions::kBreastSurgery,        RadioGroup, field<&BreastAnswers::surgeryIndex>(),        captions::kBreastSurgeryItems, 2},
};
// clang-format on

} // namespace

// Both radio buttons write ageAtMost50: flagOf shows pros_a1 checked when the field holds true and
// pros_a2 when it holds false, and followAge fills the pair from the age. pros_a3 opens only past
// the prostate age.
std::span<const Question<ProstateAnswers>> prostateQuestions()
{
    return kProstate;
}

// From pcb7 on, table order and factor index differ: pcb7 fills factors[6] yet comes right after
// pcb3. Code that reads factors by index is unaffected, while forms and records follow this order.
std::span<const Question<SkinAnswers>> skinQuestions()
{
    return kSkin;
}

// No age box, Mirror or gate appears here: all six rows are check boxes for either sex, and mela4
// (findings[3]) comes last for its own frame.
std::span<const Question<MelanomaAnswers>> melanomaQuestions()
{
    return kMelanoma;
}

// answerRows skips orl_q1, the Mirror row, and restoreHidden recomputes its smoker field from
// tobaccoIndex. tabac, orl_q2 and orl_q3 open only past the mouth age, and both radio groups keep
// one column.
std::span<const Question<MouthAnswers>> mouthQuestions()
{
    return kMouth;
}

// Past colo_q0, every row is a check box writing its own history element; there is no Mirror or
// radio group.
std::span<const Question<ColorectalAnswers>> colorectalQuestions()
{
    return kColorectal;
}

// ut_q2 to ut_q4 open only while ut_q1 is ticked, and the site itself opens only for women; ut_q5
// and ut_q6 have no gate of their own.
std::span<const Question<CervixAnswers>> cervixQuestions()
{
    return kCervix;
}

// sein_q4 is the only radio group laid out in two columns. sein_q2 opens once sein_q1 is ticked,
// and restoreHidden sets firstPregnancyEnabled from pregnancy. sein_q0 ticks on its own age
// threshold, distinct from the one that opens sein_q1, sein_q3 and sein_q4.
std::span<const Question<BreastAnswers>> breastQuestions()
{
    return kBreast;
}

} // namespace zal::questiontable
