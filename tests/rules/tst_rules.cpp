// SPDX-License-Identifier: GPL-3.0-or-later
// Decision tables of the seven screening sites: verdict, every advice line and the answers
// named as deciding, for the page rules and the questionnaire variants.
#include "expectedtexts.h"
#include "rules/agegates.h"
#include "rules/evaluation.h"

#include <QStringList>
#include <QTest>

#include <initializer_list>

using namespace Qt::StringLiterals;
using namespace zal::rules;
using namespace zal::testing::expected;

// These declarations let QTest columns and QFETCH carry the answer structs and BreastAgeGate by
// value.
Q_DECLARE_METATYPE(zal::rules::SkinAnswers)
Q_DECLARE_METATYPE(zal::rules::MelanomaAnswers)
Q_DECLARE_METATYPE(zal::rules::MouthAnswers)
Q_DECLARE_METATYPE(zal::rules::ColorectalAnswers)
Q_DECLARE_METATYPE(zal::rules::CervixAnswers)
Q_DECLARE_METATYPE(zal::rules::BreastAnswers)
Q_DECLARE_METATYPE(zal::rules::BreastAgeGate)

namespace {

// Same conversion as in the default-verdict tests: the std::string lines become a QStringList so
// that a failed QCOMPARE prints both lists.
QStringList toList(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

// What each verdict text means, whatever its spelling: the group every outcome must carry.
RiskGroup groupOfText(const QString &verdict)
{
    // The prefix test runs first, so "Non concerné" and the feminine "Non concernée" both give
    // NotConcerned. The other groups are read from the final word only, whatever comes before it.
    // Any other text, such as "A déterminer" or an empty string, gives ToBeDetermined.
    if (verdict.startsWith(u"Non concern"_s))
        return RiskGroup::NotConcerned;
    if (verdict.endsWith(u" moyen"_s))
        return RiskGroup::Average;
    if (verdict.endsWith(u" majoré"_s))
        return RiskGroup::Increased;
    if (verdict.endsWith(u" important"_s))
        return RiskGroup::High;
    return RiskGroup::ToBeDetermined;
}

// The expected group is derived from the expected verdict text, so every row also checks that the
// rule's enum agrees with the text it prints.
void compareEvaluation(const Evaluation &result, const QString &verdict, const QStringList &advice,
    const QStringList &decidedBy)
{
    QCOMPARE(QString::fromStdString(result.verdict), verdict);
    QCOMPARE(result.group, groupOfText(verdict));
    QCOMPARE(toList(result.advice), advice);
    QCOMPARE(toList(result.decidedBy), decidedBy);
}

// Every _data slot adds its input columns first and then these three, matching the QFETCH names in
// the test slots.
void addColumns()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("advice");
    QTest::addColumn<QStringList>("decidedBy");
}

// Named in decidedBy when a gate opened but no risk factor was ticked; it always follows the age
// line in these rows.
const QString kNoFactor = u"Aucun facteur de risque"_s;

// ---- Prostate
const QString kProsAverage = u"Groupe à risque moyen"_s;

// ---- Skin carcinoma
const QString kSkinAverage = u"Groupe à rique moyen"_s;
// kSkinCaptions[n - 1] is the caption of box pcbn; for example, kSkinCaptions[1] names pcb2.
const QString kSkinIncreased = u"Groupe à risque majoré"_s;
// pcb1 .. pcb8
const QStringList kSkinCaptions = { u"Kératose solaire"_s, u"Epithélioma baso-cellulaire"_s,
    u"Maladie de Bowen"_s, u"Rayons X"_s, u"Hydrocarbures"_s, u"Activités de plein air"_s,
    u"Cicatrice de brûlure, ulcère, dermatose"_s, u"Radiodermite"_s };

// ---- Melanoma
const QString kMela1 = u"Plus de 30 naevus acquis communs > 5mm"_s;
// kMelan is the caption of box melan, numbered as in the findings array.
const QString kMela2 = u"Plus de 10 naevus cliniquement atypiques"_s;
const QString kMela3 = u"Un phénotype sensible au soleil"_s;
const QString kMela4 = u"Mélanome malin dans la famille"_s;
const QString kMela5 = u"Un grand naevus congénital"_s;
const QString kMela6 = u"Une mélanose de Dubreuilh"_s;

// ---- Mouth and oropharynx
const QString kSmoker = u"Tabac : Fumeur"_s;
// When the mouth verdict is average, decidedBy lists the age line and then these three answers, in
// this order.
const QString kExcessive = u"Alcool : Consommation excessive"_s;
const QStringList kOrlAverageAnswers
    = { u"Tabac : Non fumeur"_s, u"Alcool : Consommation Normale"_s, kNoFactor };

// ---- Colorectal
// colo_q1 .. colo_q9
// How a history that decided is named: with its group, so that the personal and the family polyp
// are told apart.
const QString kOwn = u"Antécédent personnel : "_s;
// kColoCaptions[n - 1] names colo_qn: indices 0 to 4 are personal history and 5 to 8 are family
// history.
const QString kFamily = u"Antécédent familiaux directs : "_s;
const QStringList kColoCaptions = { kOwn + u"Polype recto-colique"_s,
    kOwn + u"Cancer gynéco ttt par radiothérapie"_s, kOwn + u"Maladie de Crohn"_s,
    kOwn + u"Recto-colite hémorragique"_s, kOwn + u"Cancer colo-rectal"_s,
    kFamily + u"Polype recto-colique"_s, kFamily + u"Cancer recto-colique"_s,
    kFamily + u"Polypose recto-colique familiale"_s, kFamily + u"Cancer recto-colique familial"_s };

// ---- Breast
const QString kSeinAverage = u"Groupe à rique moyen"_s;
const QString kSeinIncreased = u"Groupe à rique majoré"_s;
const QString kSeinHigh = u"Groupe à rique important"_s;
// Named when the pregnancy box is unticked; the first-pregnancy answer is then never read.
const QString kNoPregnancy = u"Grossesse(s) menée(s) à terme : non"_s;
const QString kFirstAfter35 = u"Age de début : 1ère après 35 ans"_s;
const QString kFirstBefore35 = u"Age de début : 1ère avant 35 ans"_s;
const QString kSeinOver35 = u"Age > 35 ans"_s;
// familyIndex 1 and 2 give these two captions; index 0 adds nothing to decidedBy.
const QString kFamilyOne = u"ATCD familiaux de cancer du sein (mère/soeur) : 1 personne"_s;
const QString kFamilySeveral
    = u"ATCD familiaux de cancer du sein (mère/soeur) : Plusieurs personnes"_s;

// Boxes are given by the number in their control name (pcb6, mela4, orl_q3, colo_q7, ut_q5).
SkinAnswers skin(int age, bool over40Box, std::initializer_list<int> pcb,
    SkinAgeGate gate = SkinAgeGate::AgeAndBox)
{
    // Box numbers are one-based, as in the control names: pcb1 sets factors.at(0). The gate
    // defaults to the page variant.
    SkinAnswers answers;
    answers.age = age;
    answers.over40Box = over40Box;
    for (const int n : pcb)
        answers.factors.at(n - 1) = true;
    answers.gate = gate;
    return answers;
}

MelanomaAnswers mela(std::initializer_list<int> boxes)
{
    // Same numbering for melanoma: mela5 sets findings.at(4).
    MelanomaAnswers answers;
    for (const int n : boxes)
        answers.findings.at(n - 1) = true;
    return answers;
}

MouthAnswers mouth(int age, bool over50Box, int tobacco, int alcohol,
    std::initializer_list<int> boxes = {}, MouthAgeGate gate = MouthAgeGate::AgeAndBox)
{
    // tobacco and alcohol are answer indices; the rows use -1 for unanswered, 0 for the first
    // choice and 1 for the second. The factor boxes 3 to 5 become named flags.
    MouthAnswers answers;
    answers.age = age;
    answers.over50Box = over50Box;
    answers.tobaccoIndex = tobacco;
    // smoker is derived from the index, so it is false for -1 and 0 and stays consistent with
    // tobaccoIndex in every row.
    answers.smoker = tobacco == 1;
    answers.alcoholIndex = alcohol;
    for (const int n : boxes) {
        switch (n) {
        case 3:
            answers.treatedCancer = true;
            break;
        case 4:
            answers.leukoplakia = true;
            break;
        case 5:
            answers.lichen = true;
            break;
        default:
            // Any other box number aborts the run, so a mistyped row fails loudly instead of
            // testing the wrong answers.
            qFatal("orl_q%d is not a factor box", n);
        }
    }
    answers.gate = gate;
    return answers;
}

ColorectalAnswers colo(
    int age, bool over45Box, std::initializer_list<int> boxes, bool consultAgeBox = true)
{
    // The last argument defaults to true. The questionnaire rows pass false there, and with false
    // the age alone decides, whatever over45Box says.
    ColorectalAnswers answers;
    answers.age = age;
    answers.over45Box = over45Box;
    answers.consultAgeBox = consultAgeBox;
    for (const int n : boxes)
        answers.history.at(n - 1) = true;
    return answers;
}

// startIndex 1 means sexual activity started before 17, as the "start before 17" row shows; ut_q3
// to ut_q6 map to the four flags.
CervixAnswers ut(bool sexualActivity, int startIndex, std::initializer_list<int> boxes = {})
{
    CervixAnswers answers;
    answers.sexualActivity = sexualActivity;
    answers.startIndex = startIndex;
    for (const int n : boxes) {
        switch (n) {
        case 3:
            answers.severalPartners = true;
            break;
        case 4:
            answers.stdHistory = true;
            break;
        case 5:
            answers.dysplasia = true;
            break;
        case 6:
            answers.immunosuppressed = true;
            break;
        default:
            qFatal("ut_q%d is not a factor box", n);
        }
    }
    return answers;
}

// firstPregnancy: -1 none, 0 "1ère après 35 ans", 1 "1ère avant 35 ans"; the follow-up question
// is enabled exactly while the pregnancy box is ticked, as on the page.
BreastAnswers sein(int age, bool pregnancy, int firstPregnancy, int family = 0, int surgery = 0)
{
    // over35 uses a strict comparison, so 35 gives false and 36 gives true. firstPregnancyEnabled
    // mirrors the pregnancy box; rows that need the two to differ overwrite it after the call.
    BreastAnswers answers;
    answers.age = age;
    answers.over35 = age > 35;
    answers.pregnancy = pregnancy;
    answers.firstPregnancyEnabled = pregnancy;
    answers.firstPregnancyIndex = firstPregnancy;
    answers.familyIndex = family;
    answers.surgeryIndex = surgery;
    return answers;
}

} // namespace

