// SPDX-License-Identifier: GPL-3.0-or-later
// A bundle ZAL exported, read back: the header from the Patient and the QuestionnaireResponse, each
// site's answers written through its question table, and the risk group of each RiskAssessment.
// Anything ZAL would not have written is refused, with the reason in one French sentence.
#include "exchange/exchange.h"
#include "exchange/jsonreading.h"
#include "exchange/siteanswers.h"
#include "rules/agegates.h"
#include "version/version.h"

#include <QRegularExpression>
#include <QSet>
#include <QVersionNumber>

#include <cmath>

namespace zal::exchange {

namespace {

using json::quoted;
using json::refuse;
using questiontable::Question;
using questiontable::QuestionKind;

const QString kResponseWhere = QStringLiteral("le QuestionnaireResponse");

// ---- The resources of the bundle ----------------------------------------------------------

struct Resources {
    std::optional<QJsonObject> patient;
    std::optional<QJsonObject> response;
    std::vector<QJsonObject> assessments;
};

void keepSingle(std::optional<QJsonObject> &slot, const QJsonObject &resource, const QString &type)
{
    if (slot)
        refuse(QStringLiteral("Le fichier contient plusieurs ressources %1 : ZAL n'en écrit "
                              "qu'une.")
                   .arg(type));
    slot = resource;
}

Resources resourcesOf(const QJsonObject &bundle)
{
    const QString where = QStringLiteral("le Bundle");
    Resources resources;
    for (const QJsonValue &value : json::arrayAt(bundle, QStringLiteral("entry"), where)) {
        const QJsonObject entry = json::objectIn(value, where);
        const QJsonObject resource = json::objectAt(entry, QStringLiteral("resource"), where);
        const QString type = json::stringAt(resource, QStringLiteral("resourceType"), where);
        if (type == QStringLiteral("Patient"))
            keepSingle(resources.patient, resource, type);
        else if (type == QStringLiteral("QuestionnaireResponse"))
            keepSingle(resources.response, resource, type);
        else if (type == QStringLiteral("RiskAssessment"))
            resources.assessments.push_back(resource);
    }
    if (!resources.response)
        refuse(QStringLiteral("Le fichier ne contient pas de réponses au questionnaire de ZAL "
                              "(aucun QuestionnaireResponse)."));
    return resources;
}

// The questionnaire the answers belong to: ZAL's, of this version or an earlier one. ZAL's exports
// named none before this version; their answers are read all the same, and every item of them is
// checked against the question tables like any other.
void checkQuestionnaire(const QJsonObject &response)
{
    if (!response.contains(QStringLiteral("questionnaire")))
        return;
    const QString canonical
        = json::stringAt(response, QStringLiteral("questionnaire"), kResponseWhere);
    const qsizetype bar = canonical.indexOf(QLatin1Char('|'));
    const QString url = bar < 0 ? canonical : canonical.left(bar);
    if (url != questionnaireUrl())
        refuse(QStringLiteral("Le fichier répond à un autre questionnaire que celui de ZAL : %1.")
                   .arg(quoted(url)));
    if (bar < 0)
        return;
    const QString version = canonical.mid(bar + 1);
    qsizetype end = 0;
    const QVersionNumber theirs = QVersionNumber::fromString(version, &end);
    if (theirs.isNull() || end != version.size())
        refuse(QStringLiteral("La version du questionnaire du fichier, %1, est illisible.")
                   .arg(quoted(version)));
    const QVersionNumber ours = QVersionNumber::fromString(QLatin1String(kVersion));
    if (theirs > ours)
        refuse(QStringLiteral("Le fichier vient d'une version plus récente de ZAL (%1) que "
                              "celle-ci (%2) : il faut mettre ZAL à jour pour le lire.")
                   .arg(theirs.toString(), ours.toString()));
}

// ---- One answer of the QuestionnaireResponse --------------------------------------------------

QString linkIdOf(const QJsonObject &item)
{
    const QString linkId = json::stringAt(item, QStringLiteral("linkId"), kResponseWhere);
    if (linkId.isEmpty())
        refuse(QStringLiteral("Une question du fichier n'a pas d'identifiant (« linkId »)."));
    return linkId;
}

// The item's one answer, or none when the question was left unanswered.
std::optional<QJsonObject> answerOf(const QJsonObject &item, const QString &linkId)
{
    const QJsonArray answers = json::arrayAt(item, QStringLiteral("answer"), kResponseWhere);
    if (answers.isEmpty())
        return std::nullopt;
    if (answers.size() > 1)
        refuse(QStringLiteral("La question %1 a plusieurs réponses : ZAL n'en écrit qu'une.")
                   .arg(quoted(linkId)));
    return json::objectIn(answers.first(), kResponseWhere);
}

[[noreturn]] void refuseType(const QString &linkId, const QString &expected)
{
    refuse(QStringLiteral("La réponse à la question %1 devrait être %2.")
               .arg(quoted(linkId), expected));
}

bool booleanAnswer(const QJsonObject &answer, const QString &linkId)
{
    const QJsonValue value = answer.value(QStringLiteral("valueBoolean"));
    if (!value.isBool())
        refuseType(linkId, QStringLiteral("oui ou non (valueBoolean)"));
    return value.toBool();
}

// The index of the item coded "<linkId>-<index>" among `itemCount` items.
int choiceAnswer(const QJsonObject &answer, const QString &linkId, std::size_t itemCount)
{
    const QJsonValue value = answer.value(QStringLiteral("valueCoding"));
    if (!value.isObject())
        refuseType(linkId, QStringLiteral("un choix (valueCoding)"));
    const QJsonObject coding = value.toObject();
    const QString system = json::stringAt(coding, QStringLiteral("system"), kResponseWhere);
    if (!system.isEmpty() && system != answerSystem())
        refuse(QStringLiteral("La réponse à la question %1 est codée dans un autre système que "
                              "celui de ZAL : %2.")
                   .arg(quoted(linkId), quoted(system)));
    const QString code = json::stringAt(coding, QStringLiteral("code"), kResponseWhere);
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    const QString prefix = linkId + QLatin1Char('-');
    const QString index = code.mid(prefix.size());
    if (!code.startsWith(prefix) || !digits.match(index).hasMatch() || index.toUInt() >= itemCount)
        refuse(QStringLiteral("La réponse à la question %1, %2, n'est pas un de ses choix.")
                   .arg(quoted(linkId), quoted(code)));
    return index.toInt();
}

int integerAnswer(const QJsonObject &answer, const QString &linkId)
{
    const QJsonValue value = answer.value(QStringLiteral("valueInteger"));
    const double number = value.toDouble();
    // No cast before the bounds are checked: a double past qint64's range has no integer value.
    if (!value.isDouble() || std::trunc(number) != number)
        refuseType(linkId, QStringLiteral("un nombre entier (valueInteger)"));
    if (number < rules::age::kYoungestPatient || number > rules::age::kOldestPatient)
        refuse(QStringLiteral("L'âge du fichier, %1 ans, est hors des âges que ZAL connaît "
                              "(%2 à %3 ans).")
                   .arg(QString::number(number, 'g', 12))
                   .arg(rules::age::kYoungestPatient)
                   .arg(rules::age::kOldestPatient));
    return int(number);
}

// ---- The header -------------------------------------------------------------------------

std::optional<QDate> authoredDate(const QJsonObject &response)
{
    const QString text = json::stringAt(response, QStringLiteral("authored"), kResponseWhere);
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression dateTime(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(T.*)?$"));
    const QRegularExpressionMatch match = dateTime.match(text);
    const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
    if (!match.hasMatch() || !date.isValid())
        refuse(QStringLiteral("La date de la consultation, %1, n'est pas une date complète.")
                   .arg(quoted(text)));
    return date;
}

// The sex, from the Patient's gender and the answer "sexe", which must agree.
std::optional<bool> sexOf(const std::optional<bool> &gender, const std::optional<bool> &answered)
{
    if (gender && answered && *gender != *answered)
        refuse(QStringLiteral("Le sexe du Patient et la réponse « sexe » du fichier se "
                              "contredisent."));
    return gender ? gender : answered;
}

// ---- A site's answers, through its question table ------------------------------------------

template <typename Answers> void takeHeaderAge(Answers &answers, const std::optional<int> &age)
{
    if constexpr (requires { answers.age; }) {
        if (age)
            answers.age = *age;
    }
}

// What the forms keep beside the answers and the file does not hold: the hidden smoker box
// mirrors the tobacco answer, and the first pregnancy's age is open once a pregnancy is ticked.
template <typename Answers> void restoreHidden(Answers &) { }
void restoreHidden(rules::MouthAnswers &answers)
{
    answers.smoker = rules::smokerFromTobacco(answers.tobaccoIndex);
}
void restoreHidden(rules::BreastAnswers &answers)
{
    answers.firstPregnancyEnabled = answers.pregnancy;
}

template <typename Answers>
const Question<Answers> &questionNamed(
    std::span<const Question<Answers>> table, const QString &linkId, Site site)
{
    for (const Question<Answers> &question : table) {
        // A mirror is no question of the file: ZAL never writes it.
        if (question.kind != QuestionKind::Mirror && linkId == QLatin1String(question.name))
            return question;
    }
    refuse(QStringLiteral("Le fichier contient une question inconnue de ZAL : %1 (site %2).")
               .arg(quoted(linkId), quoted(QLatin1String(siteKey(site)))));
}

template <typename Answers>
void writeAnswer(Answers &answers, const Question<Answers> &question, const QString &linkId,
    const std::optional<QJsonObject> &answer)
{
    if (question.kind == QuestionKind::RadioGroup) {
        *question.field.index(answers)
            = answer ? choiceAnswer(*answer, linkId, question.items.size()) : -1;
        return;
    }
    if (!answer)
        return; // ZAL always answers a box; one left blank keeps the rules' default
    const bool checked = booleanAnswer(*answer, linkId);
    if (question.kind == QuestionKind::RadioButton)
        *question.field.flag(answers) = checked ? question.buttonValue : !question.buttonValue;
    else
        *question.field.flag(answers) = checked;
}

// Two lone radio buttons share one field: exactly one of them is checked.
template <typename Answers>
void checkRadioButtons(const Answers &answers,
    const std::vector<const Question<Answers> *> &answered, const std::vector<bool> &checked)
{
    for (std::size_t i = 0; i < answered.size(); ++i) {
        if (answered[i]->kind != QuestionKind::RadioButton
            || questiontable::flagOf(*answered[i], answers) == checked[i])
            continue;
        refuse(QStringLiteral("Les réponses à la question %1 et à son autre bouton se "
                              "contredisent : un seul des deux doit être coché.")
                   .arg(quoted(QLatin1String(answered[i]->name))));
    }
}

template <typename Answers>
void readSiteItems(Answers &answers, std::span<const Question<Answers>> table,
    const QJsonArray &items, Site site, std::vector<QString> &given)
{
    QSet<QString> seen;
    std::vector<const Question<Answers> *> answered;
    std::vector<bool> checked;
    for (const QJsonValue &value : items) {
        const QJsonObject item = json::objectIn(value, kResponseWhere);
        const QString linkId = linkIdOf(item);
        const Question<Answers> &question = questionNamed(table, linkId, site);
        if (seen.contains(linkId))
            refuse(QStringLiteral("Le fichier répond deux fois à la question %1.")
                       .arg(quoted(linkId)));
        seen.insert(linkId);
        const std::optional<QJsonObject> answer = answerOf(item, linkId);
        writeAnswer(answers, question, linkId, answer);
        if (answer)
            given.push_back(linkId);
        if (answer && question.kind == QuestionKind::RadioButton) {
            answered.push_back(&question);
            checked.push_back(booleanAnswer(*answer, linkId));
        }
    }
    checkRadioButtons(answers, answered, checked);
    restoreHidden(answers);
}

SiteEntry readSite(Site site, const QJsonObject &group, const std::optional<int> &age)
{
    SiteEntry entry { site, defaultAnswers(site), std::nullopt, rules::Method::Page, {} };
    const QJsonArray items = json::arrayAt(group, QStringLiteral("item"), kResponseWhere);
    withTable(entry.answers, [&](auto &held, auto table) {
        takeHeaderAge(held, age);
        readSiteItems(held, table, items, site, entry.answered);
    });
    return entry;
}

// ---- The whole response ------------------------------------------------------------------

struct ResponseItems {
    std::optional<QJsonObject> sex;
    std::optional<QJsonObject> age;
    std::vector<std::pair<Site, QJsonObject>> groups;
};

ResponseItems itemsOf(const QJsonObject &response)
{
    ResponseItems found;
    QSet<QString> seen;
    for (const QJsonValue &value :
        json::arrayAt(response, QStringLiteral("item"), kResponseWhere)) {
        const QJsonObject item = json::objectIn(value, kResponseWhere);
        const QString linkId = linkIdOf(item);
        if (seen.contains(linkId))
            refuse(QStringLiteral("Le fichier répond deux fois à %1.").arg(quoted(linkId)));
        seen.insert(linkId);
        if (linkId == QStringLiteral("sexe"))
            found.sex = item;
        else if (linkId == QStringLiteral("p_age"))
            found.age = item;
        else if (const std::optional<Site> site = siteOfKey(linkId))
            found.groups.emplace_back(*site, item);
        else if (item.contains(QStringLiteral("item")))
            refuse(QStringLiteral("Le fichier contient un site inconnu de ZAL : %1.")
                       .arg(quoted(linkId)));
        else
            refuse(QStringLiteral("Le fichier contient une question inconnue de ZAL : %1.")
                       .arg(quoted(linkId)));
    }
    return found;
}

std::optional<bool> answeredSex(const std::optional<QJsonObject> &item)
{
    const std::optional<QJsonObject> answer
        = item ? answerOf(*item, QStringLiteral("sexe")) : std::nullopt;
    if (!answer)
        return std::nullopt;
    return choiceAnswer(*answer, QStringLiteral("sexe"), 2) == 1;
}

std::optional<int> answeredAge(const std::optional<QJsonObject> &item)
{
    const std::optional<QJsonObject> answer
        = item ? answerOf(*item, QStringLiteral("p_age")) : std::nullopt;
    if (!answer)
        return std::nullopt;
    return integerAnswer(*answer, QStringLiteral("p_age"));
}

// ---- The risk groups -----------------------------------------------------------------------

struct Assessment {
    Site site;
    rules::RiskGroup group;
    rules::Method method;
};

// How the site was decided; files that do not say were decided on the page.
rules::Method methodOf(const QJsonObject &resource, Site site, const QString &title)
{
    const QString where = QStringLiteral("un RiskAssessment");
    if (!resource.contains(QStringLiteral("method")))
        return rules::Method::Page;
    const QJsonObject method = json::objectAt(resource, QStringLiteral("method"), where);
    for (const QJsonValue &value : json::arrayAt(method, QStringLiteral("coding"), where)) {
        const QJsonObject coding = json::objectIn(value, where);
        if (json::stringAt(coding, QStringLiteral("system"), where) != evaluationMethodSystem())
            continue;
        const QString code = json::stringAt(coding, QStringLiteral("code"), where);
        const std::optional<rules::Method> known = evaluationMethodOfCode(code);
        if (!known || (*known == rules::Method::YoungBreast && site != Site::Breast))
            refuse(QStringLiteral("La façon d'évaluer %1 du site %2 est inconnue de ZAL.")
                       .arg(quoted(code), quoted(title)));
        return *known;
    }
    return rules::Method::Page;
}

Assessment assessmentOf(const QJsonObject &resource)
{
    const QString where = QStringLiteral("un RiskAssessment");
    const QJsonArray predictions = json::arrayAt(resource, QStringLiteral("prediction"), where);
    const QJsonObject prediction
        = predictions.isEmpty() ? QJsonObject() : json::objectIn(predictions.first(), where);
    const QJsonObject outcome = json::objectAt(prediction, QStringLiteral("outcome"), where);
    const QString title = json::stringAt(outcome, QStringLiteral("text"), where);
    const std::optional<Site> site = siteOfTitle(title);
    if (!site)
        refuse(QStringLiteral("Le fichier évalue un site inconnu de ZAL : %1.").arg(quoted(title)));
    const QJsonObject risk = json::objectAt(prediction, QStringLiteral("qualitativeRisk"), where);
    for (const QJsonValue &value : json::arrayAt(risk, QStringLiteral("coding"), where)) {
        const QJsonObject coding = json::objectIn(value, where);
        if (json::stringAt(coding, QStringLiteral("system"), where) != riskGroupSystem())
            continue;
        const QString code = json::stringAt(coding, QStringLiteral("code"), where);
        const std::optional<rules::RiskGroup> group = riskGroupOfCode(code);
        if (!group)
            refuse(QStringLiteral("Le groupe à risque %1 du site %2 est inconnu de ZAL.")
                       .arg(quoted(code), quoted(title)));
        return { *site, *group, methodOf(resource, *site, title) };
    }
    // An evaluation that placed the patient in no group ("A déterminer") has no code.
    return { *site, rules::RiskGroup::ToBeDetermined, methodOf(resource, *site, title) };
}

void giveGroups(Bundle &bundle, const std::vector<QJsonObject> &assessments)
{
    for (const QJsonObject &resource : assessments) {
        const Assessment assessment = assessmentOf(resource);
        const auto entry = std::find_if(bundle.sites.begin(), bundle.sites.end(),
            [&](const SiteEntry &site) { return site.site == assessment.site; });
        if (entry == bundle.sites.end())
            refuse(QStringLiteral("Le fichier évalue le site %1 sans en donner les réponses.")
                       .arg(quoted(siteTitle(assessment.site))));
        if (entry->groupInFile)
            refuse(QStringLiteral("Le fichier évalue deux fois le site %1.")
                       .arg(quoted(siteTitle(assessment.site))));
        entry->groupInFile = assessment.group;
        entry->methodInFile = assessment.method;
    }
}

// A man's file answers no question of the cervix or breast, a woman's none of the prostate; a
// file that does not say the sex cannot hold sites of both.
void checkSitesFitSex(const Bundle &bundle)
{
    const std::optional<bool> woman = bundle.patient.woman;
    for (const SiteEntry &entry : bundle.sites) {
        if (woman && !siteAppliesTo(entry.site, *woman))
            refuse(QStringLiteral("Le fichier répond pour le site %1, qui ne concerne pas %2.")
                       .arg(quoted(siteTitle(entry.site)),
                           *woman ? QStringLiteral("une femme") : QStringLiteral("un homme")));
    }
    if (woman)
        return;
    const auto only = [&](bool forWoman) {
        return std::any_of(bundle.sites.begin(), bundle.sites.end(),
            [&](const SiteEntry &entry) { return !siteAppliesTo(entry.site, !forWoman); });
    };
    if (only(true) && only(false))
        refuse(QStringLiteral("Le fichier ne dit pas le sexe du patient et répond pour des sites "
                              "d'homme et de femme."));
}

Bundle readBundleObject(const QByteArray &file)
{
    const QJsonObject object = json::readResource(file, QStringLiteral("Bundle"));
    const Resources resources = resourcesOf(object);
    const QJsonObject &response = *resources.response;
    checkQuestionnaire(response);
    const ResponseItems items = itemsOf(response);

    Bundle bundle;
    const QJsonObject patient = resources.patient.value_or(QJsonObject());
    bundle.patient.name = json::patientName(patient);
    bundle.patient.recordId = json::patientRecordId(patient);
    bundle.patient.birthDate = json::patientBirthDate(patient);
    bundle.patient.woman = sexOf(json::patientIsWoman(patient), answeredSex(items.sex));
    bundle.patient.age = answeredAge(items.age);
    bundle.patient.date = authoredDate(response);
    for (const auto &[site, group] : items.groups)
        bundle.sites.push_back(readSite(site, group, bundle.patient.age));
    checkSitesFitSex(bundle);
    giveGroups(bundle, resources.assessments);
    return bundle;
}

} // namespace

std::variant<Bundle, Refusal> readBundle(const QByteArray &json)
{
    try {
        return readBundleObject(json);
    } catch (const json::Refused &refused) {
        return Refusal { refused.reason };
    }
}

} // namespace zal::exchange
