// SPDX-License-Identifier: GPL-3.0-or-later
#include "fhirchecks.h"

#include "exchange/fhirwriter.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <functional>

namespace fhirchecks {

namespace {

// The only codes allowed under the risk-group code system; any other code there is reported by the
// last pass of bundleProblems.
const QSet<QString> kRiskCodes { QStringLiteral("not-concerned"), QStringLiteral("average"),
    QStringLiteral("increased"), QStringLiteral("high") };

// Every value of `key` anywhere below `value`, with the object holding it.
void collect(const QJsonValue &value, const QString &key, QList<QJsonObject> *holders)
{
    // An object that holds the key is appended before its own members are searched, so nested
    // holders come after their parent. Every member and array element is descended into, while
    // scalars end the recursion.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.contains(key))
            holders->append(object);
        for (auto it = object.begin(); it != object.end(); ++it)
            collect(it.value(), key, holders);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            collect(element, key, holders);
    }
}

// The answer items of a QuestionnaireResponse, groups opened.
void answerItems(const QJsonArray &items, QList<QJsonObject> *found)
{
    // An item with an "item" member counts as a group, and only its children are searched. Any
    // other item counts as a leaf and is appended even if it has no answer; a non-object element
    // becomes an empty object and is appended too.
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        if (item.contains(QStringLiteral("item")))
            answerItems(item.value(QStringLiteral("item")).toArray(), found);
        else
            found->append(item);
    }
}

// What HL7's schema lets through but a receiver relies on; empty when all holds.
} // namespace