class TestRules : public QObject {
    Q_OBJECT

private slots:
    void prostate_data();
    void prostate();
    void epithelioma_data();
    void epithelioma();
    void melanome_data();
    void melanome();
    void korl_data();
    void korl();
    void korlWithoutAnswer_data();
    void korlWithoutAnswer();
    void colorectal_data();
    void colorectal();
    void uterus_data();
    void uterus();
    void ksein_data();
    void kseinQuestionnaireReadsTheAge_data();
    void kseinQuestionnaireReadsTheAge();
    void youngBreast();
    void validationOfferedByTheText_data();
    void validationOfferedByTheText();
    void defaultVerdicts();
    void ageGates_data();
    void ageGates();
    void ksein();
};

void TestRules::prostate_data()
{
    QTest::addColumn<bool>("ageAtMost50");
    QTest::addColumn<bool>("lifeExpectancy");
    addColumns();

    const QString none = QString::fromUtf8(kNotConcerned);
    // At 50 or under, the life-expectancy answer changes nothing: both rows give the same verdict
    // and only name the age.
    QTest::addRow("50 or less, life expectancy box left ticked")
        << true << true << none << kNoScreeningAdvice << QStringList { u"Age <= 50 ans"_s };
    QTest::addRow("50 or less, life expectancy box unticked")
        << true << false << none << kNoScreeningAdvice << QStringList { u"Age <= 50 ans"_s };
    QTest::addRow("over 50 with life expectancy over 10 years")
        << false << true << kProsAverage << kProsAverageAdvice
        << QStringList { u"Age > 50 ans"_s, u"Espérance de vie > 10 ans"_s };
    // Over 50 without the life-expectancy box, only the missing life expectancy is named and the
    // age line is left out.
    QTest::addRow("over 50 without life expectancy over 10 years")
        << false << false << none << kNoScreeningAdvice
        << QStringList { u"Espérance de vie > 10 ans : non"_s };
}

