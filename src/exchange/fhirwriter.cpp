// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/fhirwriter.h"

#include "exchange/exchange.h"
#include "exchange/inerttext.h"
#include "exchange/jsonreading.h"
#include "exchange/narrative.h"
#include "exchange/siteanswers.h"
#include "questiontable/layout.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace zal::exchange {

namespace layout = questiontable::layout;

using assessment::PatientRecord;
using assessment::RecordAnswer;
using assessment::SiteRecord;

namespace {

QString urn(const QUuid &uuid)
{
    return QStringLiteral("urn:uuid:") + uuid.toString(QUuid::WithoutBraces);
}

QJsonObject reference(const QString &fullUrl)
{
    return QJsonObject { { QStringLiteral("reference"), fullUrl } };
}

// The resources about the patient refer to it by its entry's fullUrl: inside the bundle that is
// the reference that resolves, and a server filing the transaction rewrites it to the id it gives
// the Patient ("Patient/<id>" beside a "urn:uuid:" fullUrl resolves nowhere). The type goes along,
// for readers that check it against the types a subject allows.
QJsonObject patientReference(const QString &patientUrl)
{
    QJsonObject result = reference(patientUrl);
    result.insert(QStringLiteral("type"), QStringLiteral("Patient"));
    return result;
}

// A text as FHIR strings allow it: no control character but tab, CR and LF, and only whole
// characters (half of one, which a text field can hold, becomes U+FFFD).
QString fhirString(const QString &text)
{
    QString result;
    result.reserve(text.size());
    forEachCharacter(text, [&result](char32_t c, bool whole) {
        if (!whole)
            result.append(QChar::ReplacementCharacter);
        else if (c >= 0x20 || c == U'\t' || c == U'\r' || c == U'\n')
            appendCharacter(result, c);
    });
    return result;
}

// FHIR strings may not be empty: an empty text leaves its element out.
void insertText(QJsonObject &object, const QString &key, const QString &text)
{
    const QString value = fhirString(text);
    if (!value.isEmpty())
        object.insert(key, value);
}

// A FHIR date, or nothing for a date FHIR cannot write (four-digit years only).
QString fhirDate(const QDate &date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    return date.toString(Qt::ISODate);
}

QJsonObject coding(const QString &system, const QString &code, const QString &display)
{
    QJsonObject result { { QStringLiteral("system"), system }, { QStringLiteral("code"), code } };
    insertText(result, QStringLiteral("display"), display);
    return result;
}

QJsonObject answerItem(const RecordAnswer &answer, const QString &fallbackLinkId)
{
    // A control without a name still needs an identifier of its own.
    const QString linkId = fhirString(answer.linkId).trimmed().isEmpty()
        ? fallbackLinkId
        : fhirString(answer.linkId);
    QJsonObject item { { QStringLiteral("linkId"), linkId } };
    insertText(item, QStringLiteral("text"), answer.text);
    QJsonObject value;
    switch (answer.kind) {
    case RecordAnswer::Kind::Boolean:
        value.insert(QStringLiteral("valueBoolean"), answer.checked);
        break;
    case RecordAnswer::Kind::Choice:
        if (answer.index >= 0) {
            value.insert(QStringLiteral("valueCoding"),
                coding(answerSystem(), linkId + QLatin1Char('-') + QString::number(answer.index),
                    answer.display));
        }
        break;
    case RecordAnswer::Kind::Integer:
        value.insert(QStringLiteral("valueInteger"), answer.number);
        break;
    }
    if (!value.isEmpty())
        item.insert(QStringLiteral("answer"), QJsonArray { value });
    return item;
}

// A site's answers nested as the Questionnaire nests its questions: each run its page frames in
// a group named as the frame, where the frame's first question stands.
QJsonArray framed(const QString &siteId, const QJsonArray &answers)
{
    const std::optional<Site> site = siteOfKey(siteId);
    if (!site)
        return answers;
    QJsonArray items;
    QHash<const layout::Frame *, qsizetype> groupAt;
    for (const QJsonValue &answer : answers) {
        const layout::Frame *frame = layout::frameOf(
            *site, answer.toObject().value(QStringLiteral("linkId")).toString().toStdString());
        if (!frame) {
            items.append(answer);
            continue;
        }
        if (!groupAt.contains(frame)) {
            groupAt.insert(frame, items.size());
            items.append(QJsonObject { { QStringLiteral("linkId"), QLatin1String(frame->name) },
                { QStringLiteral("text"), QString::fromUtf8(frame->caption) },
                { QStringLiteral("item"), QJsonArray() } });
        }
        QJsonObject group = items.at(groupAt.value(frame)).toObject();
        QJsonArray held = group.value(QStringLiteral("item")).toArray();
        held.append(answer);
        group.insert(QStringLiteral("item"), held);
        items.replace(groupAt.value(frame), group);
    }
    return items;
}

// The narratives: what each resource says, in the window's words.
QJsonObject patientNarrative(const PatientRecord &record)
{
    const QString name = fhirString(record.name).trimmed();
    QStringList lines { sexText(record) };
    const QString recordId = fhirString(record.recordId).trimmed();
    if (!recordId.isEmpty())
        lines << QStringLiteral("Dossier : ") + recordId;
    return narrative(
        name.isEmpty() ? QStringLiteral("Patient") : QStringLiteral("Patient : ") + name, lines);
}

QJsonObject responseNarrative(const PatientRecord &record)
{
    QString heading = QStringLiteral("Réponses au questionnaire ZAL");
    if (!fhirDate(record.date).isEmpty())
        heading += QStringLiteral(" du ") + record.date.toString(QStringLiteral("dd/MM/yyyy"));
    QStringList lines { QStringLiteral("Sexe : ") + sexText(record),
        QStringLiteral("Age : %1 ans").arg(record.age) };
    for (const SiteRecord &site : record.sites) {
        if (!site.answers.isEmpty() && !fhirString(site.title).trimmed().isEmpty())
            lines << fhirString(site.title).trimmed();
    }
    return narrative(heading, lines);
}

QJsonObject riskNarrative(const SiteRecord &site)
{
    QStringList lines;
    for (const QString &line : site.strategy) {
        if (!fhirString(line).trimmed().isEmpty())
            lines << fhirString(line).trimmed();
    }
    return narrative(fhirString(site.title).trimmed() + QStringLiteral(" : ")
            + fhirString(site.verdict).trimmed(),
        lines);
}

// A text the practice's software gave, written back as it came but inert: like any text from
// outside, it reaches no file with a control, invisible or bidirectional character.
QString outsideText(const QString &text)
{
    return fhirString(inertText(text));
}

void insertOutsideText(QJsonObject &object, const QString &key, const QString &text)
{
    if (const QString written = outsideText(text); !written.isEmpty())
        object.insert(key, written);
}

QJsonArray textsArray(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts) {
        if (const QString written = outsideText(text); !written.isEmpty())
            array.append(written);
    }
    return array;
}

