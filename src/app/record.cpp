// SPDX-License-Identifier: GPL-3.0-or-later
// The patient's record as the window shows it, in plain data for the exports: the header, and for
// every site of the patient its answers, verdict, strategy and what decided it. Reading it
// evaluates nothing and changes nothing.
#include "app/zal.h"

#include "report/compterendu.h"
#include "report/exportfile.h"
#include "toolkit/builders.h"

namespace zal::app {

namespace {

using report::RecordAnswer;

RecordAnswer recordAnswer(const questiontable::AnswerRow &row)
{
    RecordAnswer answer;
    answer.linkId = QString::fromLatin1(row.name);
    answer.text = toolkit::fromUtf8(row.caption);
    if (row.kind == questiontable::AnswerRow::Kind::Choice) {
        answer.kind = RecordAnswer::Kind::Choice;
        answer.index = row.index;
        answer.display = toolkit::fromUtf8(row.display);
    } else {
        answer.checked = row.checked;
    }
    return answer;
}

// Every question of the page, in its question table's order.
QList<RecordAnswer> pageAnswers(const pages::SitePage &page)
{
    QList<RecordAnswer> answers;
    for (const questiontable::AnswerRow &row : page.answerRows())
        answers.append(recordAnswer(row));
    return answers;
}

} // namespace

report::PatientRecord Tzal_main::patientRecord() const
{
    const PatientHeader header = patientHeader();
    report::PatientRecord record;
    record.date = header.date;
    record.name = header.name;
    record.recordId = m_recordId;
    record.woman = header.woman;
    record.age = header.age;
    for (const pages::Site *site : patientSites()) {
        const pages::SitePage &page = *sitePage(site->id);
        record.sites.append({ QString::fromLatin1(site->key), page.title(), page.verdict(),
            page.riskGroup().value_or(rules::RiskGroup::ToBeDetermined), page.strategy(),
            page.decisionNote(), page.decidedBy(), page.isEvaluated(), pageAnswers(page) });
    }
    return record;
}
void Tzal_main::CompteRendu1Click()
{
    report::exportCompteRendu(this, patientRecord());
}

void Tzal_main::ExportFhir1Click()
{
    report::exportFhir(this, patientRecord());
}

} // namespace zal::app