void TestRules::prostate()
{
    QFETCH(bool, ageAtMost50);
    QFETCH(bool, lifeExpectancy);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);
    QFETCH(QStringList, decidedBy);

    // The braces fill ProstateAnswers in member order, so the first value is ageAtMost50.
    compareEvaluation(
        zal::rules::prostate({ ageAtMost50, lifeExpectancy }), verdict, advice, decidedBy);
}

void TestRules::epithelioma_data()
{
    QTest::addColumn<SkinAnswers>("answers");
    addColumns();

    const QString none = QString::fromUtf8(kNotConcerned);
    // page reads both the age and the over-40 box, while quiz reads the age alone; rows without a
    // gate argument use page.
    const auto page = SkinAgeGate::AgeAndBox;
    const auto quiz = SkinAgeGate::AgeOnly;

    QTest::addRow("page: 39, no factor")
        << skin(39, false, {}) << none << kNoScreeningAdvice << QStringList { u"Age : 39 ans"_s };
    // On the page, age 39 with the box unticked closes the gate, so a factor still ticked is
    // ignored and only the age is named.
    QTest::addRow("page: 39, stale factor from an older age") << skin(
        39, false, { 1 }) << none << kNoScreeningAdvice << QStringList { u"Age : 39 ans"_s };
    // A ticked box opens the gate below 40, and decidedBy then names the box text "Age > 40 ans"
    // instead of the typed age.
    QTest::addRow("page: the age box alone opens the gate at 39") << skin(39, true,
        {}) << kSkinAverage << kSkinAverageAdvice << QStringList { u"Age > 40 ans"_s, kNoFactor };
    QTest::addRow("page: 40, box unticked, no factor") << skin(40, false,
        {}) << kSkinAverage << kSkinAverageAdvice << QStringList { u"Age : 40 ans"_s, kNoFactor };
    // From 40 a factor counts even with the box unticked, and only the factor is named, not the
    // age.
    QTest::addRow("page: 40, box unticked, stale factor still counts") << skin(40, false,
        { 2 }) << kSkinIncreased << kSkinIncreasedAdvice << QStringList { kSkinCaptions[1] };
    QTest::addRow("page: 41, no factor") << skin(41, true, {}) << kSkinAverage << kSkinAverageAdvice
                                         << QStringList { u"Age > 40 ans"_s, kNoFactor };
    for (int n = 1; n <= 8; ++n) {
        // Each box alone gives the increased group and names only its own caption.
        QTest::addRow("page: 41, only pcb%d", n)
            << skin(41, true, { n }) << kSkinIncreased << kSkinIncreasedAdvice
            << QStringList { kSkinCaptions[n - 1] };
    }
    // pcb7 and pcb8 stand under pcb3 on the page.
    QTest::addRow("page: 60, every factor, named in page order")
        << skin(60, true, { 1, 2, 3, 4, 5, 6, 7, 8 }) << kSkinIncreased << kSkinIncreasedAdvice
        << QStringList { kSkinCaptions[0], kSkinCaptions[1], kSkinCaptions[2], kSkinCaptions[6],
               kSkinCaptions[7], kSkinCaptions[3], kSkinCaptions[4], kSkinCaptions[5] };
    // Page order puts pcb8 before pcb6, so the captions are listed in that order and not by box
    // number.
    QTest::addRow("page: 70, radiodermite and outdoor work")
        << skin(70, true, { 6, 8 }, page) << kSkinIncreased << kSkinIncreasedAdvice
        << QStringList { kSkinCaptions[7], kSkinCaptions[5] };

    QTest::addRow("questionnaire: 39, no factor") << skin(39, false, {},
        quiz) << none << kNoScreeningAdvice << QStringList { u"Age : 39 ans"_s };
    // With the questionnaire gate, 39 gives not concerned even with the box and pcb4 ticked.
    QTest::addRow("questionnaire: 39 ignores the age box and the factors") << skin(
        39, true, { 4 }, quiz) << none << kNoScreeningAdvice << QStringList { u"Age : 39 ans"_s };
    QTest::addRow("questionnaire: 40, no factor")
        << skin(40, false, {}, quiz) << kSkinAverage << kSkinAverageAdvice
        << QStringList { u"Age : 40 ans"_s, kNoFactor };
    // With the questionnaire gate, the typed age is named even though the box is ticked.
    QTest::addRow("questionnaire: 60 names the age, not the box") << skin(60, true, {},
        quiz) << kSkinAverage << kSkinAverageAdvice << QStringList { u"Age : 60 ans"_s, kNoFactor };
    QTest::addRow("questionnaire: 40 with Maladie de Bowen") << skin(40, false, { 3 },
        quiz) << kSkinIncreased << kSkinIncreasedAdvice << QStringList { kSkinCaptions[2] };
}

void TestRules::epithelioma()
{
    QFETCH(SkinAnswers, answers);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);
    QFETCH(QStringList, decidedBy);

    compareEvaluation(zal::rules::epithelioma(answers), verdict, advice, decidedBy);
}