QStringList bundleProblems(const QJsonObject &bundle)
{
    QStringList problems;
    // A wrong resourceType and a wrong type give one problem between them. The checks never stop
    // early, so a single bundle can report many problems.
    if (bundle.value(QStringLiteral("resourceType")) != QStringLiteral("Bundle")
        || bundle.value(QStringLiteral("type")) != QStringLiteral("transaction"))
        problems << QStringLiteral("not a transaction bundle");

    QSet<QString> fullUrls;
    for (const QJsonValue &value : bundle.value(QStringLiteral("entry")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString fullUrl = entry.value(QStringLiteral("fullUrl")).toString();
        // mid() takes the text after the prefix's length even when the prefix is absent; the
        // startsWith test then rejects such a URL. Upper-case hex fails the toLower comparison, so
        // "urn:uuid:ABC…" is reported.
        const QString uuid = fullUrl.mid(QStringLiteral("urn:uuid:").size());
        if (!fullUrl.startsWith(QStringLiteral("urn:uuid:")) || QUuid(uuid).isNull()
            || uuid != uuid.toLower() || fullUrls.contains(fullUrl))
            problems << QStringLiteral("bad or repeated fullUrl ") + fullUrl;
        // A bad URL is still recorded, so a reference to it does not also count as dangling, and a
        // repeat of it is reported again.
        fullUrls.insert(fullUrl);

        // Required by FHIR, not by the schema.
        const QJsonObject resource = entry.value(QStringLiteral("resource")).toObject();
        const QString type = resource.value(QStringLiteral("resourceType")).toString();
        // Created where it is filed: the server gives the id, under the type the request names.
        if (resource.contains(QStringLiteral("id")))
            problems << type + QStringLiteral(" has an id of its own");
        const QJsonObject request = entry.value(QStringLiteral("request")).toObject();
        // The request must POST to a URL equal to the resource type, for example
        // {"method":"POST","url":"Patient"}. A missing request reads as empty values and fails.
        if (request.value(QStringLiteral("method")) != QStringLiteral("POST")
            || request.value(QStringLiteral("url")) != type)
            problems << type + QStringLiteral(" without a request that creates it");
        if ((type == QStringLiteral("QuestionnaireResponse")
                || type == QStringLiteral("RiskAssessment"))
            && resource.value(QStringLiteral("status")).toString().isEmpty())
            problems << type + QStringLiteral(" without a status");
        if (type == QStringLiteral("QuestionnaireResponse")) {
            QList<QJsonObject> items;
            answerItems(resource.value(QStringLiteral("item")).toArray(), &items);
            for (const QJsonObject &item : items) {
                const QString linkId = item.value(QStringLiteral("linkId")).toString();
                for (const QJsonValue &answer : item.value(QStringLiteral("answer")).toArray()) {
                    const QJsonObject coding
                        = answer.toObject().value(QStringLiteral("valueCoding")).toObject();
                    // Answers of any other value type, such as valueString, are not checked.
                    if (coding.isEmpty())
                        continue;
                    // The code must be the item's linkId, a hyphen and digits. Because \S+ is
                    // greedy, "a-2-3" splits into "a-2" and "3", so linkId "smoking" passes with
                    // "smoking-1" but fails with "smoking-x".
                    static const QRegularExpression code(QStringLiteral("^(\\S+)-(\\d+)$"));
                    const QRegularExpressionMatch match
                        = code.match(coding.value(QStringLiteral("code")).toString());
                    if (coding.value(QStringLiteral("system")) != zal::exchange::answerSystem()
                        || !match.hasMatch() || match.captured(1) != linkId)
                        problems << QStringLiteral("answer coding of ") + linkId;
                }
            }
        }
    }

    QList<QJsonObject> references;
    // This collects every object with a "reference" member at any depth of the bundle, resources
    // included.
    collect(bundle, QStringLiteral("reference"), &references);
    for (const QJsonObject &reference : references) {
        // A reference resolves only to a fullUrl of this same bundle. A reference outside the
        // bundle, or a non-string one (read as empty), is reported.
        if (!fullUrls.contains(reference.value(QStringLiteral("reference")).toString()))
            problems << QStringLiteral("dangling reference ")
                    + reference.value(QStringLiteral("reference")).toString();
    }

    // FHIR strings: no control character but tab, CR and LF, no half character.
    QStringList strings;
    // The lambda is held in a std::function so that it can call itself. For a non-object value,
    // toObject() gives an empty object, so only the branch that fits the value does anything.
    const std::function<void(const QJsonValue &)> gather = [&](const QJsonValue &value) {
        if (value.isString())
            strings.append(value.toString());
        for (const QJsonValue &element : value.isArray() ? value.toArray() : QJsonArray())
            gather(element);
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            gather(it.value());
    };
    gather(bundle);
    for (const QString &text : strings) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // A high surrogate followed by a low one is a whole character, and both code units are
            // skipped. A lone surrogate of either kind is a problem.
            const bool pair
                = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            if (pair) {
                ++i;
            } else if (c.isSurrogate()
                || (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')) {
                // The string is quoted only up to 80 code units, and break reports each string at
                // most once.
                problems << QStringLiteral("a string FHIR does not allow: ") + text.left(80);
                break;
            }
        }
    }

    // Our codes, in every resource but the Patient, whose identifiers are the practice's and whose
    // identifier types are HL7's.
    QList<QJsonObject> codings;
    // A second walk over the entries collects "system" holders from every resource except the
    // Patient.
    for (const QJsonValue &value : bundle.value(QStringLiteral("entry")).toArray()) {
        const QJsonObject resource = value.toObject().value(QStringLiteral("resource")).toObject();
        if (resource.value(QStringLiteral("resourceType")) != QStringLiteral("Patient"))
            collect(resource, QStringLiteral("system"), &codings);
    }
    for (const QJsonObject &coding : codings) {
        const QString system = coding.value(QStringLiteral("system")).toString();
        if (!system.startsWith(QStringLiteral("http://example.org/")))
            problems << QStringLiteral("a code system not ours: ") + system;
        if (system == zal::exchange::riskGroupSystem()
            && !kRiskCodes.contains(coding.value(QStringLiteral("code")).toString()))
            problems << QStringLiteral("unknown risk code ")
                    + coding.value(QStringLiteral("code")).toString();
    }
    return problems;
}

} // namespace fhirchecks
