// SPDX-License-Identifier: GPL-3.0-or-later
// The questions of each site as the physician reads them: check box captions, radio group titles
// and their items, and the titles of the group boxes around them. The site pages, the
// questionnaire dialogs and the decisions' "decided by" lines all take their words from here, so
// a question never reads one way on a page and another way in a dialog or a note. Texts are
// UTF-8. Hints are not here: they differ on purpose between a page and its dialog.
#pragma once

#include <array>

namespace zal::rules::captions {

// ---- Prostate -------------------------------------------------------------------------
inline constexpr const char *kProstateAgeAtMost50 = "Age <= 50 ans"; // pros_a1
inline constexpr const char *kProstateAgeOver50 = "Age > 50 ans"; // pros_a2
inline constexpr const char *kProstateLifeExpectancy = "Espérance de vie > 10 ans"; // pros_a3

// ---- Skin carcinoma ------------------------------------------------------------------
inline constexpr const char *kSkinOver40 = "Age > 40 ans"; // pcb0
// pcb1 .. pcb8, index 0 = pcb1
inline constexpr std::array<const char *, 8> kSkinFactors = {
    "Kératose solaire",
    "Epithélioma baso-cellulaire",
    "Maladie de Bowen",
    "Rayons X",
    "Hydrocarbures",
    "Activités de plein air",
    "Cicatrice de brûlure, ulcère, dermatose",
    "Radiodermite",
};
// pcb1, pcb2, pcb3, pcb7 and pcb8
inline constexpr const char *kSkinPersonalHistory = "Antécédents personnels";
// pcb4, pcb5 and pcb6
inline constexpr const char *kSkinOccupationalExposure = "Exposition professionnelle";

// ---- Melanoma ------------------------------------------------------------------------
// mela1 .. mela6, index 0 = mela1
inline constexpr std::array<const char *, 6> kMelanomaFindings = {
    "Plus de 30 naevus acquis communs > 5mm",
    "Plus de 10 naevus cliniquement atypiques",
    "Un phénotype sensible au soleil",
    "Mélanome malin dans la famille",
    "Un grand naevus congénital",
    "Une mélanose de Dubreuilh",
};
// mela1, mela2, mela3, mela5 and mela6
inline constexpr const char *kMelanomaSkinExam = "Examen de la peau";
// mela4
inline constexpr const char *kMelanomaFamilyHistory = "ATCD familiaux";

// ---- Mouth and oropharynx ------------------------------------------------------------
inline constexpr const char *kMouthOver50 = "Age > 50 ans"; // orl_q0
inline constexpr const char *kMouthTobacco = "Tabac"; // tabac
inline constexpr std::array<const char *, 2> kMouthTobaccoItems = { "Non fumeur", "Fumeur" };
// orl_q1, the hidden box that mirrors the tobacco group's second item
inline constexpr const char *kMouthSmoker = kMouthTobaccoItems[1];
inline constexpr const char *kMouthAlcohol = "Alcool"; // orl_q2
inline constexpr std::array<const char *, 2> kMouthAlcoholItems
    = { "Consommation Normale", "Consommation excessive" };
inline constexpr const char *kMouthTreatedCancer = "A été traité pour un cancer ORL"; // orl_q3
inline constexpr const char *kMouthLeukoplakia = "Leucoplasie buccale"; // orl_q4
inline constexpr const char *kMouthLichen = "Lichen buccal"; // orl_q5
// orl_q4 and orl_q5
inline constexpr const char *kMouthExam = "Examen de la bouche";

// ---- Colorectal ----------------------------------------------------------------------
inline constexpr const char *kColorectalOver45 = "Age > 45 ans"; // colo_q0
// colo_q1 .. colo_q9, index 0 = colo_q1: the personal history (colo_q1 .. colo_q5), then the
// direct relatives' (colo_q6 .. colo_q9).
inline constexpr std::array<const char *, 9> kColorectalHistory = {
    "Polype recto-colique",
    "Cancer gynéco ttt par radiothérapie",
    "Maladie de Crohn",
    "Recto-colite hémorragique",
    "Cancer colo-rectal",
    "Polype recto-colique",
    "Cancer recto-colique",
    "Polypose recto-colique familiale",
    "Cancer recto-colique familial",
};
inline constexpr const char *kColorectalPersonalHistory = "Antécédent personnel";
inline constexpr const char *kColorectalFamilyHistory = "Antécédent familiaux directs";

// ---- Cervix --------------------------------------------------------------------------
inline constexpr const char *kCervixSexualActivity = "Activité sexuelle"; // ut_q1
inline constexpr const char *kCervixStart = "Age de début"; // ut_q2
inline constexpr std::array<const char *, 2> kCervixStartItems = { "après 17 ans", "avant 17 ans" };
inline constexpr const char *kCervixPartners = "Plusieurs partenaires sexuels"; // ut_q3
inline constexpr const char *kCervixStd = "ATCD de MST"; // ut_q4
inline constexpr const char *kCervixDysplasia = "ATCD de frottis montrant une dysplasie"; // ut_q5
inline constexpr const char *kCervixImmunosuppressed = "Sidéenne ou transplantée"; // ut_q6

// ---- Breast --------------------------------------------------------------------------
inline constexpr const char *kBreastOver35 = "Age > 35 ans"; // sein_q0
inline constexpr const char *kBreastPregnancy = "Grossesse(s) menée(s) à terme"; // sein_q1
inline constexpr const char *kBreastFirstPregnancy = "Age de début"; // sein_q2
inline constexpr std::array<const char *, 2> kBreastFirstPregnancyItems
    = { "1ère après 35 ans", "1ère avant 35 ans" };
// sein_q3
inline constexpr const char *kBreastFamily = "ATCD familiaux de cancer du sein (mère/soeur)";
inline constexpr std::array<const char *, 3> kBreastFamilyItems
    = { "Non", "1 personne", "Plusieurs personnes" };
inline constexpr const char *kBreastSurgery = "Opérée d'un sein"; // sein_q4
inline constexpr std::array<const char *, 5> kBreastSurgeryItems = {
    "Non",
    "Cancer invasif",
    "Epithélioma in situ",
    "Hyperplasie atypique",
    "Autre pathologie",
};

} // namespace zal::rules::captions