void TestRules::melanome_data()
{
    QTest::addColumn<MelanomaAnswers>("answers");
    addColumns();

    const QString none = QString::fromUtf8(kNotConcerned);
    const QString average = u"Groupe à risque moyen"_s;
    const QString increased = u"Groupe à risque majoré"_s;
    const QString high = u"Groupe à risque important"_s;
    const QString noFamily = u"Mélanome malin dans la famille : non"_s;

    QTest::addRow("no box") << mela({}) << none << kMelaNoneAdvice << QStringList { kNoFactor };
    // Family history alone leaves the verdict at not concerned, but it is still named, followed by
    // "Aucun autre facteur de risque".
    QTest::addRow("family history alone does not count, and is named")
        << mela({ 4 }) << none << kMelaNoneAdvice
        << QStringList { kMela4, u"Aucun autre facteur de risque"_s };
    // mela3 and mela4 together raise the group to increased, whereas mela1 and mela3 without
    // family history stay average and add noFamily.
    QTest::addRow("sun-sensitive phenotype with family history")
        << mela({ 3, 4 }) << increased << kMelaIncreasedAdvice << QStringList { kMela3, kMela4 };
    QTest::addRow("every finding with family history")
        << mela({ 1, 2, 3, 4 }) << increased << kMelaIncreasedAdvice
        << QStringList { kMela1, kMela2, kMela3, kMela4 };
    QTest::addRow("only mela1") << mela({ 1 }) << average << kMelaAverageAdvice
                                << QStringList { kMela1, noFamily };
    QTest::addRow("only mela2") << mela({ 2 }) << average << kMelaAverageAdvice
                                << QStringList { kMela2, noFamily };
    QTest::addRow("mela1 and mela3 without family history") << mela(
        { 1, 3 }) << average << kMelaAverageAdvice << QStringList { kMela1, kMela3, noFamily };
    // Boxes 5 and 6 decide high and hide every other answer. They are listed in box order, so {6,
    // 1, 4} names only kMela6 and the full set names kMela5 before kMela6.
    QTest::addRow("Dubreuilh outranks finding and family history")
        << mela({ 6, 1, 4 }) << high << kMelaHighAdvice << QStringList { kMela6 };
    QTest::addRow("only large congenital naevus")
        << mela({ 5 }) << high << kMelaHighAdvice << QStringList { kMela5 };
    QTest::addRow("every box") << mela({ 1, 2, 3, 4, 5, 6 }) << high << kMelaHighAdvice
                               << QStringList { kMela5, kMela6 };
}

void TestRules::melanome()
{
    QFETCH(MelanomaAnswers, answers);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);
    QFETCH(QStringList, decidedBy);

    compareEvaluation(zal::rules::melanome(answers), verdict, advice, decidedBy);
}

void TestRules::korl_data()
{
    QTest::addColumn<MouthAnswers>("answers");
    addColumns();

    const QString none = QString::fromUtf8(kNotConcerned);
    const QString average = u"Groupe à risque moyen"_s;
    const QString increased = u"Groupe à risque majoré"_s;
    const QString high = u"Groupe à risque important"_s;
    // The three group advices differ only in the periodicity line passed to orlAdvice.
    const QStringList averageAdvice = orlAdvice(u"Périodicité : 10 ans"_s);
    const QStringList increasedAdvice = orlAdvice(u"Périodicité : annuelle"_s);
    const QStringList highAdvice = orlAdvice(u"Périodicité : 6 mois"_s);
    const auto quiz = MouthAgeGate::AgeOnly;
    const QString treated = u"A été traité pour un cancer ORL"_s;
    const QString leukoplakia = u"Leucoplasie buccale"_s;
    const QString lichen = u"Lichen buccal"_s;

    // On the page, 45 with the box unticked is not concerned, whatever the tobacco, alcohol and
    // finding answers.
    QTest::addRow("page: 45, answered while older")
        << mouth(45, false, 0, 0) << none << kOrlNoneAdvice << QStringList { u"Age : 45 ans"_s };
    QTest::addRow("page: 45, smoker drinking to excess is still not concerned") << mouth(
        45, false, 1, 1, { 4 }) << none << kOrlNoneAdvice << QStringList { u"Age : 45 ans"_s };
    // On the page, exactly 50 opens the gate without the box, and the age line reads "Age : 50
    // ans".
    QTest::addRow("page: exactly 50 with the box unticked is evaluated") << mouth(50, false, 0,
        0) << average << averageAdvice << (QStringList { u"Age : 50 ans"_s } + kOrlAverageAnswers);
    // The box alone opens the page gate at 45, and the box text "Age > 50 ans" is named instead of
    // the age.
    QTest::addRow("page: the age box alone opens the gate at 45") << mouth(45, true, 0,
        0) << average << averageAdvice << (QStringList { u"Age > 50 ans"_s } + kOrlAverageAnswers);
    QTest::addRow("page: 60, non-smoker, normal drinking") << mouth(60, true, 0,
        0) << average << averageAdvice << (QStringList { u"Age > 50 ans"_s } + kOrlAverageAnswers);
    QTest::addRow("page: 60, smoker, normal drinking")
        << mouth(60, true, 1, 0) << increased << increasedAdvice << QStringList { kSmoker };
    QTest::addRow("page: 60, non-smoker, excessive drinking")
        << mouth(60, true, 0, 1) << increased << increasedAdvice << QStringList { kExcessive };
    // One habit gives increased and both give high; only the habits that count are named.
    QTest::addRow("page: 60, smoker and excessive drinking")
        << mouth(60, true, 1, 1) << high << highAdvice << QStringList { kSmoker, kExcessive };
    QTest::addRow("page: 60, only lichen")
        << mouth(60, true, 0, 0, { 5 }) << high << highAdvice << QStringList { lichen };
    QTest::addRow("page: 60, only treated cancer")
        << mouth(60, true, 0, 0, { 3 }) << high << highAdvice << QStringList { treated };
    // With a finding, the high group names only the finding and leaves out the smoker answer.
    QTest::addRow("page: 60, smoker with leukoplakia names the finding only")
        << mouth(60, true, 1, 0, { 4 }) << high << highAdvice << QStringList { leukoplakia };
    // With every factor ticked, all five are named in page order: tobacco, alcohol, treated
    // cancer, leukoplakia, lichen.
    QTest::addRow("page: 60, every factor in page order")
        << mouth(60, true, 1, 1, { 3, 4, 5 }) << high << highAdvice
        << QStringList { kSmoker, kExcessive, treated, leukoplakia, lichen };

    // The questionnaire gate ignores the box, so 49 is not concerned even for a smoker who drinks
    // to excess.
    QTest::addRow("questionnaire: 49 ignores the age box") << mouth(
        49, true, 1, 1, {}, quiz) << none << kOrlNoneAdvice << QStringList { u"Age : 49 ans"_s };
    QTest::addRow("questionnaire: 50 is evaluated")
        << mouth(50, false, 0, 0, {}, quiz) << average << averageAdvice
        << (QStringList { u"Age : 50 ans"_s } + kOrlAverageAnswers);
    QTest::addRow("questionnaire: 60 names the age, not the box")
        << mouth(60, true, 0, 0, {}, quiz) << average << averageAdvice
        << (QStringList { u"Age : 60 ans"_s } + kOrlAverageAnswers);
    QTest::addRow("questionnaire: 60, smoker and excessive drinking") << mouth(
        60, false, 1, 1, {}, quiz) << high << highAdvice << QStringList { kSmoker, kExcessive };
    QTest::addRow("questionnaire: 60, excessive drinking alone") << mouth(60, false, 0, 1, {},
        quiz) << increased << increasedAdvice << QStringList { kExcessive };
    QTest::addRow("questionnaire: 60, leukoplakia")
        << mouth(60, false, 0, 0, { 4 }, quiz) << high << highAdvice << QStringList { leukoplakia };
}

