// SPDX-License-Identifier: GPL-3.0-or-later
// The patient's record as the window shows it, in plain data for the exports: the header, and for
// every site of the patient its answers, verdict, strategy and what decided it. Reading it
// evaluates nothing and changes nothing.
#include "app/zal.h"

#include "report/compterendu.h"
#include "report/exportfile.h"
#include "toolkit/spinedit.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>

namespace zal::app {

namespace {

using report::RecordAnswer;

RecordAnswer choiceAnswer(const toolkit::TRadioGroup &group)
{
    RecordAnswer answer;
    answer.linkId = group.objectName();
    answer.text = group.title();
    answer.kind = RecordAnswer::Kind::Choice;
    answer.index = group.itemIndex();
    if (answer.index >= 0)
        answer.display = group.items().at(answer.index);
    return answer;
}

RecordAnswer booleanAnswer(const QAbstractButton &button)
{
    RecordAnswer answer;
    answer.linkId = button.objectName();
    answer.text = button.text();
    answer.checked = button.isChecked();
    return answer;
}

// Every question of the page, in its questions' order.
QList<RecordAnswer> pageAnswers(const pages::SitePage &page)
{
    QList<RecordAnswer> answers;
    for (const QWidget *question : page.questions()) {
        if (const auto *group = qobject_cast<const toolkit::TRadioGroup *>(question))
            answers.append(choiceAnswer(*group));
        else if (const auto *button = qobject_cast<const QAbstractButton *>(question))
            answers.append(booleanAnswer(*button));
    }
    return answers;
}

} // namespace

report::PatientRecord Tzal_main::patientRecord() const
{
    report::PatientRecord record;
    record.date = DateTimePicker1->date();
    record.name = p_name->text();
    record.woman = isWoman();
    record.age = p_age->value();
    for (const pages::Site *site : patientSites()) {
        const pages::SitePage &page = *sitePage(site->id);
        record.sites.append({ QString::fromLatin1(site->key), page.title(), page.verdict(),
            page.riskGroup().value_or(rules::RiskGroup::ToBeDetermined), page.adviceMemo()->lines(),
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
