// SPDX-License-Identifier: GPL-3.0-or-later
// ZAL's answers read back, from its own exports or from a record system's bundle: the header from
// the Patient and the QuestionnaireResponse, each site's answers written through its question
// table, and the risk group of each RiskAssessment. Other resources, other questionnaires'
// responses and the answers of questions the pages keep closed are left aside; the age boxes
// follow the age. Anything else ZAL would not have written is refused, with the reason in one
// French sentence.
#include "exchange/exchange.h"
#include "exchange/jsonreading.h"
#include "exchange/siteanswers.h"
#include "questiontable/layout.h"
#include "rules/agegates.h"
#include "version/version.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QVersionNumber>

#include <cmath>
#include <functional>

namespace zal::exchange {

namespace layout = questiontable::layout;

namespace {

using json::quoted;
using json::refuse;
using questiontable::Question;
using questiontable::QuestionKind;

const QString kResponseWhere = QStringLiteral("le QuestionnaireResponse");

// ---- The resources of the bundle ----------------------------------------------------------

// A resource with the address its entry gives it, which references name.
struct Entry {
    QString fullUrl;
    QJsonObject resource;
};

struct Resources {
    std::optional<QJsonObject> patient;
    std::optional<Entry> response;
    std::vector<QJsonObject> assessments;
};

// Whether `reference` (an entry's fullUrl, or "Type/id") names the resource of `entry`.
bool names(const QString &reference, const Entry &entry)
{
    if (reference.isEmpty())
        return false;
    if (reference == entry.fullUrl)
        return true;
    const QString id = entry.resource.value(QStringLiteral("id")).toString();
    const QString local
        = entry.resource.value(QStringLiteral("resourceType")).toString() + QLatin1Char('/') + id;
    return !id.isEmpty() && (reference == local || reference.endsWith(QLatin1Char('/') + local));
}

QString referenceAt(const QJsonObject &object, const QString &key, const QString &where)
{
    return json::stringAt(json::objectAt(object, key, where), QStringLiteral("reference"), where);
}

// The questionnaire the answers belong to: ZAL's, of this version or an earlier one, or another
// one's (false), which a record extract holds beside ZAL's. ZAL's exports named none before this
// version; their answers are read all the same, and every item of them is checked against the
// question tables like any other.
bool answersZalsQuestionnaire(const QJsonObject &response)
{
    if (!response.contains(QStringLiteral("questionnaire")))
        return true;
    const QString canonical
        = json::stringAt(response, QStringLiteral("questionnaire"), kResponseWhere);
    const qsizetype bar = canonical.indexOf(QLatin1Char('|'));
    const QString url = bar < 0 ? canonical : canonical.left(bar);
    if (url != questionnaireUrl())
        return false;
    if (bar < 0)
        return true;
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
    return true;
}

// ZAL's one QuestionnaireResponse among the bundle's responses.
Entry zalsResponse(const std::vector<Entry> &responses)
{
    std::optional<Entry> found;
    QString otherUrl;
    for (const Entry &response : responses) {
        if (!answersZalsQuestionnaire(response.resource)) {
            otherUrl = json::stringAt(
                response.resource, QStringLiteral("questionnaire"), kResponseWhere);
            continue;
        }
        if (found)
            refuse(QStringLiteral("Le fichier contient plusieurs ressources QuestionnaireResponse "
                                  "du questionnaire de ZAL : ZAL n'en lit qu'une."));
        found = response;
    }
    if (found)
        return *found;
    if (!otherUrl.isEmpty())
        refuse(QStringLiteral("Le fichier répond à un autre questionnaire que celui de ZAL : %1.")
                   .arg(quoted(otherUrl.section(QLatin1Char('|'), 0, 0))));
    refuse(QStringLiteral("Le fichier ne contient pas de réponses au questionnaire de ZAL "
                          "(aucun QuestionnaireResponse)."));
}

// The patient the answers are about: the one their subject names, else the bundle's only one.
std::optional<QJsonObject> patientOf(const std::vector<Entry> &patients, const Entry &response)
{
    const QString subject
        = referenceAt(response.resource, QStringLiteral("subject"), kResponseWhere);
    for (const Entry &patient : patients) {
        if (names(subject, patient))
            return patient.resource;
    }
    if (patients.size() > 1)
        refuse(QStringLiteral("Le fichier contient plusieurs ressources Patient et les réponses "
                              "ne disent pas de laquelle il s'agit."));
    if (patients.empty())
        return std::nullopt;
    return patients.front().resource;
}

// A RiskAssessment is ZAL's when it rests on ZAL's answers, or, in the files that name no basis,
// when it evaluates one of ZAL's sites; the record system's own are left to it.
bool assessesZalsAnswers(const QJsonObject &assessment, const Entry &response)
{
    const QString where = QStringLiteral("un RiskAssessment");
    const QJsonArray basis = json::arrayAt(assessment, QStringLiteral("basis"), where);
    if (basis.isEmpty()) {
        const QJsonArray predictions
            = json::arrayAt(assessment, QStringLiteral("prediction"), where);
        const QJsonObject outcome = predictions.isEmpty()
            ? QJsonObject()
            : json::objectAt(
                json::objectIn(predictions.first(), where), QStringLiteral("outcome"), where);
        return siteOfTitle(json::stringAt(outcome, QStringLiteral("text"), where)).has_value();
    }
    for (const QJsonValue &value : basis) {
        const QJsonObject reference = json::objectIn(value, where);
        if (names(json::stringAt(reference, QStringLiteral("reference"), where), response))
            return true;
    }
    return false;
}

// ZAL's resources among whatever else the bundle holds (a record extract, a transaction, a
// document, a search's results): its one response, its patient and its assessments.
Resources resourcesOf(const QJsonObject &bundle)
{
    const QString where = QStringLiteral("le Bundle");
    std::vector<Entry> patients;
    std::vector<Entry> responses;
    std::vector<QJsonObject> assessments;
    for (const QJsonValue &value : json::arrayAt(bundle, QStringLiteral("entry"), where)) {
        const QJsonObject entry = json::objectIn(value, where);
        const QJsonObject resource = json::objectAt(entry, QStringLiteral("resource"), where);
        const QString type = json::stringAt(resource, QStringLiteral("resourceType"), where);
        const Entry held { json::stringAt(entry, QStringLiteral("fullUrl"), where), resource };
        if (type == QStringLiteral("Patient"))
            patients.push_back(held);
        else if (type == QStringLiteral("QuestionnaireResponse"))
            responses.push_back(held);
        else if (type == QStringLiteral("RiskAssessment"))
            assessments.push_back(resource);
    }
    Resources resources;
    resources.response = zalsResponse(responses);
    resources.patient = patientOf(patients, *resources.response);
    for (const QJsonObject &assessment : assessments) {
        if (assessesZalsAnswers(assessment, *resources.response))
            resources.assessments.push_back(assessment);
    }
    return resources;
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

// The consultation's date: `authored` is a date, or a date-time that a record system writes in
// UTC or with its offset, which is a day in the practice's own time zone.
std::optional<QDate> authoredDate(const QJsonObject &response)
{
    const QString text = json::stringAt(response, QStringLiteral("authored"), kResponseWhere);
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2})(T\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?(Z|[+-]\\d{2}:\\d{2})?)?$"));
    const QRegularExpressionMatch match = form.match(text);
    const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
    if (!match.hasMatch() || !date.isValid())
        refuse(QStringLiteral("La date de la consultation, %1, n'est pas une date complète.")
                   .arg(quoted(text)));
    if (match.captured(2).isEmpty())
        return date;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        refuse(QStringLiteral("La date de la consultation, %1, n'est pas une date complète.")
                   .arg(quoted(text)));
    // Without an offset the time is the practice's own.
    return moment.toLocalTime().date();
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

// One question of a site's group as the file gives it, out of its frame if it is framed.
struct SiteItem {
    QString linkId;
    QJsonObject item;
    const layout::Frame *frame = nullptr;
};

// The questions of a site's group, whether the file nests them in the frames of their page (the
// Questionnaire's structure) or lists them all in the group (the earlier exports').
std::vector<SiteItem> siteItems(const QJsonObject &group, Site site)
{
    std::vector<SiteItem> found;
    QSet<QString> seen;
    const auto take
        = [&](const QJsonObject &item, const QString &linkId, const layout::Frame *frame) {
              if (seen.contains(linkId))
                  refuse(QStringLiteral("Le fichier répond deux fois à la question %1.")
                             .arg(quoted(linkId)));
              seen.insert(linkId);
              found.push_back({ linkId, item, frame });
          };
    for (const QJsonValue &value : json::arrayAt(group, QStringLiteral("item"), kResponseWhere)) {
        const QJsonObject item = json::objectIn(value, kResponseWhere);
        const QString linkId = linkIdOf(item);
        const layout::Frame *frame = layout::frameNamed(site, linkId.toStdString());
        if (!frame) {
            take(item, linkId, layout::frameOf(site, linkId.toStdString()));
            continue;
        }
        for (const QJsonValue &framed :
            json::arrayAt(item, QStringLiteral("item"), kResponseWhere)) {
            const QJsonObject question = json::objectIn(framed, kResponseWhere);
            take(question, linkIdOf(question), frame);
        }
    }
    return found;
}

// What the header says, against which the pages open their questions.
struct Header {
    std::optional<bool> woman;
    std::optional<int> age;
};

// Whether the page opens a question or a frame: an answer to a question it greys out counts for
// nothing, as SDC says of the items enableWhen disables. What the file does not say (the sex, the
// age) opens it: the answers are read as given.
bool opens(const layout::Gate &gate, const Header &header,
    const std::function<bool(const QString &)> &tickedAndOpen)
{
    return questiontable::layout::opens(gate, header.woman, header.age, [&](std::string_view box) {
        return !tickedAndOpen || tickedAndOpen(QString::fromLatin1(box));
    });
}

// The file's answers written twice: into `page` as the page holds them, the answers of the
// questions it keeps closed included (greyed out, as ZAL's own exports keep them), and into
// `open` as SDC reads a response, those answers ignored.
template <typename Answers>
void readSiteItems(Answers &page, Answers &open, std::span<const Question<Answers>> table,
    const std::vector<SiteItem> &items, Site site, const Header &header, SiteEntry &entry)
{
    const auto itemOf = [&](const QString &linkId) -> const SiteItem * {
        for (const SiteItem &item : items) {
            if (item.linkId == linkId)
                return &item;
        }
        return nullptr;
    };
    std::function<bool(const QString &)> tickedAndOpen;
    const auto isOpen = [&](const SiteItem &item) {
        return opens(layout::gateOf(item.linkId.toStdString()), header, tickedAndOpen)
            && (!item.frame || opens(layout::gateOf(item.frame->name), header, tickedAndOpen));
    };
    tickedAndOpen = [&](const QString &box) {
        const SiteItem *item = itemOf(box);
        if (!item || !isOpen(*item))
            return false;
        const std::optional<QJsonObject> answer = answerOf(item->item, box);
        return answer && booleanAnswer(*answer, box);
    };
    for (const SiteItem &item : items) {
        const Question<Answers> &question = questionNamed(table, item.linkId, site);
        if (layout::frameOf(site, item.linkId.toStdString()) != item.frame)
            refuse(QStringLiteral("La question %1 du fichier n'est pas dans le cadre %2 de sa "
                                  "page.")
                       .arg(quoted(item.linkId), quoted(fromUtf8(item.frame->caption))));
        if (layout::ageBoxNamed(item.linkId.toStdString())) {
            // Never read (the age ticks it), but a site whose age box alone is answered was
            // answered all the same: every box of it left unticked.
            if (!item.item.value(QStringLiteral("answer")).toArray().isEmpty())
                entry.given.push_back(item.linkId);
            continue;
        }
        const std::optional<QJsonObject> answer = answerOf(item.item, item.linkId);
        writeAnswer(page, question, item.linkId, answer);
        if (answer)
            entry.given.push_back(item.linkId);
        if (!isOpen(item)) {
            if (answer)
                entry.closedAnswered.push_back(QString::fromUtf8(question.caption));
            continue;
        }
        writeAnswer(open, question, item.linkId, answer);
        if (answer)
            entry.answered.push_back(item.linkId);
    }
}

SiteEntry readSite(Site site, const QJsonObject &group, const Header &header)
{
    SiteEntry entry {};
    entry.site = site;
    entry.answers = defaultAnswers(site);
    const std::vector<SiteItem> items = siteItems(group, site);
    withTable(entry.answers, [&](auto &held, auto table) {
        auto open = held;
        readSiteItems(held, open, table, items, site, header, entry);
        entry.openAnswers = open;
    });
    // The age boxes follow the age, as the pages tick them: what a file says of them is never
    // read.
    for (SiteAnswers *answers : { &entry.answers, &entry.openAnswers }) {
        if (header.age)
            questiontable::layout::followAge(*answers, *header.age);
        questiontable::layout::restoreHidden(*answers);
    }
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

// The first prediction of a RiskAssessment and the site it names by its title.
struct Prediction {
    QJsonObject prediction;
    QString title;
    Site site;
};

Prediction predictionOf(const QJsonObject &resource)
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
    return { prediction, title, *site };
}

Assessment assessmentOf(const QJsonObject &resource)
{
    const QString where = QStringLiteral("un RiskAssessment");
    const auto [prediction, title, site] = predictionOf(resource);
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
        return { site, *group, methodOf(resource, site, title) };
    }
    // An evaluation that placed the patient in no group ("A déterminer") has no code.
    return { site, rules::RiskGroup::ToBeDetermined, methodOf(resource, site, title) };
}

// A site ZAL's export answered and the physician left unevaluated: a RiskAssessment "registered"
// (no result yet, in FHIR's words), naming the site as an evaluation does.
Site unevaluatedSite(const QJsonObject &resource)
{
    const auto [prediction, title, site] = predictionOf(resource);
    if (prediction.contains(QStringLiteral("qualitativeRisk")))
        refuse(QStringLiteral("Le fichier donne un groupe à risque au site %1 sans l'avoir "
                              "évalué (RiskAssessment « registered »).")
                   .arg(quoted(title)));
    return site;
}

bool isRegistered(const QJsonObject &resource)
{
    return json::stringAt(resource, QStringLiteral("status"), QStringLiteral("un RiskAssessment"))
        == QStringLiteral("registered");
}

// Each site's evaluation in the file, and the sites it says were left unevaluated; the sites of
// the other sex (`closed`) evaluated, which are ignored.
std::vector<Site> giveGroups(
    Bundle &bundle, const std::vector<QJsonObject> &assessments, const std::vector<Site> &closed)
{
    std::vector<Site> closedEvaluated;
    std::vector<Site> seen;
    for (const QJsonObject &resource : assessments) {
        const bool registered = isRegistered(resource);
        const Assessment assessment = registered
            ? Assessment { unevaluatedSite(resource), rules::RiskGroup::ToBeDetermined, {} }
            : assessmentOf(resource);
        bundle.zalsExport = true;
        if (std::find(closed.begin(), closed.end(), assessment.site) != closed.end()) {
            closedEvaluated.push_back(assessment.site);
            continue;
        }
        const auto entry = std::find_if(bundle.sites.begin(), bundle.sites.end(),
            [&](const SiteEntry &site) { return site.site == assessment.site; });
        if (entry == bundle.sites.end())
            refuse(QStringLiteral("Le fichier évalue le site %1 sans en donner les réponses.")
                       .arg(quoted(siteTitle(assessment.site))));
        if (std::find(seen.begin(), seen.end(), assessment.site) != seen.end())
            refuse(QStringLiteral("Le fichier évalue deux fois le site %1.")
                       .arg(quoted(siteTitle(assessment.site))));
        seen.push_back(assessment.site);
        if (registered)
            continue;
        entry->groupInFile = assessment.group;
        entry->methodInFile = assessment.method;
    }
    return closedEvaluated;
}

// Whether a group holds an answer given by hand: one that is not an age box, which a renderer
// computes from the age whether the group is shown or not.
bool answeredByHand(const QJsonObject &group)
{
    for (const QJsonValue &value : group.value(QStringLiteral("item")).toArray()) {
        const QJsonObject item = value.toObject();
        if (answeredByHand(item))
            return true;
        if (!item.value(QStringLiteral("answer")).toArray().isEmpty()
            && !layout::ageBoxNamed(item.value(QStringLiteral("linkId")).toString().toStdString()))
            return true;
    }
    return false;
}

QString patientWord(bool woman)
{
    return woman ? QStringLiteral("une femme") : QStringLiteral("un homme");
}

// What the file says and ZAL does not take, each named: the sites of the other sex it answered or
// evaluated, the answers a record system gave to questions the pages keep closed (ZAL's own
// exports keep them, greyed out, as the page holds them), a consultation date it does not give.
QStringList remarksOn(const Bundle &bundle, const std::vector<Site> &closedAnswered,
    const std::vector<Site> &closedEvaluated)
{
    QStringList remarks;
    for (const Site site : closedAnswered) {
        const bool evaluated = std::find(closedEvaluated.begin(), closedEvaluated.end(), site)
            != closedEvaluated.end();
        remarks << QStringLiteral("Le site %1 ne concerne pas %2 : %3 du fichier pour ce site "
                                  "sont ignorées.")
                       .arg(quoted(siteTitle(site)), patientWord(*bundle.patient.woman),
                           evaluated ? QStringLiteral("les réponses et l'évaluation")
                                     : QStringLiteral("les réponses"));
    }
    for (const Site site : closedEvaluated) {
        if (std::find(closedAnswered.begin(), closedAnswered.end(), site) == closedAnswered.end())
            remarks << QStringLiteral("Le site %1 ne concerne pas %2 : l'évaluation du fichier "
                                      "pour ce site est ignorée.")
                           .arg(quoted(siteTitle(site)), patientWord(*bundle.patient.woman));
    }
    if (!bundle.zalsExport) {
        for (const SiteEntry &entry : bundle.sites) {
            if (entry.closedAnswered.empty())
                continue;
            QStringList captions;
            for (const QString &caption : entry.closedAnswered)
                captions << quoted(caption);
            remarks << QStringLiteral("Site %1 : réponses ignorées, à des questions que la page "
                                      "garde fermées : %2.")
                           .arg(quoted(siteTitle(entry.site)), captions.join(QStringLiteral(", ")));
        }
    }
    if (!bundle.patient.date)
        remarks << QStringLiteral("Le fichier ne donne pas la date de la consultation "
                                  "(« authored ») : c'est la date du jour qui est prise.");
    return remarks;
}

// In a response that is not ZAL's export, the answers to the questions a page keeps closed count
// for nothing, as SDC says of disabled items: the site is taken as SDC reads it.
void takeOpenAnswersOnly(Bundle &bundle)
{
    for (SiteEntry &entry : bundle.sites) {
        entry.answers = entry.openAnswers;
        std::vector<QString> taken;
        for (const QString &name : entry.given) {
            if (layout::ageBoxNamed(name.toStdString())
                || std::find(entry.answered.begin(), entry.answered.end(), name)
                    != entry.answered.end())
                taken.push_back(name);
        }
        entry.given = std::move(taken);
    }
}

// A file that does not say the sex cannot hold sites of both (when it says it, the other sex's
// sites are closed).
void checkSitesFitSex(const Bundle &bundle)
{
    if (bundle.patient.woman)
        return;
    const auto only = [&](bool forWoman) {
        return std::any_of(bundle.sites.begin(), bundle.sites.end(),
            [&](const SiteEntry &entry) { return !siteAppliesTo(entry.site, !forWoman); });
    };
    if (only(true) && only(false))
        refuse(QStringLiteral("Le fichier ne dit pas le sexe du patient et répond pour des sites "
                              "d'homme et de femme."));
}

Bundle readBundleObject(const QByteArray &file, const IdentifierRule &rule)
{
    const QJsonObject object = json::readResource(file, QStringLiteral("Bundle"));
    const Resources resources = resourcesOf(object);
    const QJsonObject &response = resources.response->resource;
    const ResponseItems items = itemsOf(response);

    Bundle bundle;
    const QJsonObject patient = resources.patient.value_or(QJsonObject());
    bundle.patient.name = json::patientName(patient);
    bundle.patient.recordId = json::patientRecordId(patient, rule);
    bundle.patient.birthDate = json::patientBirthDate(patient);
    bundle.patient.identity = json::patientIdentity(patient);
    bundle.patient.identity.recordSystem = rule.system;
    bundle.patient.woman = sexOf(json::patientIsWoman(patient), answeredSex(items.sex));
    bundle.patient.age = answeredAge(items.age);
    bundle.patient.date = authoredDate(response);
    if (const QString contradiction = contradictionIn(bundle.patient, QDate::currentDate());
        !contradiction.isEmpty())
        refuse(contradiction);
    const Header header { bundle.patient.woman, bundle.patient.age };
    std::vector<Site> closed;
    std::vector<Site> closedAnswered;
    for (const auto &[site, group] : items.groups) {
        // A site of the other sex is closed, its answers and its evaluation ignored.
        if (opens(layout::siteGate(site), header, {}))
            bundle.sites.push_back(readSite(site, group, header));
        else {
            closed.push_back(site);
            if (answeredByHand(group))
                closedAnswered.push_back(site);
        }
    }
    checkSitesFitSex(bundle);
    const std::vector<Site> closedEvaluated = giveGroups(bundle, resources.assessments, closed);
    if (!bundle.zalsExport)
        takeOpenAnswersOnly(bundle);
    bundle.remarks = remarksOn(bundle, closedAnswered, closedEvaluated);
    return bundle;
}

} // namespace

std::variant<Bundle, Refusal> readBundle(const QByteArray &json, const IdentifierRule &rule)
{
    try {
        return readBundleObject(json, rule);
    } catch (const json::Refused &refused) {
        return Refusal { refused.reason };
    }
}

} // namespace zal::exchange
