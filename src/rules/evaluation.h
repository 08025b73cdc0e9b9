// SPDX-License-Identifier: GPL-3.0-or-later
// Screening decisions: answers in, verdict and advice lines out. No Qt here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zal::rules {

// The risk group a verdict places the patient in. The verdict texts word the groups per site
// (some misspelt, one feminine); readers that need the meaning read the group, never the text.
// ToBeDetermined: the site applies but no evaluation decided it yet ("A déterminer").
enum class RiskGroup { NotConcerned, ToBeDetermined, Average, Increased, High };

// The outcome of one site's decision. Texts are UTF-8, exactly as shown to the physician.
//
// decidedBy lists, in page order, every answer of the winning branch, worded as the page shows it:
//  - a ticked box: its caption ("Kératose solaire");
//  - an unticked box whose absence decided: caption + " : non" ("Activité sexuelle : non");
//  - a radio answer: group caption + " : " + item caption ("Tabac : Fumeur");
//  - an age condition: the age box's caption when the box decided ("Age > 45 ans"),
//    else "Age : N ans" when the age itself decided;
//  - "Aucun facteur de risque" when the absence of every factor placed the patient there.
// Factor-driven groups list only their factors, not the age gate they passed.
struct Evaluation {
    std::string verdict;
    RiskGroup group; // what the verdict means
    std::vector<std::string> advice; // one memo line each, in order; "" is an empty line
    std::vector<std::string> decidedBy; // the answers that decided the verdict, as captions

    bool operator==(const Evaluation &) const = default;
};

// Default verdicts written by the profile refresh and the resets.
inline constexpr const char *kToBeDetermined = "A déterminer";
inline constexpr const char *kNotConcerned = "Non concerné";
inline constexpr const char *kNotConcernedFeminine = "Non concernée";
inline constexpr const char *kNoScreening = "Pas de dépistage proposé";

// The text the profile refresh and the resets write for a group no evaluation decided:
// "Non concerné" for NotConcerned, "A déterminer" for any other.
const char *defaultVerdict(RiskGroup group);

// "Valider" and the page reset show on entering a site page unless its verdict reads exactly
// "Non concerné". The text decides, not the group: the breast's "Non concernée" written by the
// wizard leaves them shown.
bool verdictOffersValidation(std::string_view verdict);

// ---- Prostate -------------------------------------------------------------------------
struct ProstateAnswers {
    bool ageAtMost50 = true; // pros_a1 "Age <= 50 ans" checked (else pros_a2)
    bool lifeExpectancyOver10 = true; // pros_a3 "Espérance de vie > 10 ans"
};
Evaluation prostate(const ProstateAnswers &answers);

// ---- Skin carcinoma ------------------------------------------------------------------
enum class SkinAgeGate {
    AgeAndBox, // page: "Non concerné" when age < 40 and pcb0 unticked
    AgeOnly, // questionnaire: "Non concerné" when age < 40
};
struct SkinAnswers {
    int age = 50;
    bool over40Box = false; // pcb0 "Age > 40 ans"
    std::array<bool, 8> factors = {}; // pcb1 .. pcb8, index 0 = pcb1
    SkinAgeGate gate = SkinAgeGate::AgeAndBox;
};
Evaluation epithelioma(const SkinAnswers &answers);

// ---- Melanoma ------------------------------------------------------------------------
struct MelanomaAnswers {
    std::array<bool, 6> findings = {}; // mela1 .. mela6, index 0 = mela1
};
Evaluation melanome(const MelanomaAnswers &answers);

// ---- Mouth and oropharynx -------------------------------------------------------------
enum class MouthAgeGate {
    AgeAndBox, // page: "Non concerné" when age < 50 and orl_q0 unticked
    AgeOnly, // questionnaire: "Non concerné" when age < 50
};
struct MouthAnswers {
    int age = 50;
    bool over50Box = false; // orl_q0 "Age > 50 ans"
    int tobaccoIndex = -1; // tabac: -1 none, 0 "Non fumeur", 1 "Fumeur"
    bool smoker = false; // orl_q1, the hidden mirror the rule reads
    int alcoholIndex = -1; // orl_q2: -1 none, 0 "Consommation Normale", 1 "Consommation excessive"
    bool treatedCancer = false; // orl_q3
    bool leukoplakia = false; // orl_q4
    bool lichen = false; // orl_q5
    MouthAgeGate gate = MouthAgeGate::AgeAndBox;
};
// The hidden smoker box mirrors the tobacco group's second item ("Fumeur").
constexpr bool smokerFromTobacco(int tobaccoIndex)
{
    return tobaccoIndex == 1;
}
// No verdict (std::nullopt) while the tobacco or the alcohol group is unanswered.
std::optional<Evaluation> korl(const MouthAnswers &answers);

