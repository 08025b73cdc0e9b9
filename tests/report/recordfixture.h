// SPDX-License-Identifier: GPL-3.0-or-later
// Patient records as the main window would hand them to the exports: every question of each site
// page under its control's name, and verdicts, strategies and deciding answers from the real rules.
// Shared by the report tests and the benchmarks.
#pragma once

#include "assessment/record.h"
#include "rules/captions.h"
#include "rules/evaluation.h"

#include <QStringList>

#include <optional>

namespace zal::testing {

using assessment::PatientRecord;
using assessment::RecordAnswer;
using assessment::SiteRecord;

inline QString utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

inline RecordAnswer box(const char *linkId, const char *caption, bool checked)
{
    RecordAnswer answer;
    answer.linkId = QString::fromLatin1(linkId);
    answer.text = QString::fromUtf8(caption);
    answer.kind = RecordAnswer::Kind::Boolean;
    answer.checked = checked;
    return answer;
}

template <std::size_t N>
RecordAnswer choice(
    const char *linkId, const char *caption, const std::array<const char *, N> &items, int index)
{
    RecordAnswer answer;
    answer.linkId = QString::fromLatin1(linkId);
    answer.text = QString::fromUtf8(caption);
    answer.kind = RecordAnswer::Kind::Choice;
    answer.index = index;
    if (index >= 0 && std::size_t(index) < N)
        answer.display = QString::fromUtf8(items[std::size_t(index)]);
    return answer;
}

// A site as its page shows it after "Valider" (or before, when `evaluation` is empty).
inline SiteRecord site(const char *id, const char *title,
    const std::optional<rules::Evaluation> &evaluation, QList<RecordAnswer> answers)
{
    SiteRecord record;
    record.id = QString::fromLatin1(id);
    record.title = QString::fromUtf8(title);
    record.answers = std::move(answers);
    if (!evaluation) {
        record.verdict = QString::fromUtf8(rules::kToBeDetermined);
        record.decisionNote = QStringLiteral("Pas encore évalué");
        return record;
    }
    record.evaluated = true;
    record.verdict = utf8(evaluation->verdict);
    record.group = evaluation->group;
    for (const std::string &line : evaluation->advice)
        record.strategy.append(utf8(line));
    for (const std::string &caption : evaluation->decidedBy)
        record.decidedBy.append(utf8(caption));
    record.decisionNote
        = QStringLiteral("Décidé par : ") + record.decidedBy.join(QStringLiteral(" ; "));
    return record;
}

namespace sites {

using namespace rules::captions;

inline SiteRecord prostate(int age)
{
    rules::ProstateAnswers answers;
    answers.ageAtMost50 = age <= 50;
    answers.lifeExpectancyOver10 = true;
    return site("prostate", "Cancer de la Prostate", rules::prostate(answers),
        { box("pros_a1", kProstateAgeAtMost50, answers.ageAtMost50),
            box("pros_a2", kProstateAgeOver50, !answers.ageAtMost50),
            box("pros_a3", kProstateLifeExpectancy, answers.lifeExpectancyOver10) });
}

inline SiteRecord skin(int age, bool keratosis)
{
    rules::SkinAnswers answers;
    answers.age = age;
    answers.factors[0] = keratosis;
    QList<RecordAnswer> questions { box("pcb0", kSkinOver40, false) };
    for (std::size_t i = 0; i < kSkinFactors.size(); ++i) {
        const QByteArray name = "pcb" + QByteArray::number(qulonglong(i + 1));
        questions.append(box(name.constData(), kSkinFactors[i], answers.factors[i]));
    }
    return site("skin", "Epithéliomas", rules::epithelioma(answers), questions);
}

inline SiteRecord melanoma()
{
    rules::MelanomaAnswers answers;
    answers.findings[2] = true; // a phenotype sensitive to the sun
    QList<RecordAnswer> questions;
    for (std::size_t i = 0; i < kMelanomaFindings.size(); ++i) {
        const QByteArray name = "mela" + QByteArray::number(qulonglong(i + 1));
        questions.append(box(name.constData(), kMelanomaFindings[i], answers.findings[i]));
    }
    return site("melanoma", "Mélanomes", rules::melanome(answers), questions);
}

inline SiteRecord mouth(int age, int tobacco, int alcohol)
{
    rules::MouthAnswers answers;
    answers.age = age;
    answers.tobaccoIndex = tobacco;
    answers.smoker = tobacco == 1;
    answers.alcoholIndex = alcohol;
    return site("mouth", "Cancer de la bouche et Oropharynx", rules::korl(answers),
        { box("orl_q0", kMouthOver50, false),
            choice("tabac", kMouthTobacco, kMouthTobaccoItems, tobacco),
            choice("orl_q2", kMouthAlcohol, kMouthAlcoholItems, alcohol),
            box("orl_q3", kMouthTreatedCancer, false), box("orl_q4", kMouthLeukoplakia, false),
            box("orl_q5", kMouthLichen, false) });
}

inline SiteRecord colorectal(int age, bool polyp)
{
    rules::ColorectalAnswers answers;
    answers.age = age;
    answers.history[0] = polyp;
    QList<RecordAnswer> questions { box("colo_q0", kColorectalOver45, false) };
    for (std::size_t i = 0; i < kColorectalHistory.size(); ++i) {
        const QByteArray name = "colo_q" + QByteArray::number(qulonglong(i + 1));
        questions.append(box(name.constData(), kColorectalHistory[i], answers.history[i]));
    }
    return site("colorectal", "Cancer Colo-Rectal", rules::colorectal(answers), questions);
}

inline SiteRecord cervix()
{
    rules::CervixAnswers answers;
    answers.sexualActivity = true;
    answers.startIndex = 0;
    answers.dysplasia = true;
    return site("cervix", "Cancer Col utérin", rules::uterus(answers),
        { box("ut_q1", kCervixSexualActivity, true),
            choice("ut_q2", kCervixStart, kCervixStartItems, answers.startIndex),
            box("ut_q3", kCervixPartners, false), box("ut_q4", kCervixStd, false),
            box("ut_q5", kCervixDysplasia, true), box("ut_q6", kCervixImmunosuppressed, false) });
}

inline SiteRecord breast(int age)
{
    rules::BreastAnswers answers;
    answers.age = age;
    answers.over35 = age > 35;
    answers.pregnancy = true;
    answers.firstPregnancyEnabled = true;
    answers.firstPregnancyIndex = 1;
    answers.familyIndex = 1;
    return site("breast", "Cancer Sein", rules::ksein(answers),
        { box("sein_q0", kBreastOver35, answers.over35),
            box("sein_q1", kBreastPregnancy, answers.pregnancy),
            choice("sein_q2", kBreastFirstPregnancy, kBreastFirstPregnancyItems,
                answers.firstPregnancyIndex),
            choice("sein_q3", kBreastFamily, kBreastFamilyItems, answers.familyIndex),
            choice("sein_q4", kBreastSurgery, kBreastSurgeryItems, answers.surgeryIndex) });
}

} // namespace sites

// A woman of 60 with her six sites evaluated, in tab order; among them a memo with an empty line
// (breast), indented lines (skin), radio answers (mouth, cervix, breast).
inline PatientRecord womanOf60(const QString &name = QStringLiteral("Dupont Jeanne"))
{
    PatientRecord record;
    record.date = QDate(2026, 12, 13);
    record.name = name;
    record.woman = true;
    record.age = 60;
    record.sites = { sites::skin(60, true), sites::melanoma(), sites::mouth(60, 1, 0),
        sites::colorectal(60, true), sites::cervix(), sites::breast(60) };
    return record;
}

// A man of 50 with his five sites, in tab order: the prostate evaluated, the mouth not yet (its
// radio groups unanswered), the others evaluated.
inline PatientRecord manOf50(const QString &name = QStringLiteral("Martin Paul"))
{
    PatientRecord record;
    record.date = QDate(2025, 1, 31);
    record.name = name;
    record.woman = false;
    record.age = 50;
    SiteRecord mouth = sites::mouth(50, -1, -1);
    record.sites = { sites::prostate(50), sites::skin(50, false), sites::melanoma(), mouth,
        sites::colorectal(50, false) };
    return record;
}

// Every site of the program, evaluated, for a woman of 60: one more than a woman's window shows
// (the prostate), as an upper bound of what an export lays out.
inline PatientRecord allSevenSites()
{
    PatientRecord record = womanOf60();
    record.sites.prepend(sites::prostate(60));
    return record;
}

// Names that have broken exports elsewhere: markup, right-to-left scripts, emoji, control
// characters and half a character, and the longest name a QLineEdit holds (32,767 characters)
// without a blank to break at.
struct BadName {
    const char *label;
    QString name;
};
inline QList<BadName> badNames()
{
    return {
        { "markup: tags, ampersand, quotes",
            QStringLiteral("<b>Dupont</b> & \"Fils\" <script>alert('x')</script>") },
        { "text that reads as entities", QStringLiteral("Martin &amp; &lt;i&gt; &#65;") },
        { "right-to-left: Hebrew and Arabic", QStringLiteral("כהן דוד محمد علي") },
        { "emoji: a sequence, a ribbon, a flag",
            QStringLiteral("Zoé 👩‍⚕️ 🎗️ 🇫🇷") },
        { "control characters and a lone surrogate",
            QStringLiteral("Dupont\tJeanne\u0001\u001b[31m") + QChar(0xD800) },
        { "32,767 characters without a blank", QString(32767, QLatin1Char('X')) },
    };
}

} // namespace zal::testing