void TestRules::korl()
{
    QFETCH(MouthAnswers, answers);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);
    QFETCH(QStringList, decidedBy);

    // korl returns an empty optional when an answer it needs is missing; every row of this table
    // expects a value.
    const std::optional<Evaluation> result = zal::rules::korl(answers);
    QVERIFY(result.has_value());
    compareEvaluation(*result, verdict, advice, decidedBy);
}

void TestRules::korlWithoutAnswer_data()
{
    QTest::addColumn<MouthAnswers>("answers");

    const auto quiz = MouthAgeGate::AgeOnly;
    // An unanswered index (-1) gives no evaluation even at 45, where a page with answers would
    // give not concerned.
    QTest::addRow("page: 45, nothing ever answered") << mouth(45, false, -1, -1);
    QTest::addRow("page: 60, alcohol unanswered") << mouth(60, true, 1, -1);
    // A ticked treated-cancer box does not make up for an unanswered tobacco question.
    QTest::addRow("page: 60, tobacco unanswered") << mouth(60, true, -1, 1, { 3 });
    QTest::addRow("questionnaire: 60, tobacco unanswered") << mouth(60, false, -1, 0, {}, quiz);
    QTest::addRow("questionnaire: 45, alcohol unanswered") << mouth(45, false, 0, -1, {}, quiz);
}

void TestRules::korlWithoutAnswer()
{
    QFETCH(MouthAnswers, answers);

    QCOMPARE(zal::rules::korl(answers).has_value(), false);
}

void TestRules::colorectal_data()
{
    QTest::addColumn<ColorectalAnswers>("answers");
    addColumns();

    const QString none = QString::fromUtf8(kNotConcerned);
    const QString average = u"Groupe à risque moyen"_s;
    const QString increased = u"Groupe à risque majoré"_s;
    const QString high = u"Groupe à risque important"_s;
    // This false goes into colo's consultAgeBox parameter and selects the questionnaire behaviour.
    const bool quiz = false;

    // On the page, 45 opens the average group by age without the box, while 44 does not.
    QTest::addRow("page: 45, box unticked, no history") << colo(45, false,
        {}) << average << kColoAverageAdvice << QStringList { u"Age : 45 ans"_s, kNoFactor };
    QTest::addRow("page: 44, no history") << colo(44, false, {}) << none << kColoNoneAdvice
                                          << QStringList { u"Age : 44 ans"_s, kNoFactor };
    QTest::addRow("page: 46, box ticked") << colo(46, true, {}) << average << kColoAverageAdvice
                                          << QStringList { u"Age > 45 ans"_s, kNoFactor };
    // A ticked box alone gives the average group even at 30, naming "Age > 45 ans".
    QTest::addRow("page: the age box alone gives the average group at 30") << colo(30, true,
        {}) << average << kColoAverageAdvice << QStringList { u"Age > 45 ans"_s, kNoFactor };
    // Crohn's disease (3) gives high and hides the polyp (1): only the highest group's answers are
    // named.
    QTest::addRow("page: Crohn outranks a polyp")
        << colo(50, true, { 3, 1 }) << high << kColoHighAdvice << QStringList { kColoCaptions[2] };
    QTest::addRow("page: 30, relative's polyp only") << colo(30, false,
        { 6 }) << increased << kColoIncreasedAdvice << QStringList { kColoCaptions[5] };
    // Box 2 counts whenever it is ticked; the answers carry no sex to exclude it.
    QTest::addRow("page: gynaecological radiotherapy left ticked for a man") << colo(
        50, true, { 2 }) << increased << kColoIncreasedAdvice << QStringList { kColoCaptions[1] };
    for (const int n : { 1, 7 }) {
        // Boxes 1 and 7 give increased, as do 2 and 6 in the rows above.
        QTest::addRow("page: 20, only colo_q%d", n)
            << colo(20, false, { n }) << increased << kColoIncreasedAdvice
            << QStringList { kColoCaptions[n - 1] };
    }
    for (const int n : { 4, 5, 8, 9 }) {
        // Boxes 4, 5, 8 and 9 give high, as does 3.
        QTest::addRow("page: 20, only colo_q%d", n) << colo(20, false,
            { n }) << high << kColoHighAdvice << QStringList { kColoCaptions[n - 1] };
    }
    // The captions follow box order whatever order the numbers are passed in.
    QTest::addRow("page: every increased-risk box, in page order")
        << colo(50, true, { 7, 6, 2, 1 }) << increased << kColoIncreasedAdvice
        << QStringList { kColoCaptions[0], kColoCaptions[1], kColoCaptions[5], kColoCaptions[6] };
    // With every box ticked, only the five high-risk boxes are named.
    QTest::addRow("page: every box names only the high-risk ones")
        << colo(50, true, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }) << high << kColoHighAdvice
        << QStringList { kColoCaptions[2], kColoCaptions[3], kColoCaptions[4], kColoCaptions[7],
               kColoCaptions[8] };

    QTest::addRow("questionnaire: 44, no history") << colo(44, false, {},
        quiz) << none << kColoNoneAdvice << QStringList { u"Age : 44 ans"_s, kNoFactor };
    QTest::addRow("questionnaire: 45, no history") << colo(45, false, {},
        quiz) << average << kColoAverageAdvice << QStringList { u"Age : 45 ans"_s, kNoFactor };
    QTest::addRow("questionnaire: 46, no history") << colo(46, false, {},
        quiz) << average << kColoAverageAdvice << QStringList { u"Age : 46 ans"_s, kNoFactor };
    // The questionnaire gate ignores a ticked box at 44.
    QTest::addRow("questionnaire: 44 ignores a ticked age box") << colo(44, true, {},
        quiz) << none << kColoNoneAdvice << QStringList { u"Age : 44 ans"_s, kNoFactor };
    QTest::addRow("questionnaire: 46 names the age, not the box") << colo(46, true, {},
        quiz) << average << kColoAverageAdvice << QStringList { u"Age : 46 ans"_s, kNoFactor };
    QTest::addRow("questionnaire: 40, Crohn") << colo(40, false, { 3 },
        quiz) << high << kColoHighAdvice << QStringList { kColoCaptions[2] };
}

