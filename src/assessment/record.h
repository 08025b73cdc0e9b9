// SPDX-License-Identifier: GPL-3.0-or-later
// The patient's record in plain data: the header and, for every site of the patient, its answers,
// its verdict, its strategy and what decided it, made from the assessment. The exports (the PDF
// compte rendu, the FHIR bundle) read only this, never the widgets.
#pragma once

#include "assessment/assessment.h"
#include "assessment/identity.h"
#include "rules/evaluation.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zal::assessment {

// One question of a site page and its answer.
struct RecordAnswer {
    enum class Kind { Boolean, Choice, Integer };
    QString linkId; // the control's objectName: "pcb1", "tabac", "sexe", "p_age"
    QString text; // the caption of the box, or the title of the radio group
    Kind kind = Kind::Boolean;
    bool checked = false; // Boolean
    int index = -1; // Choice: item index, -1 = unanswered
    QString display; // Choice: the chosen item's caption (empty when unanswered)
    int number = 0; // Integer (the age)
};

// One shown site: its page's title panel, risk panel, advice memo and decision note.
struct SiteRecord {
    QString id; // stable: "prostate","skin","melanoma","mouth","colorectal","cervix","breast"
    QString title; // the page's title panel, e.g. "Cancer de la Prostate", "Epithéliomas"
    QString verdict; // the risk panel's text
    rules::RiskGroup group = rules::RiskGroup::ToBeDetermined; // what the verdict means
    QStringList strategy; // the advice memo's lines as held ("" = empty line)
    QString decisionNote; // "Décidé par : a ; b" or "Pas encore évalué"
    QStringList decidedBy; // the deciding answers alone (empty when not evaluated)
    bool evaluated = false;
    rules::Method method = rules::Method::Page; // how the verdict was decided, when evaluated
    QList<RecordAnswer> answers; // every question of the page, in page order
};

struct PatientRecord {
    QDate date; // the header's date field
    QString name;
    QString recordId; // the practice's identifier of the patient, when it started ZAL with one
    Identity identity; // the patient as the practice's software gave it
    bool woman = false;
    int age = 50;
    QList<SiteRecord> sites; // the shown sites, in tab order
};

// The record of an assessment whose sex and age are known (assessment::missingForRecord): every
// site of the patient's sex with what its page shows, and the answers it was given (the age
// conditions of a site answered, as the age sets them).
PatientRecord recordOf(const Assessment &assessment);

// The header's sex as the window words it.
inline QString sexText(const PatientRecord &record)
{
    return record.woman ? QStringLiteral("Femme") : QStringLiteral("Homme");
}

} // namespace zal::assessment
