// SPDX-License-Identifier: GPL-3.0-or-later
// The patient's record as the window shows it, in plain data for the exports: the header, and for
// every site of the patient its answers, verdict, strategy and what decided it. Reading it
// evaluates nothing and changes nothing.
#include "app/zal.h"

#include "report/compterendu.h"
#include "report/exportfile.h"
#include "toolkit/builders.h"
#include "toolkit/convert.h"
#include "toolkit/messages.h"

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
        record.sites.append({ QString::fromLatin1(site->key()), page.title(), page.verdict(),
            page.riskGroup().value_or(rules::RiskGroup::ToBeDetermined), page.strategy(),
            page.decisionNote(), page.decidedBy(), page.isEvaluated(), page.decidedHow(),
            pageAnswers(page) });
    }
    return record;
}

// A record is what the window decided, whole: an age the field accepts, and every verdict on show
// still what its page's answers give (an answer changed after "Valider" leaves the old verdict on
// show until the next one: such a record would contradict itself).
QString Tzal_main::recordRefusal() const
{
    const std::optional<int> age = toolkit::parseWholeNumber(p_age->text());
    if (p_age->text().trimmed().isEmpty())
        return QStringLiteral("L'âge du patient manque : tapez-le avant d'exporter.");
    if (!age || *age < p_age->minValue() || *age > p_age->maxValue())
        return QStringLiteral("L'âge du patient, « %1 », n'est pas un âge de %2 à %3 ans : "
                              "corrigez-le avant d'exporter.")
            .arg(p_age->text().left(20))
            .arg(p_age->minValue())
            .arg(p_age->maxValue());
    QStringList changed;
    for (const pages::Site *site : patientSites()) {
        if (!sitePage(site->id)->isVerdictCurrent(*age))
            changed << sitePage(site->id)->title();
    }
    if (!changed.isEmpty())
        return QStringLiteral("Des réponses ont changé depuis l'évaluation de : %1.\n"
                              "Cliquez « Valider » sur %2 avant d'exporter.")
            .arg(changed.join(QStringLiteral(", ")),
                changed.size() == 1 ? QStringLiteral("cette page") : QStringLiteral("ces pages"));
    return {};
}

bool Tzal_main::recordReady()
{
    const QString refusal = recordRefusal();
    if (refusal.isEmpty())
        return true;
    toolkit::informationBox(
        this, toolkit::applicationTitle(), refusal + QStringLiteral(" Rien n'a été écrit."));
    return false;
}

void Tzal_main::CompteRendu1Click()
{
    if (recordReady())
        report::exportCompteRendu(this, patientRecord());
}

void Tzal_main::ExportFhir1Click()
{
    if (recordReady())
        report::exportFhir(this, patientRecord());
}

} // namespace zal::app
