// SPDX-License-Identifier: GPL-3.0-or-later
// The record of an assessment: what the exports write, made from the model alone.
#include "assessment/record.h"

namespace zal::assessment {

namespace {

using questiontable::QuestionKind;

RecordAnswer recordAnswer(const questiontable::AnswerRow &row)
{
    RecordAnswer answer;
    answer.linkId = QString::fromLatin1(row.name);
    answer.text = QString::fromUtf8(row.caption);
    if (row.kind == questiontable::AnswerRow::Kind::Choice) {
        answer.kind = RecordAnswer::Kind::Choice;
        answer.index = row.index;
        answer.display = QString::fromUtf8(row.display);
    } else {
        answer.checked = row.checked;
    }
    return answer;
}

// The site's questions that were answered, in its table's order; a site answered also gives the
// age conditions the age set on its page, and names each of its choices, answered or not (as the
// window's record does: an item without an answer).
QList<RecordAnswer> answersOf(const SiteState &site)
{
    QList<RecordAnswer> answers;
    if (!site.touched())
        return answers;
    questiontable::withTable(site.answers, [&](const auto &held, auto table) {
        for (const auto &question : table) {
            if (question.kind == QuestionKind::Mirror)
                continue;
            const bool alwaysNamed = question.kind == QuestionKind::AgeBox
                || question.kind == QuestionKind::RadioButton
                || question.kind == QuestionKind::RadioGroup;
            if (!alwaysNamed && !site.answered.contains(question.name))
                continue;
            const auto rows = questiontable::answerRows(decltype(table)(&question, 1), held);
            answers.append(recordAnswer(rows.front()));
        }
    });
    return answers;
}

QStringList toStringList(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

SiteRecord siteRecord(const SiteState &site, SiteId id)
{
    const questiontable::SiteInfo &info = questiontable::siteInfo(id);
    const Outcome outcome = site.outcome.value_or(Outcome {});
    SiteRecord record;
    record.id = QString::fromLatin1(info.key);
    record.title = QString::fromUtf8(info.title);
    record.verdict = QString::fromStdString(outcome.verdict);
    record.group = outcome.group;
    record.strategy = toStringList(outcome.strategy);
    record.decidedBy = toStringList(outcome.decidedBy);
    record.evaluated = outcome.evaluated();
    record.decisionNote = record.evaluated
        ? QStringLiteral("Décidé par : ") + record.decidedBy.join(QStringLiteral(" ; "))
        : QStringLiteral("Pas encore évalué");
    record.method = outcome.method;
    record.answers = answersOf(site);
    return record;
}

} // namespace

PatientRecord recordOf(const Assessment &assessment)
{
    const Header &header = assessment.header;
    PatientRecord record;
    record.date = header.date;
    record.name = header.name;
    record.recordId = header.recordId;
    record.identity = header.identity;
    record.woman = header.woman.value_or(false);
    record.age = header.age.value_or(0);
    for (const SiteId id : assessment.patientSites())
        record.sites.append(siteRecord(assessment.site(id), id));
    return record;
}

} // namespace zal::assessment
