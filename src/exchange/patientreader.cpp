// SPDX-License-Identifier: GPL-3.0-or-later
// The patient a practice's software starts ZAL with: a FHIR R4 Patient; which of its identifiers
// is the practice's record id; and what a file says of the patient that cannot be true.
#include "exchange/exchange.h"
#include "exchange/inerttext.h"
#include "exchange/jsonreading.h"

#include <QJsonArray>

#include <algorithm>
#include <optional>

#include <vector>

namespace zal::exchange {

namespace {

// Whether a coding's system is HL7 v2 table 0203 of identifier types: its URL in FHIR R4, the
// older URL of the earlier versions that record systems still write, or no system at all (a type
// code alone, which ZAL reads as the table's).
bool isIdentifierTypeTable(const QString &system)
{
    // The empty QString in the list is what lets a coding with no system count as the table's. A
    // URL written with other case, or with a trailing slash, does not match, because
    // QStringList::contains compares case-sensitively by default.
    static const QStringList kTables { QStringLiteral(
                                           "http://terminology.hl7.org/CodeSystem/v2-0203"),
        QStringLiteral("http://hl7.org/fhir/v2/0203"), QString() };
    return kTables.contains(system);
}

// One entry of Patient.identifier, cut down to what choosing the record id needs. Its type codes
// keep only table 0203's codes, upper-cased.
struct Identifier {
    QString system;
    QString value;
    QStringList types; // codes of table 0203
};

// Reads the identifiers in file order. Every coding's type code goes through the table check
// before the value is looked at, and "mr" is stored as "MR" so later comparisons ignore case.
std::vector<Identifier> identifiersOf(const QJsonObject &patient)
{
    const QString where = QStringLiteral("le Patient");
    std::vector<Identifier> identifiers;
    for (const QJsonValue &element : json::arrayAt(patient, QStringLiteral("identifier"), where)) {
        const QJsonObject object = json::objectIn(element, where);
        Identifier identifier { json::stringAt(object, QStringLiteral("system"), where),
            json::stringAt(object, QStringLiteral("value"), where), {} };
        const QJsonObject type = json::objectAt(object, QStringLiteral("type"), where);
        for (const QJsonValue &coding : json::arrayAt(type, QStringLiteral("coding"), where)) {
            const QJsonObject code = json::objectIn(coding, where);
            if (isIdentifierTypeTable(json::stringAt(code, QStringLiteral("system"), where)))
                identifier.types << json::stringAt(code, QStringLiteral("code"), where).toUpper();
        }
        // An identifier with no value can never be the record id. Left in, it would also count as
        // one more candidate and make chosen refuse the file.
        if (!identifier.value.isEmpty())
            identifiers.push_back(identifier);
    }
    return identifiers;
}

// Either sign is enough to make an identifier national. An identifier typed NI in a practice's own
// system is therefore never taken as the record id.
bool isNational(const Identifier &identifier)
{
    static const QStringList nationalTypes { QStringLiteral("NI"), QStringLiteral("NH"),
        QStringLiteral("SS") };
    return isNationalIdentifierSystem(identifier.system)
        || std::any_of(identifier.types.cbegin(), identifier.types.cend(),
            [](const QString &type) { return nationalTypes.contains(type); });
}

// The identifiers that are not national and pass `keep`.
template <typename Keep>
std::vector<Identifier> practiceIdentifiers(const std::vector<Identifier> &all, Keep keep)
{
    std::vector<Identifier> kept;
    for (const Identifier &identifier : all) {
        // Duplicates are matched by value only and against kept identifiers only. For example, {A,
        // "42", MR} followed by {B, "42", MR} keeps just the A entry. A national identifier
        // holding "42" does not hide a later practice identifier with that value.
        const bool again = std::any_of(kept.cbegin(), kept.cend(),
            [&](const Identifier &one) { return one.value == identifier.value; });
        if (!isNational(identifier) && keep(identifier) && !again)
            kept.push_back(identifier);
    }
    return kept;
}

QString systemsOf(const std::vector<Identifier> &identifiers)
{
    QStringList systems;
    for (const Identifier &identifier : identifiers)
        systems << json::quoted(
            identifier.system.isEmpty() ? QStringLiteral("sans système") : identifier.system);
    return systems.join(QStringLiteral(", "));
}

// Two paths. With rule.system set, exactly one non-national identifier of that system must exist.
// Without it, identifiers typed MR are preferred, then any non-national one. refuse must not
// return here, since front() follows it.
std::optional<Identifier> chosen(const std::vector<Identifier> &all, const IdentifierRule &rule)
{
    static const QString chooseOne
        = QStringLiteral(" : zal --id-system SYSTEME (ou --record-id) désigne celui du dossier.");
    if (!rule.system.isEmpty()) {
        const std::vector<Identifier> bySystem = practiceIdentifiers(
            all, [&](const Identifier &identifier) { return identifier.system == rule.system; });
        if (bySystem.empty())
            json::refuse(QStringLiteral("Le Patient n'a pas d'identifiant du système %1.")
                             .arg(json::quoted(rule.system)));
        if (bySystem.size() > 1)
            json::refuse(QStringLiteral("Le Patient a plusieurs identifiants du système %1.")
                             .arg(json::quoted(rule.system)));
        return bySystem.front();
    }
    const std::vector<Identifier> records
        = practiceIdentifiers(all, [](const Identifier &identifier) {
              return identifier.types.contains(QStringLiteral("MR"));
          });
    // Example: a NIR under the national OID plus an untyped "123" gives empty records. others is
    // then ["123"], and "123" becomes the record id.
    const std::vector<Identifier> others = records.empty()
        ? practiceIdentifiers(all, [](const Identifier &) { return true; })
        : records;
    if (others.size() > 1)
        json::refuse(QStringLiteral("Le Patient a plusieurs identifiants (%1), aucun n'est "
                                    "désigné comme celui du dossier")
                         .arg(systemsOf(others))
            + chooseOne);
    // No candidate is not an error: the patient simply has no record id.
    if (others.empty())
        return std::nullopt;
    return others.front();
}

// Every field is read from the one Patient resource that readResource returned.
Patient readPatientResource(const QByteArray &file, const IdentifierRule &rule)
{
    const QJsonObject resource = json::readResource(file, QStringLiteral("Patient"));
    Patient patient;
    patient.name = json::patientName(resource);
    patient.woman = json::patientIsWoman(resource);
    patient.birthDate = json::patientBirthDate(resource);
    patient.recordId = json::patientRecordId(resource, rule);
    patient.identity = json::patientIdentity(resource);
    // This must come after the identity is assigned, or the whole-object assignment would
    // overwrite it. It is empty when the record id was chosen by type rather than by system.
    patient.identity.recordSystem = rule.system;
    return patient;
}

// Dates in messages are written as yyyy-MM-dd.
QString iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

bool isNationalIdentifierSystem(const QString &system)
{
    // France's INS (NIR, NIA) and the other identifiers of the same national branch. A URN's
    // scheme and namespace are case-insensitive, and an OID has no letters: the whole is compared
    // without case, blanks around it dropped.
    static const QString national = QStringLiteral("urn:oid:1.2.250.1.213.1.4");
    const QString written = system.trimmed();
    // The trailing dot confines the prefix match to sub-arcs. "urn:oid:1.2.250.1.213.1.4.8"
    // matches, while "urn:oid:1.2.250.1.213.1.40" does not.
    return written.compare(national, Qt::CaseInsensitive) == 0
        || written.startsWith(national + u'.', Qt::CaseInsensitive);
}

// A missing or invalid birth date leaves the birthDate that patient.identity already holds.
assessment::Identity identityOf(const Patient &patient)
{
    assessment::Identity identity = patient.identity;
    if (patient.birthDate && patient.birthDate->isValid())
        identity.birthDate = patient.birthDate->toString(Qt::ISODate);
    return identity;
}

QString json::patientRecordId(const QJsonObject &patient, const IdentifierRule &rule)
{
    // When the rule ignores identifiers, none are read, so a file with several candidates is not
    // refused.
    if (rule.ignored)
        return {};
    const std::optional<Identifier> identifier = chosen(identifiersOf(patient), rule);
    if (!identifier)
        return {};
    // The chosen value still goes through recordIdFromOutside. Its refusal, if any, ends the read
    // as a sentence.
    const OutsideText taken = recordIdFromOutside(identifier->value);
    if (!taken.refusal.isEmpty())
        refuse(sentence(taken.refusal));
    return taken.text;
}

std::variant<Patient, Refusal> readPatient(const QByteArray &json, const IdentifierRule &rule)
{
    // Only json::Refused becomes a Refusal; any other exception propagates to the caller.
    try {
        return readPatientResource(json, rule);
    } catch (const json::Refused &refused) {
        return Refusal { refused.reason };
    }
}

QString futureConsultationIn(const Patient &patient, const QDate &today)
{
    // Only a date strictly after today is reported. Today itself, or no date, yields an empty
    // string.
    if (patient.date && *patient.date > today)
        return QStringLiteral("La date de consultation du fichier, %1, est dans le futur (nous "
                              "sommes le %2).")
            .arg(iso(*patient.date), iso(today));
    return {};
}

QString contradictionIn(const Patient &patient, const QDate &today)
{
    if (!patient.birthDate)
        return {};
    // With no consultation date, today stands in. This is the same date assessmentOf puts in the
    // header.
    const QDate consultation = patient.date.value_or(today);
    // Checks run in order and only the first contradiction is returned; an empty string means
    // none. A birth after the consultation is reported before any age comparison.
    if (*patient.birthDate > consultation)
        return QStringLiteral("La date de naissance du Patient, %1, vient après la date de "
                              "consultation, %2.")
            .arg(iso(*patient.birthDate), iso(consultation));
    const int years = ageAt(*patient.birthDate, consultation);
    // Example: if ageAt gives 23 at the consultation date and the file answers 24, the message
    // names both numbers.
    if (patient.age && *patient.age != years)
        return QStringLiteral("L'âge que le fichier répond, %1 ans, contredit la date de "
                              "naissance du Patient, %2, qui lui donne %3 ans au %4.")
            .arg(QString::number(*patient.age), iso(*patient.birthDate), QString::number(years),
                iso(consultation));
    return {};
}

} // namespace zal::exchange