void insertArray(QJsonObject &object, const QString &key, const QJsonArray &array)
{
    if (!array.isEmpty())
        object.insert(key, array);
}

QJsonObject identifierJson(const assessment::IdentityIdentifier &identifier)
{
    QJsonObject result;
    insertOutsideText(result, QStringLiteral("use"), identifier.use);
    QJsonObject type;
    QJsonArray codings;
    for (const assessment::IdentityCoding &typeCoding : identifier.type) {
        QJsonObject written;
        insertOutsideText(written, QStringLiteral("system"), typeCoding.system);
        insertOutsideText(written, QStringLiteral("code"), typeCoding.code);
        insertOutsideText(written, QStringLiteral("display"), typeCoding.display);
        if (!written.isEmpty())
            codings.append(written);
    }
    insertArray(type, QStringLiteral("coding"), codings);
    insertOutsideText(type, QStringLiteral("text"), identifier.typeText);
    if (!type.isEmpty())
        result.insert(QStringLiteral("type"), type);
    insertOutsideText(result, QStringLiteral("system"), identifier.system);
    insertOutsideText(result, QStringLiteral("value"), identifier.value);
    return result;
}

QJsonObject nameJson(const assessment::IdentityName &name)
{
    QJsonObject result;
    insertOutsideText(result, QStringLiteral("use"), name.use);
    insertOutsideText(result, QStringLiteral("text"), name.text);
    insertOutsideText(result, QStringLiteral("family"), name.family);
    insertArray(result, QStringLiteral("given"), textsArray(name.given));
    insertArray(result, QStringLiteral("prefix"), textsArray(name.prefix));
    insertArray(result, QStringLiteral("suffix"), textsArray(name.suffix));
    return result;
}