void TestRules::colorectal()
{
    QFETCH(ColorectalAnswers, answers);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);
    QFETCH(QStringList, decidedBy);

    compareEvaluation(zal::rules::colorectal(answers), verdict, advice, decidedBy);
}

void TestRules::uterus_data()
{
    QTest::addColumn<CervixAnswers>("answers");
    addColumns();

    const QString none = QString::fromUtf8(kNotConcerned);
    const QString average = u"Groupe à risque moyen"_s;
    const QString increased = u"Groupe à risque majoré"_s;
    const QString high = u"Groupe à risque important"_s;
    const QStringList noActivity = { u"Activité sexuelle : non"_s };
    const QString early = u"Age de début : avant 17 ans"_s;
    const QString partners = u"Plusieurs partenaires sexuels"_s;
    const QString stdHistory = u"ATCD de MST"_s;
    const QString dysplasia = u"ATCD de frottis montrant une dysplasie"_s;
    const QString immunosuppressed = u"Sidéenne ou transplantée"_s;

    // Without sexual activity every other answer is ignored, including the high-risk ones, and
    // only the inactivity is named.
    QTest::addRow("nothing ticked") << ut(false, 0) << none << kNoScreeningAdvice << noActivity;
    QTest::addRow("immunosuppressed without sexual activity")
        << ut(false, 0, { 6 }) << none << kNoScreeningAdvice << noActivity;
    QTest::addRow("dysplasia without sexual activity")
        << ut(false, 0, { 5 }) << none << kNoScreeningAdvice << noActivity;
    // Greyed-out answers (startIndex 1, boxes 3 and 4) do not count while sexual activity is
    // unticked.
    QTest::addRow("greyed-out follow-up answers never count")
        << ut(false, 1, { 3, 4 }) << none << kNoScreeningAdvice << noActivity;
    QTest::addRow("sexual activity alone") << ut(true, 0) << average << kUtAverageAdvice
                                           << QStringList { u"Activité sexuelle"_s, kNoFactor };
    // Immunosuppression (6) gives high and is the only answer named, even next to several
    // partners.
    QTest::addRow("immunosuppression outranks several partners")
        << ut(true, 0, { 6, 3 }) << high << kUtHighAdvice << QStringList { immunosuppressed };
    QTest::addRow("start before 17")
        << ut(true, 1) << increased << kUtIncreasedAdvice << QStringList { early };
    QTest::addRow("several partners")
        << ut(true, 0, { 3 }) << increased << kUtIncreasedAdvice << QStringList { partners };
    QTest::addRow("history of STD")
        << ut(true, 0, { 4 }) << increased << kUtIncreasedAdvice << QStringList { stdHistory };
    // Once sexual activity is ticked, dysplasia gives increased and not high.
    QTest::addRow("dysplasia with sexual activity")
        << ut(true, 0, { 5 }) << increased << kUtIncreasedAdvice << QStringList { dysplasia };
    // The increased answers are named in page order (start age, partners, STD, dysplasia),
    // whatever order the boxes are passed in.
    QTest::addRow("every increased-risk answer, in page order")
        << ut(true, 1, { 5, 4, 3 }) << increased << kUtIncreasedAdvice
        << QStringList { early, partners, stdHistory, dysplasia };
    QTest::addRow("every answer") << ut(true, 1, { 3, 4, 5, 6 }) << high << kUtHighAdvice
                                  << QStringList { immunosuppressed };
}

void TestRules::uterus()
{
    QFETCH(CervixAnswers, answers);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);
    QFETCH(QStringList, decidedBy);

    compareEvaluation(zal::rules::uterus(answers), verdict, advice, decidedBy);
}

