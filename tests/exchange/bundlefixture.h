// SPDX-License-Identifier: GPL-3.0-or-later
// Patients whose answers are filled through the question tables from a pattern, exported as the
// main window exports them (every question of the table, the rules' verdict when there is one),
// and each site's answers described field by field for comparing what a file gives back.
#pragma once

#include "exchange/exchange.h"
#include "exchange/fhirwriter.h"
#include "questiontable/sitetables.h"

#include <QStringList>

namespace zal::testing {

using exchange::Site;
using exchange::SiteAnswers;
using questiontable::QuestionKind;

// The titles of the site pages, as the physician reads them.
inline QString pageTitle(Site site)
{
    static const char *const titles[] = { "Cancer de la Prostate", "Epithéliomas", "Mélanomes",
        "Cancer de la bouche et Oropharynx", "Cancer Colo-Rectal", "Cancer Col utérin",
        "Cancer Sein" };
    return QString::fromUtf8(titles[int(site)]);
}

inline SiteAnswers defaultsOf(Site site)
{
    switch (site) {
    case Site::Prostate:
        return rules::ProstateAnswers {};
    case Site::Skin:
        return rules::SkinAnswers {};
    case Site::Melanoma:
        return rules::MelanomaAnswers {};
    case Site::Mouth:
        return rules::MouthAnswers {};
    case Site::Colorectal:
        return rules::ColorectalAnswers {};
    case Site::Cervix:
        return rules::CervixAnswers {};
    case Site::Breast:
        return rules::BreastAnswers {};
    }
    return rules::ProstateAnswers {};
}

// What a page shows of the answers: the age boxes ticked from the age (the questions it keeps
// closed keep their answers, greyed out), and the hidden states as the forms keep them.
inline void asThePageShows(rules::ProstateAnswers &answers, int age)
{
    answers.ageAtMost50 = age <= 50;
}
inline void asThePageShows(rules::SkinAnswers &answers, int age)
{
    answers.over40Box = age > 40;
}
inline void asThePageShows(rules::MelanomaAnswers &, int) { }
inline void asThePageShows(rules::MouthAnswers &answers, int age)
{
    answers.over50Box = age > 50;
    answers.smoker = rules::smokerFromTobacco(answers.tobaccoIndex);
}
inline void asThePageShows(rules::ColorectalAnswers &answers, int age)
{
    answers.over45Box = age > 45;
}
inline void asThePageShows(rules::CervixAnswers &, int) { }
inline void asThePageShows(rules::BreastAnswers &answers, int age)
{
    answers.over35 = age > 35;
    answers.firstPregnancyEnabled = answers.pregnancy;
}

// The answers a form would hold, each question answered from `pattern`: a box ticked or not, a
// radio group on one of its items or none, then as the page shows them.
inline SiteAnswers patternAnswers(Site site, unsigned pattern, int age)
{
    SiteAnswers answers = defaultsOf(site);
    std::visit(
        [&](auto &held) {
            using Answers = std::decay_t<decltype(held)>;
            unsigned bits = pattern * 2654435761u;
            for (const auto &question : questiontable::questionsOf<Answers>()) {
                bits = bits * 1103515245u + 12345u;
                const unsigned draw = bits >> 16;
                if (question.kind == QuestionKind::RadioGroup)
                    *question.field.index(held) = int(draw % (question.items.size() + 1)) - 1;
                else if (question.kind != QuestionKind::Mirror)
                    *question.field.flag(held) = draw % 2 == 1;
            }
            if constexpr (requires { held.age; })
                held.age = age;
            asThePageShows(held, age);
        },
        answers);
    return answers;
}

// Every field of the answers, named: each question of the table (the mirrors too), the age and
// the state kept beside the questions.
inline QString describe(const SiteAnswers &answers)
{
    return std::visit(
        [](const auto &held) {
            using Answers = std::decay_t<decltype(held)>;
            QStringList fields;
            for (const auto &question : questiontable::questionsOf<Answers>()) {
                const QString value = question.kind == QuestionKind::RadioGroup
                    ? QString::number(questiontable::indexOf(question, held))
                    : QString::number(questiontable::flagOf(question, held));
                fields << QLatin1String(question.name) + QLatin1Char('=') + value;
            }
            if constexpr (requires { held.age; })
                fields << QStringLiteral("age=%1").arg(held.age);
            if constexpr (requires { held.gate; })
                fields << QStringLiteral("gate=%1").arg(int(held.gate));
            if constexpr (std::is_same_v<Answers, rules::ColorectalAnswers>)
                fields << QStringLiteral("consultAgeBox=%1").arg(held.consultAgeBox);
            if constexpr (std::is_same_v<Answers, rules::BreastAnswers>)
                fields
                    << QStringLiteral("firstPregnancyEnabled=%1").arg(held.firstPregnancyEnabled);
            return fields.join(QLatin1Char(' '));
        },
        answers);
}

// The site as the main window puts it in the record: every question through the table.
inline assessment::SiteRecord siteRecord(Site site, const SiteAnswers &answers, bool evaluate)
{
    assessment::SiteRecord record;
    record.id = QLatin1String(exchange::siteKey(site));
    record.title = pageTitle(site);
    std::visit(
        [&](const auto &held) {
            using Answers = std::decay_t<decltype(held)>;
            for (const questiontable::AnswerRow &row :
                questiontable::answerRows(questiontable::questionsOf<Answers>(), held)) {
                assessment::RecordAnswer answer;
                answer.linkId = QLatin1String(row.name);
                answer.text = QString::fromUtf8(row.caption);
                if (row.kind == questiontable::AnswerRow::Kind::Choice) {
                    answer.kind = assessment::RecordAnswer::Kind::Choice;
                    answer.index = row.index;
                    answer.display = QString::fromUtf8(row.display);
                } else {
                    answer.checked = row.checked;
                }
                record.answers.append(answer);
            }
            const std::optional<rules::Evaluation> evaluation
                = evaluate ? rules::decide(held) : std::nullopt;
            if (evaluation) {
                record.evaluated = true;
                record.group = evaluation->group;
                record.verdict = QString::fromStdString(evaluation->verdict);
            }
        },
        answers);
    return record;
}

// A patient with every site of the sex answered from `pattern`; every other site evaluated.
struct Patient {
    assessment::PatientRecord record;
    std::vector<std::pair<Site, SiteAnswers>> answers;
};
inline Patient patternPatient(bool woman, int age, unsigned pattern)
{
    Patient patient;
    patient.record.date = QDate(2026, 12, 13).addDays(pattern);
    patient.record.name = woman ? QStringLiteral("Jeanne Dupont") : QStringLiteral("Paul Martin");
    patient.record.woman = woman;
    patient.record.age = age;
    for (int s = 0; s < exchange::kSiteCount; ++s) {
        const Site site = Site(s);
        if (!exchange::siteAppliesTo(site, woman))
            continue;
        const SiteAnswers answers = patternAnswers(site, pattern + unsigned(s), age);
        patient.answers.emplace_back(site, answers);
        patient.record.sites.append(siteRecord(site, answers, (pattern + unsigned(s)) % 2 == 0));
    }
    return patient;
}

} // namespace zal::testing