// The identifiers as received; a record id that none of them holds (typed with --record-id) is
// added as the medical record number, under the practice's system when it is known.
QJsonArray identifiers(const PatientRecord &record)
{
    QJsonArray result;
    bool recordIdWritten = false;
    const QString recordId = fhirString(record.recordId).trimmed();
    for (const assessment::IdentityIdentifier &identifier : record.identity.identifiers) {
        const QJsonObject written = identifierJson(identifier);
        if (!written.isEmpty())
            result.append(written);
        recordIdWritten = recordIdWritten || outsideText(identifier.value) == recordId;
    }
    if (!recordId.isEmpty() && !recordIdWritten) {
        QJsonObject typed { { QStringLiteral("type"),
            QJsonObject { { QStringLiteral("coding"),
                QJsonArray { coding(QStringLiteral("http://terminology.hl7.org/CodeSystem/v2-0203"),
                    QStringLiteral("MR"), QStringLiteral("Medical record number")) } } } } };
        insertText(typed, QStringLiteral("system"), record.identity.recordSystem);
        typed.insert(QStringLiteral("value"), recordId);
        result.append(typed);
    }
    return result;
}

// The names as received, while the header still shows the one ZAL took from them; a name typed
// in their place comes first, the received ones after it.
QJsonArray names(const PatientRecord &record)
{
    QJsonArray result;
    const QString shown = fhirString(record.name).trimmed();
    const assessment::IdentityName *taken = json::shownName(record.identity.names);
    const QString received
        = taken ? patientNameFromOutside(json::nameText(*taken)).text : QString();
    // A header whose name the physician emptied names nobody: the names received stay out, or a
    // reader of the bundle would name the patient the window no longer does.
    if (shown.isEmpty() && !fhirString(received).trimmed().isEmpty())
        return result;
    const bool asReceived = taken && received == record.name;
    if (!asReceived && !shown.isEmpty())
        result.append(QJsonObject { { QStringLiteral("text"), shown } });
    for (const assessment::IdentityName &name : record.identity.names) {
        const QJsonObject written = nameJson(name);
        if (!written.isEmpty())
            result.append(written);
    }
    return result;
}

QJsonObject patient(const PatientRecord &record)
{
    QJsonObject resource { { QStringLiteral("resourceType"), QStringLiteral("Patient") },
        { QStringLiteral("text"), patientNarrative(record) } };
    insertArray(resource, QStringLiteral("identifier"), identifiers(record));
    insertArray(resource, QStringLiteral("name"), names(record));
    resource.insert(
        QStringLiteral("gender"), record.woman ? QStringLiteral("female") : QStringLiteral("male"));
    static const QRegularExpression fhirDateForm(QStringLiteral("^\\d{4}(-\\d{2}(-\\d{2})?)?$"));
    if (fhirDateForm.match(record.identity.birthDate).hasMatch())
        resource.insert(QStringLiteral("birthDate"), record.identity.birthDate);
    return resource;
}