void TestRules::ksein_data()
{
    QTest::addColumn<BreastAnswers>("answers");
    addColumns();

    const QString none = QString::fromUtf8(kNotConcerned);
    // The full advice adds the mammography lines: the increased group gets them from 40, the
    // average group from 50, and the high group never in these rows.
    const QStringList increasedFull = kSeinIncreasedAdvice + kSeinIncreasedMammography;
    const QStringList averageFull = kSeinAverageAdvice + kSeinAverageMammography;

    QTest::addRow("40, no pregnancy: mammography from 40")
        << sein(40, false, -1) << kSeinIncreased << increasedFull << QStringList { kNoPregnancy };
    QTest::addRow("39, no pregnancy: no mammography yet") << sein(39, false,
        -1) << kSeinIncreased << kSeinIncreasedAdvice << QStringList { kNoPregnancy };
    QTest::addRow("55, first pregnancy before 35: mammography from 50") << sein(
        55, true, 1) << kSeinAverage << averageFull << QStringList { kSeinOver35, kFirstBefore35 };
    QTest::addRow("50, first pregnancy before 35") << sein(
        50, true, 1) << kSeinAverage << averageFull << QStringList { kSeinOver35, kFirstBefore35 };
    // At 49 the average group gets no mammography lines, while 50 and 55 do.
    QTest::addRow("49, first pregnancy before 35: no mammography yet") << sein(49, true,
        1) << kSeinAverage << kSeinAverageAdvice << QStringList { kSeinOver35, kFirstBefore35 };
    QTest::addRow("45, first pregnancy after 35")
        << sein(45, true, 0) << kSeinIncreased << increasedFull << QStringList { kFirstAfter35 };
    QTest::addRow("30, first pregnancy before 35") << sein(30, true,
        1) << kSeinAverage << kSeinAverageAdvice << QStringList { kFirstBefore35 };
    // At 35 the increased group gets no mammography yet, because those lines start at 40.
    QTest::addRow("35, first pregnancy after 35")
        << sein(35, true, 0) << kSeinIncreased << kSeinIncreasedAdvice
        << QStringList { kFirstAfter35 };
    // sein sets over35 false at 35, so only the first-pregnancy answer is named.
    QTest::addRow("35, first pregnancy before 35: age box unticked at 35") << sein(
        35, true, 1) << kSeinAverage << kSeinAverageAdvice << QStringList { kFirstBefore35 };
    // Surgery index 4 gives the same result as 0.
    QTest::addRow("other surgery weighs like none") << sein(55, true, 1, 0,
        4) << kSeinAverage << averageFull << QStringList { kSeinOver35, kFirstBefore35 };
    // One relative raises the group to increased and becomes the only answer named.
    QTest::addRow("one relative outranks a pregnancy before 35")
        << sein(55, true, 1, 1) << kSeinIncreased << increasedFull << QStringList { kFamilyOne };
    QTest::addRow("several relatives")
        << sein(55, true, 1, 2) << kSeinHigh << kSeinHighAdvice << QStringList { kFamilySeveral };
    // The high advice has no age-dependent lines at any age in these rows.
    QTest::addRow("several relatives at 30: no age-dependent lines")
        << sein(30, false, -1, 2) << kSeinHigh << kSeinHighAdvice << QStringList { kFamilySeveral };
    const char *const surgeries[]
        = { "Cancer invasif", "Epithélioma in situ", "Hyperplasie atypique" };
    // surgeries[surgery - 1] gives the caption for surgery indices 1 to 3, each of which gives
    // high.
    for (int surgery = 1; surgery <= 3; ++surgery) {
        QTest::addRow("operated: %s", surgeries[surgery - 1])
            << sein(55, true, 1, 0, surgery) << kSeinHigh << kSeinHighAdvice
            << QStringList { u"Opérée d'un sein : "_s + QString::fromUtf8(surgeries[surgery - 1]) };
    }
    // When family history and surgery both decide high, family history is named first.
    QTest::addRow("several relatives and invasive cancer, in page order")
        << sein(60, false, -1, 2, 1) << kSeinHigh << kSeinHighAdvice
        << QStringList { kFamilySeveral, u"Opérée d'un sein : Cancer invasif"_s };
    QTest::addRow("no pregnancy and one relative, in page order") << sein(60, false, -1,
        1) << kSeinIncreased << increasedFull << QStringList { kNoPregnancy, kFamilyOne };
    QTest::addRow("25, questions still disabled: no pregnancy") << sein(
        25, false, -1) << kSeinIncreased << kSeinIncreasedAdvice << QStringList { kNoPregnancy };

    // The first-pregnancy answer only counts while its question is enabled.
    BreastAnswers leftOver = sein(40, false, 0);
    QTest::addRow("no pregnancy, left-over 'after 35' answer ignored")
        << leftOver << kSeinIncreased << increasedFull << QStringList { kNoPregnancy };
    // At 30, a ticked pregnancy with its follow-up disabled gives not concerned and names "Age >
    // 35 ans : non".
    BreastAnswers disabledBefore = sein(30, true, 1);
    disabledBefore.firstPregnancyEnabled = false;
    QTest::addRow("30, pregnancy, disabled first-pregnancy answer: not concerned")
        << disabledBefore << none << kNoScreeningAdvice
        << QStringList { u"Age > 35 ans : non"_s, kNoFactor };
    BreastAnswers disabledAfter = sein(40, true, 0);
    disabledAfter.firstPregnancyEnabled = false;
    // At 40 with the follow-up disabled, the age box alone gives the average group.
    QTest::addRow("40, pregnancy, disabled 'after 35' answer: the age box decides")
        << disabledAfter << kSeinAverage << kSeinAverageAdvice << QStringList { kSeinOver35 };
}

void TestRules::ksein()
{
    QFETCH(BreastAnswers, answers);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);
    QFETCH(QStringList, decidedBy);

    compareEvaluation(zal::rules::ksein(answers), verdict, advice, decidedBy);
}

