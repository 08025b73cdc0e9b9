// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/jsonreading.h"

#include "exchange/exchange.h"
#include "exchange/inerttext.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <utility>

namespace zal::exchange::json {

// Lengths count UTF-16 units: a 61-unit value shows as its first 60 units followed by "…", and a
// value of 60 or fewer shows whole.
QString quoted(const QString &text)
{
    // A refusal quotes what the file holds; a long value would bury the sentence.
    constexpr qsizetype kLongest = 60;
    const QString shown = text.size() > kLongest ? text.left(kLongest) + QStringLiteral("…") : text;
    return QStringLiteral("« %1 »").arg(shown);
}

namespace {

// The one sentence that arrayAt, objectAt and stringAt refuse with, e.g. "Dans le Patient, «
// gender » devrait être un texte.".
QString wrongShape(const QString &where, const QString &key, const QString &shape)
{
    return QStringLiteral("Dans %1, « %2 » devrait être %3.").arg(where, key, shape);
}

// What Qt's parser found wrong, in French.
QString parseErrorText(QJsonParseError::ParseError error)
{
    using E = QJsonParseError;
    // clang-format off
    static const std::pair<E::ParseError, const char *> kTexts[] = {
        {E::UnterminatedObject,    "un objet n'est pas fermé"},
        {E::MissingNameSeparator,  "il manque « : » après un nom"},
        {E::UnterminatedArray,     "une liste n'est pas fermée"},
        {E::MissingValueSeparator, "il manque une virgule entre deux valeurs"},
        {E::IllegalValue,          "une valeur n'est pas une valeur JSON"},
        {E::TerminationByNumber,   "le fichier s'arrête au milieu d'un nombre"},
        {E::IllegalNumber,         "un nombre est mal écrit"},
        {E::IllegalEscapeSequence, "une séquence d'échappement est invalide"},
        {E::IllegalUTF8String,     "un texte n'est pas de l'UTF-8 valide"},
        {E::UnterminatedString,    "un texte n'est pas fermé"},
        {E::MissingObject,         "le fichier ne contient ni objet ni liste"},
        {E::DeepNesting,           "les objets y sont imbriqués trop profondément"},
        {E::DocumentTooLarge,      "le document est trop grand"},
        {E::GarbageAtEnd,          "il reste du texte après la fin du document"},
    };
    // clang-format on
    for (const auto &[code, text] : kTexts) {
        if (code == error)
            return QString::fromUtf8(text);
    }
    // Qt's parser can report a code that is not in the table; it then gets this general text
    // rather than no reason at all.
    return QStringLiteral("erreur de syntaxe");
}

// Turns patientNameFromOutside's lower-case reason into a thrown sentence, so the caller gets
// either an inert name or no return at all.
QString nameFromFile(const QString &name)
{
    const OutsideText taken = patientNameFromOutside(name);
    if (!taken.refusal.isEmpty())
        refuse(sentence(taken.refusal));
    return taken.text;
}

} // namespace

// Only the first UTF-16 unit is raised to a capital, and the full stop is always added: "le nom
// est trop long" gives "Le nom est trop long.", and an empty reason gives ".".
QString sentence(const QString &reason)
{
    return reason.left(1).toUpper() + reason.mid(1) + QLatin1Char('.');
}

void refuse(const QString &reason)
{
    throw Refused { reason };
}

// The checks run cheapest and broadest first: size before parsing, syntax before shape, and
// duplicate keys only once the bytes are known to parse, since firstDuplicateKey is meant for a
// document that parses.
QJsonObject readResource(const QByteArray &file, const QString &resourceType)
{
    if (file.size() > kMaxFileSize)
        refuse(QStringLiteral("Le fichier est trop grand (plus de 1 Mio) pour être lu."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file, &error);
    // The offset is where Qt's parser stopped, given in bytes of the file as read.
    if (error.error != QJsonParseError::NoError)
        refuse(QStringLiteral("Le fichier n'est pas du JSON lisible (%1, à l'octet %2).")
                   .arg(parseErrorText(error.error))
                   .arg(error.offset));
    // A document that parses and is not an object can only be an array here, which is why the
    // refusal names a table.
    if (!document.isObject())
        refuse(QStringLiteral("Le fichier est un tableau JSON, pas une ressource FHIR %1.")
                   .arg(resourceType));
    if (const std::optional<DuplicateKey> twice = firstDuplicateKey(file))
        refuse(QStringLiteral("Le fichier donne deux fois la clé %1 dans un même objet (à "
                              "l'octet %2) : on ne peut pas savoir laquelle vaut.")
                   .arg(quoted(twice->key), QString::number(twice->offset)));
    const QJsonObject resource = document.object();
    const QJsonValue type = resource.value(QStringLiteral("resourceType"));
    // A resourceType that is absent and one that is not a string both get this refusal.
    if (!type.isString())
        refuse(QStringLiteral("Le fichier n'est pas une ressource FHIR : il n'a pas de "
                              "« resourceType »."));
    // The comparison is exact and case-sensitive, so "patient" is refused where "Patient" is asked
    // for.
    if (type.toString() != resourceType)
        refuse(QStringLiteral("Le fichier est une ressource FHIR %1, pas une ressource %2.")
                   .arg(quoted(type.toString()), resourceType));
    return resource;
}

QJsonArray arrayAt(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    // Only an absent member counts as empty: a member written as JSON null is defined, so it fails
    // the shape check below and is refused.
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        refuse(wrongShape(where, key, QStringLiteral("une liste")));
    return value.toArray();
}

QJsonObject objectAt(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        refuse(wrongShape(where, key, QStringLiteral("un objet")));
    return value.toObject();
}

QString stringAt(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return {};
    if (!value.isString())
        refuse(wrongShape(where, key, QStringLiteral("un texte")));
    return value.toString();
}

QJsonObject objectIn(const QJsonValue &element, const QString &where)
{
    // Shared by every reader that walks a list, so a number or a string in a list of objects stops
    // the reading.
    if (!element.isObject())
        refuse(QStringLiteral("Dans %1, une liste contient autre chose qu'un objet.").arg(where));
    return element.toObject();
}

QString patientName(const QJsonObject &patient)
{
    // The whole identity is read, so a malformed identifier or name stops the reading even when
    // the shown name itself is well formed.
    const assessment::Identity identity = patientIdentity(patient);
    const assessment::IdentityName *name = shownName(identity.names);
    return name ? nameFromFile(nameText(*name)) : QString();
}

std::optional<bool> patientIsWoman(const QJsonObject &patient)
{
    const QString gender
        = stringAt(patient, QStringLiteral("gender"), QStringLiteral("le Patient"));
    if (gender == QStringLiteral("female"))
        return true;
    if (gender == QStringLiteral("male"))
        return false;
    // Codes are compared exactly: "Female" is not one of them and is refused, while an empty
    // string counts as absent.
    if (gender.isEmpty() || gender == QStringLiteral("other")
        || gender == QStringLiteral("unknown"))
        return std::nullopt;
    // refuse never returns, so the function needs no return after it.
    refuse(QStringLiteral("Le sexe du patient, %1, n'est pas un code FHIR (female, male, other, "
                          "unknown).")
               .arg(quoted(gender)));
}

// FHIR dates may be partial (a year, a year and month); an age needs the day.
std::optional<QDate> patientBirthDate(const QJsonObject &patient)
{
    const QString text
        = stringAt(patient, QStringLiteral("birthDate"), QStringLiteral("le Patient"));
    if (text.isEmpty())
        return std::nullopt;
    // "1980" and "1980-05" match here and get their own refusal, apart from dates that are written
    // wrong.
    static const QRegularExpression partial(QStringLiteral("^\\d{4}(-\\d{2})?$"));
    if (partial.match(text).hasMatch())
        refuse(QStringLiteral("La date de naissance %1 n'est pas assez précise : il faut le jour, "
                              "le mois et l'année.")
                   .arg(quoted(text)));
    // The pattern asks for exactly four, two and two digits, and isValid then rejects a date that
    // cannot exist, such as "1980-02-30".
    static const QRegularExpression full(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!full.match(text).hasMatch() || !date.isValid())
        refuse(QStringLiteral("La date de naissance %1 n'est pas une date (AAAA-MM-JJ).")
                   .arg(quoted(text)));
    return date;
}

} // namespace zal::exchange::json
