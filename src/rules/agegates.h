// SPDX-License-Identifier: GPL-3.0-or-later
// Every age threshold of the program, named. The pages' age boxes, the profile refresh, the
// questionnaires and the wizard all ask here, so a threshold is written once; where two parts of
// the program draw the same line differently (strict or not, "Non concerné" or "Non concernée"),
// each variant has its own name.
#pragma once

namespace zal::rules::age {

// ---- The patients ZAL is for: the age field's bounds, also those of a file read back --------
inline constexpr int kYoungestPatient = 18;
inline constexpr int kOldestPatient = 120;

// ---- Thresholds -----------------------------------------------------------------------
inline constexpr int kProstate = 50; // pros_a2 "Age > 50 ans"
inline constexpr int kSkin = 40; // pcb0 "Age > 40 ans"; the skin rule's "Non concerné" below it
inline constexpr int kMouth = 50; // orl_q0 "Age > 50 ans"; the mouth rule's "Non concerné" below it
inline constexpr int kColorectal = 45; // colo_q0 "Age > 45 ans"; the average group from it on
inline constexpr int kBreastBox = 35; // sein_q0 "Age > 35 ans"
inline constexpr int kFirstPregnancy = 35; // sein_q2 "1ère après 35 ans" needs the patient past it
inline constexpr int kBreastQuestions = 25; // the breast questions and dialog

// ---- The age boxes of the pages: ticked strictly past their threshold -------------------
constexpr bool prostateOver50(int age)
{
    return age > kProstate;
}
constexpr bool skinBoxTicked(int age)
{
    return age > kSkin;
}
constexpr bool mouthBoxTicked(int age)
{
    return age > kMouth;
}
constexpr bool colorectalBoxTicked(int age)
{
    return age > kColorectal;
}
constexpr bool breastBoxTicked(int age)
{
    return age > kBreastBox;
}

// ---- The rules' own gates -------------------------------------------------------------
// Skin and mouth: below the threshold the site is not concerned (unless the page's box says
// otherwise). Colorectal: the average group from the threshold on.
constexpr bool skinTooYoung(int age)
{
    return age < kSkin;
}
constexpr bool mouthTooYoung(int age)
{
    return age < kMouth;
}
constexpr bool colorectalAverageByAge(int age)
{
    return age >= kColorectal;
}

// ---- Questions opened or answered by the age --------------------------------------------
// The breast page's questions open past 25 (and stay open once opened).
constexpr bool breastQuestionsOpen(int age)
{
    return age > kBreastQuestions;
}
// "1ère après 35 ans" cannot be the answer of a patient under 35: "1ère avant 35 ans" stands.
constexpr bool firstPregnancyBefore35Only(int age)
{
    return age < kFirstPregnancy;
}
// The skin dialog's carcinoma factors count from 40 on; under 40 they are greyed out.
constexpr bool skinDialogFactorsOpen(int age)
{
    return !skinTooYoung(age);
}

// ---- The wizard ------------------------------------------------------------------------
constexpr bool wizardAsksMouth(int age)
{
    return age > kMouth;
}

// ---- The breast "not concerned" decision, two variants ------------------------------------
enum class BreastNotConcerned {
    ProfileRefresh, // below 25: "Non concerné", written by the profile refresh
    Wizard, // 25 or less: "Non concernée", written by the wizard instead of the breast dialog
};
constexpr bool breastNotConcerned(BreastNotConcerned variant, int age)
{
    return variant == BreastNotConcerned::ProfileRefresh ? age < kBreastQuestions
                                                         : age <= kBreastQuestions;
}

} // namespace zal::rules::age