// The questionnaire's gate reads "over 35" from the age; the page's reads the box, whatever the
// age.
void TestRules::kseinQuestionnaireReadsTheAge_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("box");
    QTest::addColumn<BreastAgeGate>("gate");
    QTest::addColumn<QStringList>("decidedBy");
    const QStringList over35 = { kSeinOver35, kFirstBefore35 };
    const QStringList under35 = { kFirstBefore35 };
    QTest::addRow("page, box ticked at 30") << 30 << true << BreastAgeGate::AgeBox << over35;
    QTest::addRow("page, box unticked at 40") << 40 << false << BreastAgeGate::AgeBox << under35;
    QTest::addRow("questionnaire, 35") << 35 << true << BreastAgeGate::AgeOnly << under35;
    // The questionnaire shows no age box: the age itself is named.
    QTest::addRow("questionnaire, 36") << 36 << false << BreastAgeGate::AgeOnly
                                       << QStringList { u"Age : 36 ans"_s, kFirstBefore35 };
}

void TestRules::kseinQuestionnaireReadsTheAge()
{
    QFETCH(int, age);
    QFETCH(bool, box);
    QFETCH(BreastAgeGate, gate);
    QFETCH(QStringList, decidedBy);
    // A pregnancy before 35 keeps the group average in every row, so only the gate's reading of
    // the age changes decidedBy.
    BreastAnswers answers = sein(age, true, 1);
    // This overrides the over35 flag that sein derived from the age, so the box can disagree with
    // the age, as in "box ticked at 30".
    answers.over35 = box;
    answers.gate = gate;
    QCOMPARE(toList(zal::rules::ksein(answers).decidedBy), decidedBy);
}

void TestRules::youngBreast()
{
    // youngBreast takes only an age and gives the feminine verdict, one no-screening line, and the
    // age as what decided.
    compareEvaluation(zal::rules::youngBreast(25), u"Non concernée"_s,
        { u"Pas de dépistage proposé"_s }, { u"Age : 25 ans"_s });
}

// Only the exact masculine text hides "Valider": the breast's feminine form leaves it shown.
void TestRules::validationOfferedByTheText_data()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("offered");
    QTest::addRow("not concerned") << u"Non concerné"_s << false;
    // The feminine "Non concernée" and an empty string both offer validation; only the exact
    // masculine text hides it.
    QTest::addRow("not concerned, feminine") << u"Non concernée"_s << true;
    QTest::addRow("to be determined") << u"A déterminer"_s << true;
    QTest::addRow("average") << u"Groupe à risque moyen"_s << true;
    QTest::addRow("empty") << QString() << true;
}

void TestRules::validationOfferedByTheText()
{
    QFETCH(QString, verdict);
    QFETCH(bool, offered);
    // The QString is converted with toStdString (UTF-8), so the accented text reaches the rule
    // encoded as UTF-8.
    QCOMPARE(verdictOffersValidation(verdict.toStdString()), offered);
}

void TestRules::defaultVerdicts()
{
    // defaultVerdict returns UTF-8 text; only the two groups used for default verdicts are
    // checked.
    QCOMPARE(QString::fromUtf8(defaultVerdict(RiskGroup::NotConcerned)), u"Non concerné"_s);
    QCOMPARE(QString::fromUtf8(defaultVerdict(RiskGroup::ToBeDetermined)), u"A déterminer"_s);
}

// Each named gate around its threshold: the pages' boxes are strict, the two breast variants
// differ at 25 exactly.
void TestRules::ageGates_data()
{
    using namespace zal::rules::age;
    QTest::addColumn<bool>("holds");
    QTest::addColumn<bool>("expected");
    // Each gate is called in the _data slot when its row is built; the test slot only compares the
    // stored result with the expected one.
    const auto row = [](const char *name, bool holds, bool expected) {
        QTest::addRow("%s", name) << holds << expected;
    };
    row("prostate 50", prostateOver50(50), false);
    row("prostate 51", prostateOver50(51), true);
    row("skin box 40", skinBoxTicked(40), false);
    row("skin box 41", skinBoxTicked(41), true);
    row("mouth box 50", mouthBoxTicked(50), false);
    row("mouth box 51", mouthBoxTicked(51), true);
    row("colorectal box 45", colorectalBoxTicked(45), false);
    row("colorectal box 46", colorectalBoxTicked(46), true);
    // The box gates are strict (35 false, 36 true), the same threshold sein uses for over35.
    row("breast box 35", breastBoxTicked(35), false);
    row("breast box 36", breastBoxTicked(36), true);
    row("skin rule 39 too young", skinTooYoung(39), true);
    row("skin rule 40", skinTooYoung(40), false);
    row("mouth rule 49 too young", mouthTooYoung(49), true);
    row("mouth rule 50", mouthTooYoung(50), false);
    // The colorectal average gate includes 45, while the colorectal box only holds from 46.
    row("colorectal average 44", colorectalAverageByAge(44), false);
    row("colorectal average 45", colorectalAverageByAge(45), true);
    row("breast questions 25", breastQuestionsOpen(25), false);
    row("breast questions 26", breastQuestionsOpen(26), true);
    // firstPregnancyBefore35Only holds up to 34 and stops at 35.
    row("first pregnancy 34", firstPregnancyBefore35Only(34), true);
    row("first pregnancy 35", firstPregnancyBefore35Only(35), false);
    row("skin dialog 39", skinDialogFactorsOpen(39), false);
    row("skin dialog 40", skinDialogFactorsOpen(40), true);
    row("wizard mouth 50", wizardAsksMouth(50), false);
    row("wizard mouth 51", wizardAsksMouth(51), true);
    // The two breast variants differ only at 25: the profile refresh is not concerned up to 24,
    // the wizard up to 25.
    row("refresh breast 24", breastNotConcerned(BreastNotConcerned::ProfileRefresh, 24), true);
    row("refresh breast 25", breastNotConcerned(BreastNotConcerned::ProfileRefresh, 25), false);
    row("wizard breast 25", breastNotConcerned(BreastNotConcerned::Wizard, 25), true);
    row("wizard breast 26", breastNotConcerned(BreastNotConcerned::Wizard, 26), false);
}

void TestRules::ageGates()
{
    QFETCH(bool, holds);
    QFETCH(bool, expected);
    QCOMPARE(holds, expected);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object; these rules only need
// plain data.
QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