QJsonObject questionnaireResponse(const PatientRecord &record, const QString &patientUrl)
{
    QJsonArray items;
    RecordAnswer sex { QStringLiteral("sexe"), QStringLiteral("Sexe"), RecordAnswer::Kind::Choice,
        false, record.woman ? 1 : 0, sexText(record), 0 };
    items.append(answerItem(sex, {}));
    RecordAnswer age { QStringLiteral("p_age"), QStringLiteral("Age (ans)"),
        RecordAnswer::Kind::Integer, false, -1, {}, record.age };
    items.append(answerItem(age, {}));

    for (qsizetype s = 0; s < record.sites.size(); ++s) {
        const SiteRecord &site = record.sites.at(s);
        if (site.answers.isEmpty())
            continue;
        const QString siteId = fhirString(site.id).trimmed().isEmpty()
            ? QStringLiteral("site-%1").arg(s + 1)
            : fhirString(site.id);
        QJsonArray questions;
        for (qsizetype q = 0; q < site.answers.size(); ++q)
            questions.append(
                answerItem(site.answers.at(q), QStringLiteral("%1-q%2").arg(siteId).arg(q + 1)));
        questions = framed(site.id, questions);
        QJsonObject group { { QStringLiteral("linkId"), siteId } };
        insertText(group, QStringLiteral("text"), site.title);
        group.insert(QStringLiteral("item"), questions);
        items.append(group);
    }

    QJsonObject resource {
        { QStringLiteral("resourceType"), QStringLiteral("QuestionnaireResponse") },
        { QStringLiteral("text"), responseNarrative(record) },
        { QStringLiteral("questionnaire"), questionnaireCanonical() },
        { QStringLiteral("status"), QStringLiteral("completed") },
        { QStringLiteral("subject"), patientReference(patientUrl) },
    };
    insertText(resource, QStringLiteral("authored"), fhirDate(record.date));
    resource.insert(QStringLiteral("item"), items);
    return resource;
}

QJsonObject riskAssessment(const PatientRecord &record, const SiteRecord &site,
    const QString &patientUrl, const QString &responseUrl)
{
    QJsonObject risk;
    const QString code = riskGroupCode(site.group);
    if (!code.isEmpty())
        risk.insert(
            QStringLiteral("coding"), QJsonArray { coding(riskGroupSystem(), code, site.verdict) });
    insertText(risk, QStringLiteral("text"), site.verdict);

    QJsonObject prediction;
    QJsonObject outcome;
    insertText(outcome, QStringLiteral("text"), site.title);
    if (!outcome.isEmpty())
        prediction.insert(QStringLiteral("outcome"), outcome);
    if (!risk.isEmpty())
        prediction.insert(QStringLiteral("qualitativeRisk"), risk);
    insertText(prediction, QStringLiteral("rationale"), site.decidedBy.join(QStringLiteral(" ; ")));

    QJsonObject resource {
        { QStringLiteral("resourceType"), QStringLiteral("RiskAssessment") },
        { QStringLiteral("text"), riskNarrative(site) },
        { QStringLiteral("status"), QStringLiteral("final") },
        { QStringLiteral("subject"), patientReference(patientUrl) },
    };
    insertText(resource, QStringLiteral("occurrenceDateTime"), fhirDate(record.date));
    // How it was decided: opening the file decides it again the same way.
    resource.insert(QStringLiteral("method"),
        QJsonObject { { QStringLiteral("coding"),
            QJsonArray { coding(evaluationMethodSystem(), evaluationMethodCode(site.method),
                evaluationMethodDisplay(site.method)) } } });
    resource.insert(QStringLiteral("basis"), QJsonArray { reference(responseUrl) });
    if (!prediction.isEmpty())
        resource.insert(QStringLiteral("prediction"), QJsonArray { prediction });
    insertText(resource, QStringLiteral("mitigation"), site.strategy.join(QLatin1Char('\n')));
    return resource;
}

