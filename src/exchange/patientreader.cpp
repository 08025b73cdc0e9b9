// SPDX-License-Identifier: GPL-3.0-or-later
// The patient a practice's software starts ZAL with: a FHIR R4 Patient.
#include "exchange/exchange.h"
#include "exchange/jsonreading.h"

#include <QRegularExpression>

namespace zal::exchange {

namespace {

using json::refuse;

// FHIR dates may be partial (a year, a year and month); an age needs the day.
std::optional<QDate> birthDate(const QJsonObject &patient)
{
    const QString text
        = json::stringAt(patient, QStringLiteral("birthDate"), QStringLiteral("le Patient"));
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression partial(QStringLiteral("^\\d{4}(-\\d{2})?$"));
    if (partial.match(text).hasMatch())
        refuse(QStringLiteral("La date de naissance %1 n'est pas assez précise : il faut le jour, "
                              "le mois et l'année.")
                   .arg(json::quoted(text)));
    static const QRegularExpression full(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!full.match(text).hasMatch() || !date.isValid())
        refuse(QStringLiteral("La date de naissance %1 n'est pas une date (AAAA-MM-JJ).")
                   .arg(json::quoted(text)));
    return date;
}

Patient readPatientResource(const QByteArray &file)
{
    const QJsonObject resource = json::readResource(file, QStringLiteral("Patient"));
    Patient patient;
    patient.name = json::patientName(resource);
    patient.woman = json::patientIsWoman(resource);
    patient.birthDate = birthDate(resource);
    patient.recordId = json::patientRecordId(resource);
    return patient;
}

} // namespace

std::variant<Patient, Refusal> readPatient(const QByteArray &json)
{
    try {
        return readPatientResource(json);
    } catch (const json::Refused &refused) {
        return Refusal { refused.reason };
    }
}

} // namespace zal::exchange
