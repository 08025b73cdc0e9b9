// SPDX-License-Identifier: GPL-3.0-or-later
// The patient's record as HL7 FHIR R4 data, for electronic health records: a Bundle of type
// "transaction", which a record system's FHIR server files as it is, holding the Patient, a
// QuestionnaireResponse with every answer of the shown sites, and one RiskAssessment per evaluated
// site. Entries have "urn:uuid:" full URLs and a request that creates their resource ("POST" of
// its type; the Patient's only when the server has no patient of the record id under the
// practice's system, "ifNoneExist"); the resources about the patient refer to it by its fullUrl,
// which resolves inside the bundle and which the server rewrites to the id it gives. Every
// resource carries a generated narrative of what it says.
#pragma once

#include "assessment/record.h"
#include "exchange/exchange.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace zal::exchange {

// The bundle:
//  - Patient: the identity received (identifiers, names, birth date) written back as it came,
//    its texts made inert; a record id no identifier holds as the medical record number ("MR"),
//    under the practice's system when known; a name typed in place of the received one as
//    HumanName.text first; gender "male" or "female";
//  - QuestionnaireResponse: questionnaire exchange::questionnaireCanonical(), status
//    "completed", subject the Patient, authored the date; items "sexe" (a coding) and "p_age"
//    (an integer), then one group item per site with answers
//    (linkId the site's id, text its title) holding an item per question: its linkId, its text
//    and, when answered, valueBoolean or valueCoding in answerSystem();
//  - RiskAssessment, for each evaluated site in order: status "final", subject the Patient,
//    occurrenceDateTime the date, basis the QuestionnaireResponse, prediction[0] with the title
//    as outcome.text, the verdict as qualitativeRisk (text, and a coding of its group in
//    riskGroupSystem() when riskGroupCode() has one (exchange.h)) and the deciding answers joined
//    by " ; " as rationale, mitigation the strategy lines joined by "\n".
// Texts lose the control characters FHIR strings may not hold (all but tab, CR, LF) and half
// characters become U+FFFD; empty texts are left out (FHIR strings may not be empty). Fresh UUIDs
// on every call.
QJsonObject fhirBundle(const assessment::PatientRecord &record);

// fhirBundle() as indented UTF-8 JSON.
QByteArray fhirJson(const assessment::PatientRecord &record);

} // namespace zal::exchange