// A site the physician answered and left unevaluated: "registered", FHIR's word for an assessment
// whose result is not yet available, naming the site as an evaluation does. Opening the file keeps
// it unevaluated, where a record system's answers alone are evaluated.
QJsonObject unevaluatedAssessment(const PatientRecord &record, const SiteRecord &site,
    const QString &patientUrl, const QString &responseUrl)
{
    QJsonObject resource {
        { QStringLiteral("resourceType"), QStringLiteral("RiskAssessment") },
        { QStringLiteral("text"),
            narrative(fhirString(site.title).trimmed() + QStringLiteral(" : Pas encore évalué")) },
        { QStringLiteral("status"), QStringLiteral("registered") },
        { QStringLiteral("subject"), patientReference(patientUrl) },
    };
    insertText(resource, QStringLiteral("occurrenceDateTime"), fhirDate(record.date));
    resource.insert(QStringLiteral("basis"), QJsonArray { reference(responseUrl) });
    resource.insert(QStringLiteral("prediction"),
        QJsonArray { QJsonObject { { QStringLiteral("outcome"),
            QJsonObject { { QStringLiteral("text"), site.title } } } } });
    return resource;
}

// Each resource is created where the record system files the bundle; the Patient only when the
// system has no patient of its identifier already (FHIR's conditional create), so that filing
// the same patient's bundles again links them to the one patient.
QJsonObject entry(
    const QString &fullUrl, const QJsonObject &resource, const QString &ifNoneExist = {})
{
    QJsonObject request { { QStringLiteral("method"), QStringLiteral("POST") },
        { QStringLiteral("url"), resource.value(QStringLiteral("resourceType")) } };
    if (!ifNoneExist.isEmpty())
        request.insert(QStringLiteral("ifNoneExist"), ifNoneExist);
    return QJsonObject { { QStringLiteral("fullUrl"), fullUrl },
        { QStringLiteral("resource"), resource }, { QStringLiteral("request"), request } };
}

// A value in a FHIR search parameter: its separators escaped, then percent-encoded for the URL.
QString searchValue(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'|' || c == u',' || c == u'$')
            escaped.append(u'\\');
        escaped.append(c);
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(escaped));
}

// The search that finds the patient already filed: by the practice's record id under its system
// (a value alone names no one for sure); none when the record id's system is not known.
QString existingPatientSearch(const QJsonObject &patient, const QString &recordId)
{
    for (const QJsonValue &value : patient.value(QStringLiteral("identifier")).toArray()) {
        const QJsonObject identifier = value.toObject();
        const QString system = identifier.value(QStringLiteral("system")).toString();
        const QString id = identifier.value(QStringLiteral("value")).toString();
        if (!system.isEmpty() && !recordId.isEmpty() && id == recordId)
            return QStringLiteral("identifier=") + searchValue(system) + QStringLiteral("%7C")
                + searchValue(id);
    }
    return {};
}

} // namespace

QJsonObject fhirBundle(const PatientRecord &record)
{
    const QString patientUrl = urn(QUuid::createUuid());
    const QString responseUrl = urn(QUuid::createUuid());
    const QJsonObject patientResource = patient(record);
    QJsonArray entries {
        entry(patientUrl, patientResource,
            existingPatientSearch(patientResource, fhirString(record.recordId).trimmed())),
        entry(responseUrl, questionnaireResponse(record, patientUrl)),
    };
    for (const SiteRecord &site : record.sites) {
        if (site.evaluated)
            entries.append(entry(
                urn(QUuid::createUuid()), riskAssessment(record, site, patientUrl, responseUrl)));
        else if (!site.answers.isEmpty())
            entries.append(entry(urn(QUuid::createUuid()),
                unevaluatedAssessment(record, site, patientUrl, responseUrl)));
    }
    return QJsonObject {
        { QStringLiteral("resourceType"), QStringLiteral("Bundle") },
        { QStringLiteral("type"), QStringLiteral("transaction") },
        { QStringLiteral("entry"), entries },
    };
}

QByteArray fhirJson(const PatientRecord &record)
{
    return QJsonDocument(fhirBundle(record)).toJson(QJsonDocument::Indented);
}

} // namespace zal::exchange
