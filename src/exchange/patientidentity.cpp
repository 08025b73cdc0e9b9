// SPDX-License-Identifier: GPL-3.0-or-later
// A FHIR Patient's identity as written (identifiers, names, birth date, gender), kept to be
// written back unchanged, and the name ZAL shows: the one FHIR's `use` says the patient goes by.
#include "exchange/jsonreading.h"

#include <algorithm>
#include <iterator>

namespace zal::exchange::json {

namespace {

const QString kWhere = QStringLiteral("le Patient");

QStringList stringsAt(const QJsonObject &object, const QString &key, const QString &what)
{
    QStringList strings;
    for (const QJsonValue &value : arrayAt(object, key, kWhere)) {
        if (!value.isString())
            refuse(
                QStringLiteral("Dans le Patient, %1 (« %2 ») n'est pas un texte.").arg(what, key));
        strings.append(value.toString());
    }
    return strings;
}

assessment::IdentityIdentifier identifierOf(const QJsonObject &object)
{
    assessment::IdentityIdentifier identifier;
    identifier.use = stringAt(object, QStringLiteral("use"), kWhere);
    const QJsonObject type = objectAt(object, QStringLiteral("type"), kWhere);
    for (const QJsonValue &value : arrayAt(type, QStringLiteral("coding"), kWhere)) {
        const QJsonObject coding = objectIn(value, kWhere);
        identifier.type.push_back({ stringAt(coding, QStringLiteral("system"), kWhere),
            stringAt(coding, QStringLiteral("code"), kWhere),
            stringAt(coding, QStringLiteral("display"), kWhere) });
    }
    identifier.typeText = stringAt(type, QStringLiteral("text"), kWhere);
    identifier.system = stringAt(object, QStringLiteral("system"), kWhere);
    identifier.value = stringAt(object, QStringLiteral("value"), kWhere);
    return identifier;
}

assessment::IdentityName nameOf(const QJsonObject &object)
{
    return { stringAt(object, QStringLiteral("use"), kWhere),
        stringAt(object, QStringLiteral("text"), kWhere),
        stringAt(object, QStringLiteral("family"), kWhere),
        stringsAt(object, QStringLiteral("given"), QStringLiteral("un prénom")),
        stringsAt(object, QStringLiteral("prefix"), QStringLiteral("un titre")),
        stringsAt(object, QStringLiteral("suffix"), QStringLiteral("un suffixe")) };
}

// How strongly a name's `use` says the patient goes by it, lowest first: the official name, then
// the usual one, then a name that states no use, then the others; a name no longer in use (old)
// and a nickname last, taken only when nothing else is there.
int rankOfUse(const QString &use)
{
    // clang-format off
    static const QStringList kOrder {
        QStringLiteral("official"), QStringLiteral("usual"), QString(),
        QStringLiteral("temp"), QStringLiteral("maiden"), QStringLiteral("anonymous"),
        QStringLiteral("nickname"), QStringLiteral("old"),
    };
    // clang-format on
    const qsizetype rank = kOrder.indexOf(use);
    return int(rank < 0 ? kOrder.indexOf(QString()) : rank);
}

} // namespace

assessment::Identity patientIdentity(const QJsonObject &patient)
{
    assessment::Identity identity;
    for (const QJsonValue &value : arrayAt(patient, QStringLiteral("identifier"), kWhere))
        identity.identifiers.push_back(identifierOf(objectIn(value, kWhere)));
    for (const QJsonValue &value : arrayAt(patient, QStringLiteral("name"), kWhere))
        identity.names.push_back(nameOf(objectIn(value, kWhere)));
    identity.birthDate = stringAt(patient, QStringLiteral("birthDate"), kWhere);
    identity.gender = stringAt(patient, QStringLiteral("gender"), kWhere);
    return identity;
}

const assessment::IdentityName *shownName(const std::vector<assessment::IdentityName> &names)
{
    const auto best = std::min_element(names.cbegin(), names.cend(),
        [](const assessment::IdentityName &a, const assessment::IdentityName &b) {
            return rankOfUse(a.use) < rankOfUse(b.use);
        });
    return best == names.cend() ? nullptr : &*best;
}

QString nameText(const assessment::IdentityName &name)
{
    if (!name.text.trimmed().isEmpty())
        return name.text;
    QStringList words = name.given;
    words.append(name.family);
    return words.join(QLatin1Char(' '));
}

} // namespace zal::exchange::json