// ---- Colorectal ----------------------------------------------------------------------
struct ColorectalAnswers {
    int age = 50;
    bool over45Box = false; // colo_q0 "Age > 45 ans"
    bool consultAgeBox = true; // page: true; questionnaire: false (the age alone)
    std::array<bool, 9> history = {}; // colo_q1 .. colo_q9, index 0 = colo_q1
};
Evaluation colorectal(const ColorectalAnswers &answers);

// ---- Cervix --------------------------------------------------------------------------
struct CervixAnswers {
    bool sexualActivity = false; // ut_q1
    int startIndex = 0; // ut_q2: 0 "après 17 ans", 1 "avant 17 ans"
    bool severalPartners = false; // ut_q3
    bool stdHistory = false; // ut_q4
    bool dysplasia = false; // ut_q5
    bool immunosuppressed = false; // ut_q6
};
Evaluation uterus(const CervixAnswers &answers);

// ---- Breast --------------------------------------------------------------------------
enum class BreastAgeGate {
    AgeBox, // page: "Age > 35 ans" as the sein_q0 box shows it
    AgeOnly, // questionnaire: the age itself, past 35
};
struct BreastAnswers {
    int age = 50; // the age field's value (mammography lines)
    bool over35 = false; // sein_q0 box, read with the AgeBox gate
    bool pregnancy = false; // sein_q1
    bool firstPregnancyEnabled = false; // sein_q2 enabled
    int firstPregnancyIndex = -1; // sein_q2: -1 none, 0 "1ère après 35 ans", 1 "1ère avant 35 ans"
    int familyIndex = 0; // sein_q3: 0 "Non", 1 "1 personne", 2 "Plusieurs personnes"
    int surgeryIndex = 0; // sein_q4: 0 "Non" .. 4 "Autre pathologie"
    BreastAgeGate gate = BreastAgeGate::AgeBox;
};
Evaluation ksein(const BreastAnswers &answers);
// The wizard's breast verdict for a woman too young for the breast dialog.
Evaluation youngBreast(int age);

// ---- The questionnaire's age conditions, chosen here once ---------------------------------------
// The questionnaire decides on the age field's value itself, never on a page's age box.
inline void setQuestionnaireGate(SkinAnswers &answers, int age)
{
    answers.age = age;
    answers.gate = SkinAgeGate::AgeOnly;
}
inline void setQuestionnaireGate(ProstateAnswers &, int) { } // the questionnaire never asks it
inline void setQuestionnaireGate(MelanomaAnswers &, int) { }
inline void setQuestionnaireGate(MouthAnswers &answers, int age)
{
    answers.age = age;
    answers.gate = MouthAgeGate::AgeOnly;
}
inline void setQuestionnaireGate(ColorectalAnswers &answers, int age)
{
    answers.age = age;
    answers.consultAgeBox = false;
}
inline void setQuestionnaireGate(CervixAnswers &, int) { }
inline void setQuestionnaireGate(BreastAnswers &answers, int age)
{
    answers.age = age;
    answers.gate = BreastAgeGate::AgeOnly;
}

// ---- Every site's rule under one name, for code written once over the sites -------------------
// No verdict only where the rule itself decides none (the mouth, an answer missing).
inline std::optional<Evaluation> decide(const ProstateAnswers &answers)
{
    return prostate(answers);
}
inline std::optional<Evaluation> decide(const SkinAnswers &answers)
{
    return epithelioma(answers);
}
inline std::optional<Evaluation> decide(const MelanomaAnswers &answers)
{
    return melanome(answers);
}
inline std::optional<Evaluation> decide(const MouthAnswers &answers)
{
    return korl(answers);
}
inline std::optional<Evaluation> decide(const ColorectalAnswers &answers)
{
    return colorectal(answers);
}
inline std::optional<Evaluation> decide(const CervixAnswers &answers)
{
    return uterus(answers);
}
inline std::optional<Evaluation> decide(const BreastAnswers &answers)
{
    return ksein(answers);
}

// ---- How a verdict is decided, and deciding again the same way --------------------------------
enum class Method {
    Page, // "Valider" on the page (and the prostate's evaluation at each profile refresh)
    Questionnaire, // a dialog of the questionnaire: the age itself decides, never an age box
    YoungBreast, // the questionnaire's verdict for a woman too young for the breast questions
};

// What `method` decides from `answers` at `age`: the same verdict as when it was first decided,
// as long as the answers and the age are the same.
template <typename Answers>
std::optional<Evaluation> decideBy(Method method, Answers answers, int age)
{
    switch (method) {
    case Method::Page:
        if constexpr (requires { answers.age; })
            answers.age = age;
        return decide(answers);
    case Method::Questionnaire:
        setQuestionnaireGate(answers, age);
        return decide(answers);
    case Method::YoungBreast:
        if constexpr (std::is_same_v<Answers, BreastAnswers>)
            return youngBreast(age);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace zal::rules
