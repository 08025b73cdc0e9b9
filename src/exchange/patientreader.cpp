// SPDX-License-Identifier: GPL-3.0-or-later
// The patient a practice's software starts ZAL with: a FHIR R4 Patient.
#include "exchange/exchange.h"
#include "exchange/jsonreading.h"

namespace zal::exchange {

namespace {

Patient readPatientResource(const QByteArray &file)
{
    const QJsonObject resource = json::readResource(file, QStringLiteral("Patient"));
    Patient patient;
    patient.name = json::patientName(resource);
    patient.woman = json::patientIsWoman(resource);
    patient.birthDate = json::patientBirthDate(resource);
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
