// SPDX-License-Identifier: GPL-3.0-or-later
// What both readers share: the file's size and JSON checked before anything else, the shapes of
// FHIR JSON checked before each value is used, and the patient's name and sex as FHIR writes them.
// A reader stops at the first fault by throwing Refused, which its public function turns into a
// Refusal: no fault goes unnoticed, and the reading code stays free of error plumbing.
#pragma once

#include "assessment/identity.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

namespace zal::exchange {
struct IdentifierRule;
}

namespace zal::exchange::json {

struct Refused {
    QString reason;
};

[[noreturn]] void refuse(const QString &reason);
// A value of the file as a refusal quotes it: « value », cut short when long.
QString quoted(const QString &text);

// The first key given twice in one object of a JSON document that parses, and the byte offset of
// its second occurrence.
struct DuplicateKey {
    QString key;
    qsizetype offset;
};
std::optional<DuplicateKey> firstDuplicateKey(const QByteArray &json);

// The file as a JSON object whose resourceType is `resourceType`: refused when it is larger than
// kMaxFileSize, not JSON (the refusal says why in French, and at which byte), not an object,
// of another resource type, or when one of its objects gives a key twice.
QJsonObject readResource(const QByteArray &file, const QString &resourceType);

// The member `key` of `object` with the shape FHIR gives it, or empty when it is absent; refused
// when it has another shape. `where` names the object in the refusal ("le Patient").
QJsonArray arrayAt(const QJsonObject &object, const QString &key, const QString &where);
QJsonObject objectAt(const QJsonObject &object, const QString &key, const QString &where);
QString stringAt(const QJsonObject &object, const QString &key, const QString &where);
// The elements of an array that must all be objects.
QJsonObject objectIn(const QJsonValue &element, const QString &where);

// A FHIR Patient's identifiers, names, birth date and gender as written.
assessment::Identity patientIdentity(const QJsonObject &patient);
// The name the patient goes by, by its `use`: the official name, else the usual one, else one
// that states no use, else a temporary, maiden or anonymous one; an old name or a nickname only
// when there is nothing else. The first of equals. None when there is no name.
const assessment::IdentityName *shownName(const std::vector<assessment::IdentityName> &names);
// A name's text, else its given names and family ("Jeanne Dupont").
QString nameText(const assessment::IdentityName &name);
// The shown name of a FHIR Patient, made inert (inerttext.h); refused when too long.
QString patientName(const QJsonObject &patient);
// The practice's record id among a FHIR Patient's identifiers, by the rule of IdentifierRule
// (exchange.h); empty when the Patient has none of the practice's.
QString patientRecordId(const QJsonObject &patient, const IdentifierRule &rule);
// A reason of inerttext.h as a sentence of a refusal.
QString sentence(const QString &reason);
// A FHIR Patient's gender: female, male, or none for "other", "unknown" and an absent gender.
std::optional<bool> patientIsWoman(const QJsonObject &patient);
// The Patient's birthDate: none when absent; a partial or malformed date is refused.
std::optional<QDate> patientBirthDate(const QJsonObject &patient);

} // namespace zal::exchange::json
