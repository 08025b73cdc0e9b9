// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of exchanged files: ZAL's own bundles read back to the same answers, header and risk
// groups; every file ZAL would not have written refused with its reason; a practice's Patient
// read; file names safe on Linux and Windows.
#include "bundlefixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace zal;
using namespace Qt::StringLiterals;
using exchange::Bundle;
using exchange::Refusal;
using exchange::Site;

namespace {

// ---- Editing a bundle ZAL wrote, to make it one it would not write -------------------------

using Edit = std::function<void(QJsonObject &)>;

QByteArray jsonOf(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A man of 60 and a woman of 60, every site of theirs answered and evaluated.
QJsonObject bundleOf(bool woman)
{
    const testing::Patient patient = testing::patternPatient(woman, 60, 4);
    return exchange::fhirBundle(patient.record);
}

// Applies `edit` to every resource of type `type` in the bundle.
void editResources(QJsonObject &bundle, const QString &type, const Edit &edit)
{
    QJsonArray entries = bundle.value(QStringLiteral("entry")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries.at(i).toObject();
        QJsonObject resource = entry.value(QStringLiteral("resource")).toObject();
        if (resource.value(QStringLiteral("resourceType")).toString() != type)
            continue;
        edit(resource);
        entry.insert(QStringLiteral("resource"), resource);
        entries.replace(i, entry);
    }
    bundle.insert(QStringLiteral("entry"), entries);
}

void removeResources(QJsonObject &bundle, const QString &type)
{
    QJsonArray kept;
    for (const QJsonValue &entry : bundle.value(QStringLiteral("entry")).toArray()) {
        const QString held = entry.toObject()
                                 .value(QStringLiteral("resource"))
                                 .toObject()
                                 .value(QStringLiteral("resourceType"))
                                 .toString();
        if (held != type)
            kept.append(entry);
    }
    bundle.insert(QStringLiteral("entry"), kept);
}

// Applies `edit` to the items (of the group `group`, or the top items when it is empty).
void editItems(
    QJsonObject &bundle, const QString &group, const std::function<void(QJsonArray &)> &edit)
{
    editResources(bundle, QStringLiteral("QuestionnaireResponse"), [&](QJsonObject &response) {
        QJsonArray items = response.value(QStringLiteral("item")).toArray();
        if (group.isEmpty()) {
            edit(items);
        } else {
            for (qsizetype i = 0; i < items.size(); ++i) {
                QJsonObject item = items.at(i).toObject();
                if (item.value(QStringLiteral("linkId")).toString() != group)
                    continue;
                QJsonArray questions = item.value(QStringLiteral("item")).toArray();
                edit(questions);
                item.insert(QStringLiteral("item"), questions);
                items.replace(i, item);
            }
        }
        response.insert(QStringLiteral("item"), items);
    });
}

// Applies `edit` to the item `linkId` among `items`, in a frame's group too.
void editNested(QJsonArray &items, const QString &linkId, const Edit &edit)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        if (item.value(QStringLiteral("linkId")).toString() == linkId) {
            edit(item);
        } else if (item.contains(QStringLiteral("item"))) {
            QJsonArray nested = item.value(QStringLiteral("item")).toArray();
            editNested(nested, linkId, edit);
            item.insert(QStringLiteral("item"), nested);
        }
        items.replace(i, item);
    }
}

// Applies `edit` to the item `linkId` of the group `group` (top items when empty).
void editItem(QJsonObject &bundle, const QString &group, const QString &linkId, const Edit &edit)
{
    editItems(bundle, group, [&](QJsonArray &items) { editNested(items, linkId, edit); });
}

QJsonObject answerWith(const QString &key, const QJsonValue &value)
{
    return QJsonObject { { key, value } };
}

void setAnswer(QJsonObject &item, const QJsonObject &answer)
{
    item.insert(QStringLiteral("answer"), QJsonArray { answer });
}

QJsonObject coding(const QString &code)
{
    return QJsonObject { { QStringLiteral("system"), exchange::answerSystem() },
        { QStringLiteral("code"), code } };
}

QByteArray edited(bool woman, const Edit &edit)
{
    QJsonObject bundle = bundleOf(woman);
    edit(bundle);
    return jsonOf(bundle);
}

QString refusalOf(const std::variant<Bundle, Refusal> &read)
{
    return std::holds_alternative<Refusal>(read) ? std::get<Refusal>(read).reason : QString();
}

// The sites of a file read when it should have been refused (Qt Test words its messages first).
QString acceptedSites(const std::variant<Bundle, Refusal> &read)
{
    QStringList lines { QStringLiteral("accepted:") };
    if (std::holds_alternative<Refusal>(read))
        return {};
    for (const exchange::SiteEntry &entry : std::get<Bundle>(read).sites)
        lines << QLatin1String(exchange::siteKey(entry.site)) + QStringLiteral(": ")
                + testing::describe(entry.answers);
    return lines.join(QLatin1Char('\n'));
}

// The site's entry read from the file, or nullptr.
const exchange::SiteEntry *siteIn(const Bundle &bundle, Site site)
{
    for (const exchange::SiteEntry &entry : bundle.sites) {
        if (entry.site == site)
            return &entry;
    }
    return nullptr;
}

// The top item `linkId` of the bundle's response.
QJsonObject topItem(const QJsonObject &bundle, const QString &linkId)
{
    QJsonObject found;
    QJsonObject copy = bundle;
    editItems(copy, QString(), [&](QJsonArray &items) {
        for (const QJsonValue &item : items) {
            if (item.toObject().value(QStringLiteral("linkId")).toString() == linkId)
                found = item.toObject();
        }
    });
    return found;
}

QJsonObject entryOf(const QJsonObject &resource, const QString &fullUrl)
{
    return QJsonObject { { QStringLiteral("fullUrl"), fullUrl },
        { QStringLiteral("resource"), resource } };
}

void appendEntry(QJsonObject &bundle, const QJsonObject &entry)
{
    QJsonArray entries = bundle.value(QStringLiteral("entry")).toArray();
    entries.append(entry);
    bundle.insert(QStringLiteral("entry"), entries);
}

} // namespace

class TestExchange : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void exportNamesQuestionnaireAndRecordId();
    void earlierExportWithoutQuestionnaireOpens();
    void hiddenStatesRestored();
    void refused_data();
    void refused();
    void closedAnswersIgnored_data();
    void closedAnswersIgnored();
    void ageBoxesFollowTheAge_data();
    void ageBoxesFollowTheAge();
    void recordSystemBundles_data();
    void recordSystemBundles();
    void authoredInThePracticesTimeZone_data();
    void authoredInThePracticesTimeZone();
    void answeredInFileOrder();
    void patient_data();
    void patient();
    void patientRefused_data();
    void patientRefused();
    void safeFileStem_data();
    void safeFileStem();
    void distinctIdsGetDistinctFileNames();
    void ageAt_data();
    void ageAt();
    void writeFuzzSeeds();
};

void TestExchange::roundTrip_data()
{
    QTest::addColumn<bool>("woman");
    QTest::addColumn<int>("age");
    QTest::addColumn<unsigned>("pattern");
    for (unsigned pattern = 0; pattern < 12; ++pattern) {
        const int age = 18 + int(pattern * 37 % 103);
        QTest::addRow("man %d, pattern %u", age, pattern) << false << age << pattern;
        QTest::addRow("woman %d, pattern %u", age, pattern) << true << age << pattern;
    }
    QTest::addRow("woman 120, pattern 99") << true << 120 << 99u;
}

// Every site's answers, the header and each site's risk group come back as they were exported.
void TestExchange::roundTrip()
{
    QFETCH(bool, woman);
    QFETCH(int, age);
    QFETCH(unsigned, pattern);
    testing::Patient patient = testing::patternPatient(woman, age, pattern);
    // Each way of deciding a site, by turns (the young woman's breast verdict on the breast only).
    for (qsizetype i = 0; i < patient.record.sites.size(); ++i) {
        assessment::SiteRecord &site = patient.record.sites[i];
        const unsigned turn = pattern + unsigned(i);
        site.method = site.id == QStringLiteral("breast") ? rules::Method(turn % 3)
                                                          : rules::Method(turn % 2);
    }

    const auto read = exchange::readBundle(exchange::fhirJson(patient.record));
    QVERIFY2(std::holds_alternative<Bundle>(read), qPrintable(refusalOf(read)));
    const Bundle &bundle = std::get<Bundle>(read);

    QCOMPARE(bundle.patient.name, patient.record.name);
    QCOMPARE(bundle.patient.woman, std::optional<bool>(woman));
    QCOMPARE(bundle.patient.age, std::optional<int>(age));
    QCOMPARE(bundle.patient.date, std::optional<QDate>(patient.record.date));
    QCOMPARE(bundle.sites.size(), patient.answers.size());
    for (std::size_t i = 0; i < bundle.sites.size(); ++i) {
        const exchange::SiteEntry &entry = bundle.sites[i];
        const assessment::SiteRecord &exported = patient.record.sites.at(qsizetype(i));
        QCOMPARE(entry.site, patient.answers[i].first);
        QCOMPARE(testing::describe(entry.answers), testing::describe(patient.answers[i].second));
        const std::optional<rules::RiskGroup> group
            = exported.evaluated ? std::optional(exported.group) : std::nullopt;
        QCOMPARE(entry.groupInFile, group);
        if (exported.evaluated)
            QCOMPARE(entry.methodInFile, exported.method);
    }
}

void TestExchange::exportNamesQuestionnaireAndRecordId()
{
    testing::Patient patient = testing::patternPatient(true, 50, 1);
    patient.record.recordId = QStringLiteral("DOS-4711");
    const QJsonObject bundle = exchange::fhirBundle(patient.record);
    const QJsonArray entries = bundle.value(QStringLiteral("entry")).toArray();
    const QJsonObject patientResource
        = entries.at(0).toObject().value(QStringLiteral("resource")).toObject();
    const QJsonObject response
        = entries.at(1).toObject().value(QStringLiteral("resource")).toObject();
    // A record id typed, with no identifier received: the medical record number, with no system
    // (none was given).
    const QJsonArray identifiers { QJsonObject {
        { QStringLiteral("type"),
            QJsonObject { { QStringLiteral("coding"),
                QJsonArray { QJsonObject {
                    { QStringLiteral("system"),
                        QStringLiteral("http://terminology.hl7.org/CodeSystem/v2-0203") },
                    { QStringLiteral("code"), QStringLiteral("MR") },
                    { QStringLiteral("display"),
                        QStringLiteral("Medical record number") } } } } } },
        { QStringLiteral("value"), QStringLiteral("DOS-4711") } } };
    QCOMPARE(patientResource.value(QStringLiteral("identifier")), QJsonValue(identifiers));
    QCOMPARE(response.value(QStringLiteral("questionnaire")).toString(),
        QStringLiteral("http://example.org/zal/fhir/Questionnaire/zal|")
            + QStringLiteral(ZAL_PROJECT_VERSION));

    const auto read = exchange::readBundle(jsonOf(bundle));
    QVERIFY2(std::holds_alternative<Bundle>(read), qPrintable(refusalOf(read)));
    QCOMPARE(std::get<Bundle>(read).patient.recordId, QStringLiteral("DOS-4711"));

    // Without a record id the Patient is as it always was.
    patient.record.recordId.clear();
    const QJsonObject plain = exchange::fhirBundle(patient.record)
                                  .value(QStringLiteral("entry"))
                                  .toArray()
                                  .at(0)
                                  .toObject()
                                  .value(QStringLiteral("resource"))
                                  .toObject();
    QVERIFY(!plain.contains(QStringLiteral("identifier")));
}

// The exports of earlier versions name no questionnaire: their answers open all the same, and an
// earlier version's canonical too.
void TestExchange::earlierExportWithoutQuestionnaireOpens()
{
    const testing::Patient patient = testing::patternPatient(false, 70, 3);
    for (const QJsonValue &questionnaire : { QJsonValue(QJsonValue::Undefined),
             QJsonValue(QStringLiteral("http://example.org/zal/fhir/Questionnaire/zal|1.0.0")) }) {
        QJsonObject bundle = exchange::fhirBundle(patient.record);
        editResources(bundle, QStringLiteral("QuestionnaireResponse"), [&](QJsonObject &response) {
            if (questionnaire.isUndefined())
                response.remove(QStringLiteral("questionnaire"));
            else
                response.insert(QStringLiteral("questionnaire"), questionnaire);
        });
        // Nor do they say how their sites were decided: on their pages.
        editResources(bundle, QStringLiteral("RiskAssessment"),
            [](QJsonObject &risk) { risk.remove(QStringLiteral("method")); });
        const auto read = exchange::readBundle(jsonOf(bundle));
        QVERIFY2(std::holds_alternative<Bundle>(read), qPrintable(refusalOf(read)));
        QCOMPARE(std::get<Bundle>(read).sites.size(), patient.answers.size());
        for (const exchange::SiteEntry &entry : std::get<Bundle>(read).sites)
            QCOMPARE(entry.methodInFile, rules::Method::Page);
    }
}

// The file holds neither the hidden smoker box nor whether the first pregnancy's age is open:
// both follow from the answers, and the rules decide as they did.
void TestExchange::hiddenStatesRestored()
{
    QJsonObject bundle = bundleOf(true);
    editItem(bundle, QStringLiteral("mouth"), QStringLiteral("tabac"), [](QJsonObject &item) {
        setAnswer(
            item, answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("tabac-1"))));
    });
    editItem(bundle, QStringLiteral("breast"), QStringLiteral("sein_q1"), [](QJsonObject &item) {
        setAnswer(item, answerWith(QStringLiteral("valueBoolean"), true));
    });
    const auto read = exchange::readBundle(jsonOf(bundle));
    QVERIFY2(std::holds_alternative<Bundle>(read), qPrintable(refusalOf(read)));
    for (const exchange::SiteEntry &entry : std::get<Bundle>(read).sites) {
        if (entry.site == Site::Mouth)
            QVERIFY(std::get<rules::MouthAnswers>(entry.answers).smoker);
        if (entry.site == Site::Breast)
            QVERIFY(std::get<rules::BreastAnswers>(entry.answers).firstPregnancyEnabled);
    }
}

void TestExchange::refused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    const auto response = [](const Edit &edit) {
        return [edit](QJsonObject &bundle) {
            editResources(bundle, QStringLiteral("QuestionnaireResponse"), edit);
        };
    };
    const auto answer = [](const QString &group, const QString &linkId, const QJsonObject &value) {
        return [=](QJsonObject &bundle) {
            editItem(bundle, group, linkId, [&](QJsonObject &item) { setAnswer(item, value); });
        };
    };
    const auto renameItem = [](const QString &group, const QString &from, const QString &to) {
        return [=](QJsonObject &bundle) {
            editItem(bundle, group, from,
                [&](QJsonObject &item) { item.insert(QStringLiteral("linkId"), to); });
        };
    };
    const QString url = exchange::questionnaireUrl();

    QTest::newRow("not JSON") << QByteArray("{\"resourceType\": \"Bundle\",")
                              << "n'est pas du JSON";
    QTest::newRow("empty file") << QByteArray() << "n'est pas du JSON";
    QTest::newRow("JSON array") << QByteArray("[{\"resourceType\": \"Bundle\"}]") << "tableau JSON";
    QTest::newRow("JSON without resourceType")
        << QByteArray("{\"entry\": []}") << "pas de « resourceType »";
    QTest::newRow("another type of resource")
        << QByteArray("{\"resourceType\": \"Patient\", \"gender\": \"male\"}")
        << "ressource FHIR « Patient », pas une ressource Bundle";
    QTest::newRow("no QuestionnaireResponse") << edited(false, [](QJsonObject &b) {
        removeResources(b, QStringLiteral("QuestionnaireResponse"));
    }) << "aucun QuestionnaireResponse";
    QTest::newRow("two QuestionnaireResponses") << edited(false, [](QJsonObject &b) {
        QJsonArray entries = b.value(QStringLiteral("entry")).toArray();
        entries.append(entries.at(1));
        b.insert(QStringLiteral("entry"), entries);
    }) << "plusieurs ressources QuestionnaireResponse";
    QTest::newRow("foreign questionnaire URL") << edited(false, response([](QJsonObject &r) {
        r.insert(QStringLiteral("questionnaire"),
            QStringLiteral("http://example.org/other/Questionnaire/phq9|1.0"));
    })) << "autre questionnaire que celui de ZAL";
    QTest::newRow("URL that only starts like ours") << edited(false, response([&](QJsonObject &r) {
        r.insert(QStringLiteral("questionnaire"), url + QStringLiteral("-other|1.0.0"));
    })) << "autre questionnaire que celui de ZAL";
    QTest::newRow("newer version") << edited(false, response([&](QJsonObject &r) {
        r.insert(QStringLiteral("questionnaire"), url + QStringLiteral("|99.0"));
    })) << "version plus récente de ZAL (99.0)";
    QTest::newRow("unreadable version") << edited(false, response([&](QJsonObject &r) {
        r.insert(QStringLiteral("questionnaire"), url + QStringLiteral("|1.x"));
    })) << "est illisible";
    QTest::newRow("unknown linkId") << edited(
        false, renameItem(QStringLiteral("skin"), QStringLiteral("pcb1"), QStringLiteral("pcb99")))
                                    << "question inconnue de ZAL : « pcb99 »";
    QTest::newRow("linkId of another site")
        << edited(false,
               renameItem(QStringLiteral("skin"), QStringLiteral("pcb1"), QStringLiteral("mela1")))
        << "question inconnue de ZAL : « mela1 » (site « skin »)";
    QTest::newRow("the hidden smoker box") << edited(false, [](QJsonObject &b) {
        editItems(b, QStringLiteral("mouth"), [](QJsonArray &items) {
            items.append(QJsonObject { { QStringLiteral("linkId"), QStringLiteral("orl_q1") },
                { QStringLiteral("answer"),
                    QJsonArray { answerWith(QStringLiteral("valueBoolean"), true) } } });
        });
    }) << "question inconnue de ZAL : « orl_q1 »";
    QTest::newRow("unknown top question")
        << edited(false, renameItem(QString(), QStringLiteral("p_age"), QStringLiteral("poids")))
        << "question inconnue de ZAL : « poids »";
    QTest::newRow("unknown site") << edited(
        false, renameItem(QString(), QStringLiteral("skin"), QStringLiteral("lung")))
                                  << "site inconnu de ZAL : « lung »";
    QTest::newRow("boolean for a choice") << edited(false,
        answer(QStringLiteral("mouth"), QStringLiteral("tabac"),
            answerWith(QStringLiteral("valueBoolean"), true)))
                                          << "« tabac » devrait être un choix";
    QTest::newRow("choice for a boolean") << edited(false,
        answer(QStringLiteral("skin"), QStringLiteral("pcb2"),
            answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("pcb2-0")))))
                                          << "« pcb2 » devrait être oui ou non";
    QTest::newRow("string for a boolean") << edited(false,
        answer(QStringLiteral("skin"), QStringLiteral("pcb2"),
            answerWith(QStringLiteral("valueBoolean"), QStringLiteral("true"))))
                                          << "« pcb2 » devrait être oui ou non";
    QTest::newRow("choice index out of range") << edited(false,
        answer(QStringLiteral("mouth"), QStringLiteral("tabac"),
            answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("tabac-2")))))
                                               << "« tabac-2 », n'est pas un de ses choix";
    QTest::newRow("choice index negative") << edited(true,
        answer(QStringLiteral("breast"), QStringLiteral("sein_q4"),
            answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("sein_q4--1")))))
                                           << "n'est pas un de ses choix";
    QTest::newRow("choice index huge") << edited(true,
        answer(QStringLiteral("breast"), QStringLiteral("sein_q4"),
            answerWith(
                QStringLiteral("valueCoding"), coding(QStringLiteral("sein_q4-4294967297")))))
                                       << "n'est pas un de ses choix";
    // "Age de début" is open once "Activité sexuelle" is ticked.
    const auto startAnswer = [answer](const QJsonObject &value) {
        return [=](QJsonObject &bundle) {
            answer(QStringLiteral("cervix"), QStringLiteral("ut_q1"),
                answerWith(QStringLiteral("valueBoolean"), true))(bundle);
            answer(QStringLiteral("cervix"), QStringLiteral("ut_q2"), value)(bundle);
        };
    };
    QTest::newRow("choice coded for another question") << edited(true,
        startAnswer(answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("tabac-1")))))
                                                       << "n'est pas un de ses choix";
    QTest::newRow("choice of another code system") << edited(true,
        startAnswer(answerWith(QStringLiteral("valueCoding"),
            QJsonObject { { QStringLiteral("system"), QStringLiteral("http://snomed.info/sct") },
                { QStringLiteral("code"), QStringLiteral("ut_q2-0") } })))
                                                   << "autre système";
    QTest::newRow("question out of its frame") << edited(false, [](QJsonObject &b) {
        editItems(b, QStringLiteral("skin"), [](QJsonArray &items) {
            QJsonObject personal = items.at(1).toObject();
            QJsonArray framed = personal.value(QStringLiteral("item")).toArray();
            framed.append(items.at(2).toObject().value(QStringLiteral("item")).toArray().at(0));
            personal.insert(QStringLiteral("item"), framed);
            items.replace(1, personal);
            items.removeAt(2);
        });
    }) << "« pcb4 » du fichier n'est pas dans le cadre « Antécédents personnels »";
    QTest::newRow("two answers to one question") << edited(false, [](QJsonObject &b) {
        editItem(b, QStringLiteral("skin"), QStringLiteral("pcb2"), [](QJsonObject &item) {
            const QJsonObject yes = answerWith(QStringLiteral("valueBoolean"), true);
            item.insert(QStringLiteral("answer"), QJsonArray { yes, yes });
        });
    }) << "plusieurs réponses";
    QTest::newRow("one question twice") << edited(false, [](QJsonObject &b) {
        editItems(
            b, QStringLiteral("melanoma"), [](QJsonArray &items) { items.append(items.at(0)); });
    }) << "deux fois à la question « mela1 »";
    QTest::newRow("age 200") << edited(false,
        answer(QString(), QStringLiteral("p_age"), answerWith(QStringLiteral("valueInteger"), 200)))
                             << "200 ans, est hors des âges";
    QTest::newRow("age 17") << edited(false,
        answer(QString(), QStringLiteral("p_age"), answerWith(QStringLiteral("valueInteger"), 17)))
                            << "17 ans, est hors des âges";
    QTest::newRow("age with a fraction") << edited(false,
        answer(
            QString(), QStringLiteral("p_age"), answerWith(QStringLiteral("valueInteger"), 50.5)))
                                         << "devrait être un nombre entier";
    QTest::newRow("age past any integer") << edited(false,
        answer(
            QString(), QStringLiteral("p_age"), answerWith(QStringLiteral("valueInteger"), 1e300)))
                                          << "1e+300 ans, est hors des âges";
    QTest::newRow("age as text") << edited(false,
        answer(QString(), QStringLiteral("p_age"),
            answerWith(QStringLiteral("valueInteger"), QStringLiteral("50"))))
                                 << "devrait être un nombre entier";
    QTest::newRow("sex code out of range") << edited(false,
        answer(QString(), QStringLiteral("sexe"),
            answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("sexe-2")))))
                                           << "« sexe-2 », n'est pas un de ses choix";
    QTest::newRow("sex answer against gender") << edited(false,
        answer(QString(), QStringLiteral("sexe"),
            answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("sexe-1")))))
                                               << "se contredisent";
    QTest::newRow("no sex and sites of both") << [] {
        QJsonObject woman = bundleOf(true);
        editResources(woman, QStringLiteral("Patient"),
            [](QJsonObject &p) { p.remove(QStringLiteral("gender")); });
        editItems(woman, QString(), [](QJsonArray &items) {
            items.removeAt(0); // sexe
            items.append(QJsonObject { { QStringLiteral("linkId"), QStringLiteral("prostate") },
                { QStringLiteral("item"), QJsonArray() } });
        });
        return jsonOf(woman);
    }() << "sites d'homme et de femme";
    QTest::newRow("unknown risk group") << edited(false, [](QJsonObject &b) {
        editResources(b, QStringLiteral("RiskAssessment"), [](QJsonObject &r) {
            QJsonArray predictions = r.value(QStringLiteral("prediction")).toArray();
            QJsonObject prediction = predictions.at(0).toObject();
            prediction.insert(QStringLiteral("qualitativeRisk"),
                QJsonObject { { QStringLiteral("coding"),
                    QJsonArray {
                        QJsonObject { { QStringLiteral("system"), exchange::riskGroupSystem() },
                            { QStringLiteral("code"), QStringLiteral("extreme") } } } } });
            predictions.replace(0, prediction);
            r.insert(QStringLiteral("prediction"), predictions);
        });
    }) << "groupe à risque « extreme »";
    const auto method = [](const QString &code) {
        return [code](QJsonObject &b) {
            editResources(b, QStringLiteral("RiskAssessment"), [&](QJsonObject &r) {
                r.insert(QStringLiteral("method"),
                    QJsonObject { { QStringLiteral("coding"),
                        QJsonArray { QJsonObject {
                            { QStringLiteral("system"), exchange::evaluationMethodSystem() },
                            { QStringLiteral("code"), code } } } } });
            });
        };
    };
    QTest::newRow("unknown way of deciding")
        << edited(false, method(QStringLiteral("guess"))) << "façon d'évaluer « guess »";
    QTest::newRow("young woman's breast verdict for a man's site") << edited(
        false, method(QStringLiteral("young-breast"))) << "façon d'évaluer « young-breast »";
    QTest::newRow("risk of an unknown site") << edited(false, [](QJsonObject &b) {
        editResources(b, QStringLiteral("RiskAssessment"), [](QJsonObject &r) {
            r.insert(QStringLiteral("prediction"),
                QJsonArray { QJsonObject { { QStringLiteral("outcome"),
                    QJsonObject {
                        { QStringLiteral("text"), QStringLiteral("Cancer du poumon") } } } } });
        });
    }) << "évalue un site inconnu de ZAL : « Cancer du poumon »";
    QTest::newRow("risk of a site not answered") << edited(false, [](QJsonObject &b) {
        editItems(b, QString(), [](QJsonArray &items) {
            for (qsizetype i = items.size() - 1; i >= 2; --i)
                items.removeAt(i);
        });
    }) << "sans en donner les réponses";
    QTest::newRow("consultation date not a date") << edited(false, response([](QJsonObject &r) {
        r.insert(QStringLiteral("authored"), QStringLiteral("2026-02-30"));
    })) << "« 2026-02-30 », n'est pas une date complète";
    QTest::newRow("items not a list") << edited(false,
        response([](QJsonObject &r) { r.insert(QStringLiteral("item"), QStringLiteral("all")); }))
                                      << "« item » devrait être une liste";
    QTest::newRow("an entry not an object") << edited(false, [](QJsonObject &b) {
        QJsonArray entries = b.value(QStringLiteral("entry")).toArray();
        entries.append(42);
        b.insert(QStringLiteral("entry"), entries);
    }) << "autre chose qu'un objet";
    QTest::newRow("1 MiB + 1 bytes") << [] {
        QByteArray file = exchange::fhirJson(testing::patternPatient(false, 60, 2).record);
        file.append(QByteArray(exchange::kMaxFileSize + 1 - file.size(), ' '));
        return file;
    }() << "trop grand";
    QTest::newRow("deeply nested arrays") << QByteArray(100000, '[') << "n'est pas du JSON";
}

// Each file ZAL would not have written is refused, and the reason says which fault it found.
void TestExchange::refused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    const auto read = exchange::readBundle(file);
    QVERIFY2(std::holds_alternative<Refusal>(read), qPrintable(acceptedSites(read)));
    const QString refusal = std::get<Refusal>(read).reason;
    QVERIFY2(refusal.contains(reason), qPrintable(refusal));
    QVERIFY2(refusal.endsWith(QLatin1Char('.')) && !refusal.contains(QLatin1Char('\n')),
        qPrintable(refusal));
}

void TestExchange::initTestCase()
{
    // The practice's time zone, in which a response's date-time is a day.
    qputenv("TZ", "Europe/Paris");
}

void TestExchange::closedAnswersIgnored_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("site");
    QTest::addColumn<QString>("linkId");
    QTest::addColumn<QString>("described"); // as SDC reads the answers
    QTest::addColumn<QString>("pageHolds"); // as the page holds them, greyed out

    const auto tick
        = [](bool woman, const QString &group, const QString &linkId, const Edit &more = {}) {
              return edited(woman, [=](QJsonObject &b) {
                  editItem(b, group, linkId, [](QJsonObject &item) {
                      setAnswer(item, answerWith(QStringLiteral("valueBoolean"), true));
                  });
                  if (more)
                      more(b);
              });
          };
    const auto setAge = [](int age) {
        return [age](QJsonObject &b) {
            editItem(b, QString(), QStringLiteral("p_age"), [age](QJsonObject &item) {
                setAnswer(item, answerWith(QStringLiteral("valueInteger"), age));
            });
        };
    };
    const auto untick = [](const QString &group, const QString &linkId) {
        return [=](QJsonObject &b) {
            editItem(b, group, linkId, [](QJsonObject &item) {
                setAnswer(item, answerWith(QStringLiteral("valueBoolean"), false));
            });
        };
    };
    // One click in a site of the other sex: the site and its evaluation are left aside.
    const auto otherSexSite = [](bool woman, const QString &key) {
        QJsonObject bundle = bundleOf(woman);
        const QJsonObject other = topItem(bundleOf(!woman), key);
        editItems(bundle, QString(), [&](QJsonArray &items) { items.append(other); });
        return jsonOf(bundle);
    };
    QTest::newRow("prostate for a woman")
        << otherSexSite(true, QStringLiteral("prostate")) << int(Site::Prostate) << QString()
        << QString() << QString();
    QTest::newRow("cervix for a man") << otherSexSite(false, QStringLiteral("cervix"))
                                      << int(Site::Cervix) << QString() << QString() << QString();
    QTest::newRow("a woman's colorectal question for a man")
        << tick(false, QStringLiteral("colorectal"), QStringLiteral("colo_q2"))
        << int(Site::Colorectal) << QStringLiteral("colo_q2") << QStringLiteral("colo_q2=0")
        << QStringLiteral("colo_q2=1");
    QTest::newRow("cervix follow-up, sexual activity unticked")
        << tick(true, QStringLiteral("cervix"), QStringLiteral("ut_q3"),
               untick(QStringLiteral("cervix"), QStringLiteral("ut_q1")))
        << int(Site::Cervix) << QStringLiteral("ut_q3") << QStringLiteral("ut_q3=0")
        << QStringLiteral("ut_q3=1");
    QTest::newRow("first pregnancy, no pregnancy ticked") << edited(true,
        [&](QJsonObject &b) {
            untick(QStringLiteral("breast"), QStringLiteral("sein_q1"))(b);
            editItem(b, QStringLiteral("breast"), QStringLiteral("sein_q2"), [](QJsonObject &item) {
                setAnswer(item,
                    answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("sein_q2-1"))));
            });
        }) << int(Site::Breast) << QStringLiteral("sein_q2")
                                                          << QStringLiteral("sein_q2=-1")
                                                          << QStringLiteral("sein_q2=1");
    QTest::newRow("skin factor at 40")
        << tick(false, QStringLiteral("skin"), QStringLiteral("pcb5"), setAge(40))
        << int(Site::Skin) << QStringLiteral("pcb5") << QStringLiteral("pcb5=0")
        << QStringLiteral("pcb5=1");
    QTest::newRow("mouth at 50") << tick(
        false, QStringLiteral("mouth"), QStringLiteral("orl_q4"), setAge(50))
                                 << int(Site::Mouth) << QStringLiteral("orl_q4")
                                 << QStringLiteral("orl_q4=0") << QStringLiteral("orl_q4=1");
    QTest::newRow("life expectancy at 50") << edited(false,
        [&](QJsonObject &b) {
            setAge(50)(b);
            untick(QStringLiteral("prostate"), QStringLiteral("pros_a3"))(b);
        }) << int(Site::Prostate) << QStringLiteral("pros_a3")
                                           << QStringLiteral("pros_a3=1")
                                           << QStringLiteral("pros_a3=0");
    QTest::newRow("breast family at 25") << edited(true,
        [&](QJsonObject &b) {
            setAge(25)(b);
            editItem(b, QStringLiteral("breast"), QStringLiteral("sein_q3"), [](QJsonObject &item) {
                setAnswer(item,
                    answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("sein_q3-2"))));
            });
        }) << int(Site::Breast) << QStringLiteral("sein_q3")
                                         << QStringLiteral("sein_q3=0")
                                         << QStringLiteral("sein_q3=2");
}

// What a page keeps closed cannot be answered there: the file opens, and SDC's reading of it
// ignores the answer (a renderer that honours enableWhen leaves such answers out; one that does
// not, or a click before the sex was chosen, keeps them). A site of the other sex is left aside
// whole; within a site, the page holds the answer greyed out, as ZAL's own exports keep it.
void TestExchange::closedAnswersIgnored()
{
    QFETCH(QByteArray, file);
    QFETCH(int, site);
    QFETCH(QString, linkId);
    QFETCH(QString, described);
    QFETCH(QString, pageHolds);
    const auto read = exchange::readBundle(file);
    QVERIFY2(std::holds_alternative<Bundle>(read), qPrintable(refusalOf(read)));
    const exchange::SiteEntry *entry = siteIn(std::get<Bundle>(read), Site(site));
    if (linkId.isEmpty()) {
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    QVERIFY2(testing::describe(entry->openAnswers).split(QLatin1Char(' ')).contains(described),
        qPrintable(testing::describe(entry->openAnswers)));
    QVERIFY2(testing::describe(entry->answers).split(QLatin1Char(' ')).contains(pageHolds),
        qPrintable(testing::describe(entry->answers)));
    QVERIFY(
        std::find(entry->answered.begin(), entry->answered.end(), linkId) == entry->answered.end());
}

void TestExchange::ageBoxesFollowTheAge_data()
{
    QTest::addColumn<bool>("woman");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("ticked"); // what the file says of every age box
    QTest::addColumn<QString>("described");
    for (const bool ticked : { false, true }) {
        const char *says = ticked ? "ticked" : "unticked";
        QTest::addRow("man 63, %s", says)
            << false << 63 << ticked << "pros_a1=0 pros_a2=1 pcb0=1 orl_q0=1 colo_q0=1";
        QTest::addRow("man 50, %s", says)
            << false << 50 << ticked << "pros_a1=1 pros_a2=0 pcb0=1 orl_q0=0 colo_q0=1";
        QTest::addRow("woman 36, %s", says)
            << true << 36 << ticked << "pcb0=0 orl_q0=0 colo_q0=0 sein_q0=1";
        QTest::addRow("woman 35, %s", says)
            << true << 35 << ticked << "pcb0=0 orl_q0=0 colo_q0=0 sein_q0=0";
    }
}

// Every age box, the prostate's pair too, is ticked from the age whatever the file says of it,
// as the pages tick them: a man of 63 whose file ticks "Age <= 50 ans" is past 50.
void TestExchange::ageBoxesFollowTheAge()
{
    QFETCH(bool, woman);
    QFETCH(int, age);
    QFETCH(bool, ticked);
    QFETCH(QString, described);
    QJsonObject bundle = bundleOf(woman);
    editItem(bundle, QString(), QStringLiteral("p_age"), [age](QJsonObject &item) {
        setAnswer(item, answerWith(QStringLiteral("valueInteger"), age));
    });
    for (const char *box : { "pros_a1", "pros_a2", "pcb0", "orl_q0", "colo_q0", "sein_q0" }) {
        for (const char *site : { "prostate", "skin", "mouth", "colorectal", "breast" }) {
            editItem(bundle, QLatin1String(site), QLatin1String(box), [ticked](QJsonObject &item) {
                setAnswer(item, answerWith(QStringLiteral("valueBoolean"), ticked));
            });
        }
    }
    const auto read = exchange::readBundle(jsonOf(bundle));
    QVERIFY2(std::holds_alternative<Bundle>(read), qPrintable(refusalOf(read)));
    QStringList fields;
    for (const exchange::SiteEntry &entry : std::get<Bundle>(read).sites) {
        fields << testing::describe(entry.answers).split(QLatin1Char(' '))
               << testing::describe(entry.openAnswers).split(QLatin1Char(' '));
        for (const QString &answered : entry.answered)
            QVERIFY2(!QStringList({ u"pros_a1"_s, u"pros_a2"_s, u"pcb0"_s, u"orl_q0"_s,
                                      u"colo_q0"_s, u"sein_q0"_s })
                          .contains(answered),
                qPrintable(answered));
    }
    for (const QString &expected : described.split(QLatin1Char(' '))) {
        QVERIFY2(fields.contains(expected),
            qPrintable(expected + QStringLiteral(" in ") + fields.join(QLatin1Char(' '))));
    }
}

void TestExchange::recordSystemBundles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("woman");

    const auto bundleType = [](const QString &type) {
        return [type](QJsonObject &b) { b.insert(QStringLiteral("type"), type); };
    };
    for (const bool woman : { false, true }) {
        const char *who = woman ? "woman" : "man";
        QTest::addRow("%s, transaction", who) << edited(woman, [&](QJsonObject &b) {
            bundleType(QStringLiteral("transaction"))(b);
            QJsonArray entries = b.value(QStringLiteral("entry")).toArray();
            for (qsizetype i = 0; i < entries.size(); ++i) {
                QJsonObject entry = entries.at(i).toObject();
                entry.insert(QStringLiteral("request"),
                    QJsonObject { { QStringLiteral("method"), QStringLiteral("POST") },
                        { QStringLiteral("url"),
                            entry.value(QStringLiteral("resource"))
                                .toObject()
                                .value(QStringLiteral("resourceType")) } });
                entries.replace(i, entry);
            }
            b.insert(QStringLiteral("entry"), entries);
        }) << woman;
        QTest::addRow("%s, searchset with other resources", who) << edited(
            woman, [&](QJsonObject &b) {
                bundleType(QStringLiteral("searchset"))(b);
                appendEntry(b,
                    entryOf(QJsonObject { { QStringLiteral("resourceType"),
                                              QStringLiteral("Observation") },
                                { QStringLiteral("status"), QStringLiteral("final") } },
                        QStringLiteral("urn:uuid:obs-1")));
                // The record system's own risk assessment, on its own basis.
                appendEntry(b,
                    entryOf(
                        QJsonObject {
                            { QStringLiteral("resourceType"), QStringLiteral("RiskAssessment") },
                            { QStringLiteral("status"), QStringLiteral("final") },
                            { QStringLiteral("basis"),
                                QJsonArray { QJsonObject { { QStringLiteral("reference"),
                                    QStringLiteral("urn:uuid:obs-1") } } } },
                            { QStringLiteral("prediction"),
                                QJsonArray { QJsonObject { { QStringLiteral("outcome"),
                                    QJsonObject { { QStringLiteral("text"),
                                        QStringLiteral("Risque cardio-vasculaire") } } } } } } },
                        QStringLiteral("urn:uuid:risk-1")));
            }) << woman;
        QTest::addRow("%s, document with another questionnaire's response", who) << edited(
            woman, [&](QJsonObject &b) {
                bundleType(QStringLiteral("document"))(b);
                appendEntry(b,
                    entryOf(QJsonObject { { QStringLiteral("resourceType"),
                                              QStringLiteral("QuestionnaireResponse") },
                                { QStringLiteral("questionnaire"),
                                    QStringLiteral("http://example.org/other/Questionnaire/phq9") },
                                { QStringLiteral("status"), QStringLiteral("completed") },
                                { QStringLiteral("item"),
                                    QJsonArray { QJsonObject {
                                        { QStringLiteral("linkId"), QStringLiteral("q1") } } } } },
                        QStringLiteral("urn:uuid:other-response")));
            }) << woman;
        QTest::addRow("%s, items in reverse order", who) << edited(woman, [](QJsonObject &b) {
            const auto reverse = [](QJsonArray &items) {
                QJsonArray reversed;
                for (const QJsonValue &item : items)
                    reversed.prepend(item);
                items = reversed;
            };
            editItems(b, QString(), reverse);
            for (const char *site :
                { "prostate", "skin", "melanoma", "mouth", "colorectal", "cervix", "breast" })
                editItems(b, QLatin1String(site), reverse);
        }) << woman;
        QTest::addRow("%s, earlier flat form", who) << edited(woman, [](QJsonObject &b) {
            for (const char *site :
                { "prostate", "skin", "melanoma", "mouth", "colorectal", "cervix", "breast" }) {
                editItems(b, QLatin1String(site), [](QJsonArray &items) {
                    QJsonArray flat;
                    for (const QJsonValue &item : items) {
                        if (item.toObject().contains(QStringLiteral("item"))) {
                            for (const QJsonValue &framed :
                                item.toObject().value(QStringLiteral("item")).toArray())
                                flat.append(framed);
                        } else {
                            flat.append(item);
                        }
                    }
                    items = flat;
                });
            }
        }) << woman;
        QTest::addRow("%s, the subject among two patients", who) << [&] {
            QJsonObject b = bundleOf(woman);
            QJsonObject other { { QStringLiteral("resourceType"), QStringLiteral("Patient") },
                { QStringLiteral("gender"),
                    woman ? QStringLiteral("male") : QStringLiteral("female") },
                { QStringLiteral("name"),
                    QJsonArray {
                        QJsonObject { { QStringLiteral("text"), QStringLiteral("Autre") } } } } };
            QJsonArray entries = b.value(QStringLiteral("entry")).toArray();
            entries.prepend(entryOf(other, QStringLiteral("urn:uuid:someone-else")));
            b.insert(QStringLiteral("entry"), entries);
            return jsonOf(b);
        }() << woman;
    }
}

// A record system's bundle holds ZAL's response among its own resources, in any bundle type and
// item order, nested as the Questionnaire nests it or flat as earlier exports were: the same
// answers, header and risk groups come back as from ZAL's own export.
void TestExchange::recordSystemBundles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, woman);
    const testing::Patient patient = testing::patternPatient(woman, 60, 4);
    const auto read = exchange::readBundle(file);
    QVERIFY2(std::holds_alternative<Bundle>(read), qPrintable(refusalOf(read)));
    const Bundle &bundle = std::get<Bundle>(read);
    QCOMPARE(bundle.patient.name, patient.record.name);
    QCOMPARE(bundle.patient.woman, std::optional<bool>(woman));
    QCOMPARE(bundle.sites.size(), patient.answers.size());
    for (const auto &[site, answers] : patient.answers) {
        const exchange::SiteEntry *entry = siteIn(bundle, site);
        QVERIFY(entry);
        QCOMPARE(testing::describe(entry->answers), testing::describe(answers));
        const assessment::SiteRecord &exported = patient.record.sites.at(
            qsizetype(std::find_if(patient.answers.begin(), patient.answers.end(),
                          [site](const auto &held) { return held.first == site; })
                - patient.answers.begin()));
        QCOMPARE(entry->groupInFile.has_value(), exported.evaluated);
    }
}

void TestExchange::authoredInThePracticesTimeZone_data()
{
    QTest::addColumn<QString>("authored");
    QTest::addColumn<QDate>("date");
    QTest::newRow("a date") << "2026-12-13" << QDate(2026, 12, 13);
    QTest::newRow("23:30 UTC in winter") << "2026-12-13T23:30:00Z" << QDate(2026, 12, 14);
    QTest::newRow("22:30 UTC in summer") << "2026-07-13T22:30:00Z" << QDate(2026, 7, 14);
    QTest::newRow("21:59 UTC in summer") << "2026-07-13T21:59:59.123Z" << QDate(2026, 7, 13);
    QTest::newRow("with the practice's offset")
        << "2026-12-14T00:30:00+01:00" << QDate(2026, 12, 14);
    QTest::newRow("with another offset") << "2026-12-13T20:00:00-05:00" << QDate(2026, 12, 14);
    QTest::newRow("no offset: the practice's time") << "2026-12-13T23:30:00" << QDate(2026, 12, 13);
}

// A response's date-time is the day it was in the practice, which is in France.
void TestExchange::authoredInThePracticesTimeZone()
{
    QFETCH(QString, authored);
    QFETCH(QDate, date);
    // Qt on Windows takes the local zone from the system, not from TZ.
    const bool inParis = QDateTime(QDate(2026, 7, 13), QTime(22, 30), Qt::UTC).toLocalTime().date()
        == QDate(2026, 7, 14);
    static const QRegularExpression offset(QStringLiteral("T.*(Z|[+-]\\d\\d:\\d\\d)$"));
    if (!inParis && offset.match(authored).hasMatch())
        QSKIP("The practice's time zone, Europe/Paris, cannot be set on this platform.");
    QJsonObject bundle = bundleOf(true);
    editResources(bundle, QStringLiteral("QuestionnaireResponse"),
        [&](QJsonObject &r) { r.insert(QStringLiteral("authored"), authored); });
    const auto read = exchange::readBundle(jsonOf(bundle));
    QVERIFY2(std::holds_alternative<Bundle>(read), qPrintable(refusalOf(read)));
    QCOMPARE(std::get<Bundle>(read).patient.date, std::optional<QDate>(date));
}

// The questions a file answered are listed in file order; an unanswered one is not.
void TestExchange::answeredInFileOrder()
{
    QJsonObject bundle = bundleOf(true);
    editItems(bundle, QStringLiteral("cervix"), [](QJsonArray &items) {
        QJsonArray kept;
        for (const char *name : { "ut_q6", "ut_q1", "ut_q3", "ut_q2" }) {
            for (const QJsonValue &item : items) {
                if (item.toObject().value(QStringLiteral("linkId")).toString()
                    == QLatin1String(name))
                    kept.append(item);
            }
        }
        items = kept;
    });
    editItem(bundle, QStringLiteral("cervix"), QStringLiteral("ut_q1"), [](QJsonObject &item) {
        setAnswer(item, answerWith(QStringLiteral("valueBoolean"), true));
    });
    editItem(bundle, QStringLiteral("cervix"), QStringLiteral("ut_q2"), [](QJsonObject &item) {
        setAnswer(
            item, answerWith(QStringLiteral("valueCoding"), coding(QStringLiteral("ut_q2-1"))));
    });
    editItem(bundle, QStringLiteral("cervix"), QStringLiteral("ut_q3"),
        [](QJsonObject &item) { item.remove(QStringLiteral("answer")); });
    const auto read = exchange::readBundle(jsonOf(bundle));
    QVERIFY2(std::holds_alternative<Bundle>(read), qPrintable(refusalOf(read)));
    const exchange::SiteEntry *cervix = siteIn(std::get<Bundle>(read), Site::Cervix);
    QVERIFY(cervix);
    QCOMPARE(cervix->answered, std::vector<QString>({ u"ut_q6"_s, u"ut_q1"_s, u"ut_q2"_s }));
}

void TestExchange::patient_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sex"); // -1 none, 0 man, 1 woman
    QTest::addColumn<QDate>("birthDate");
    QTest::addColumn<QString>("recordId");

    QTest::newRow("text name, female, identifier") << QByteArray(
        R"({"resourceType": "Patient", "identifier": [{"system": "urn:oid:1.2.3", "value": "DOS-4711"}],
            "name": [{"text": "Jeanne Dupont", "family": "Ignored"}], "gender": "female", "birthDate": "1960-03-15"})")
                                                   << "Jeanne Dupont" << 1 << QDate(1960, 3, 15)
                                                   << "DOS-4711";
    QTest::newRow("family and given, male") << QByteArray(
        R"({"resourceType": "Patient", "name": [{"family": "Martin", "given": ["Paul", "Henri"]}], "gender": "male"})")
                                            << "Paul Henri Martin" << 0 << QDate() << "";
    QTest::newRow("family alone") << QByteArray(
        R"({"resourceType": "Patient", "name": [{"family": "Martin"}]})")
                                  << "Martin" << -1 << QDate() << "";
    QTest::newRow("gender other") << QByteArray(R"({"resourceType": "Patient", "gender": "other"})")
                                  << "" << -1 << QDate() << "";
    QTest::newRow("gender unknown") << QByteArray(
        R"({"resourceType": "Patient", "gender": "unknown", "birthDate": "2000-02-29"})")
                                    << "" << -1 << QDate(2000, 2, 29) << "";
    QTest::newRow("control characters in the name") << QByteArray(
        "{\"resourceType\": \"Patient\", \"name\": [{\"text\": \"Jeanne\\u0007\\nDupont\"}]}")
                                                    << "Jeanne Dupont" << -1 << QDate() << "";
}

void TestExchange::patient()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(int, sex);
    QFETCH(QDate, birthDate);
    QFETCH(QString, recordId);
    const auto read = exchange::readPatient(file);
    QVERIFY2(std::holds_alternative<exchange::Patient>(read),
        qPrintable(
            std::holds_alternative<Refusal>(read) ? std::get<Refusal>(read).reason : QString()));
    const exchange::Patient &patient = std::get<exchange::Patient>(read);
    QCOMPARE(patient.name, name);
    QCOMPARE(patient.woman, sex < 0 ? std::nullopt : std::optional<bool>(sex == 1));
    QCOMPARE(patient.birthDate, birthDate.isValid() ? std::optional(birthDate) : std::nullopt);
    QCOMPARE(patient.recordId, recordId);
    QVERIFY(!patient.age && !patient.date);
}

void TestExchange::patientRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not JSON") << QByteArray("Patient: Dupont") << "n'est pas du JSON";
    QTest::newRow("a Bundle") << QByteArray(R"({"resourceType": "Bundle"})")
                              << "« Bundle », pas une ressource Patient";
    QTest::newRow("birth year only")
        << QByteArray(R"({"resourceType": "Patient", "birthDate": "1960"})") << "pas assez précise";
    QTest::newRow("birth year and month")
        << QByteArray(R"({"resourceType": "Patient", "birthDate": "1960-03"})")
        << "pas assez précise";
    QTest::newRow("no such day") << QByteArray(
        R"({"resourceType": "Patient", "birthDate": "1961-02-29"})")
                                 << "n'est pas une date";
    QTest::newRow("date in another format")
        << QByteArray(R"({"resourceType": "Patient", "birthDate": "15/03/1960"})")
        << "n'est pas une date";
    QTest::newRow("gender not a FHIR code")
        << QByteArray(R"({"resourceType": "Patient", "gender": "F"})") << "n'est pas un code FHIR";
    QTest::newRow("name not a list")
        << QByteArray(R"({"resourceType": "Patient", "name": "Dupont"})")
        << "« name » devrait être une liste";
    QTest::newRow("given not texts")
        << QByteArray(R"({"resourceType": "Patient", "name": [{"given": [1]}]})") << "prénom";
    QTest::newRow("1 MiB + 1 bytes") << [] {
        QByteArray file(R"({"resourceType": "Patient", "gender": "male"})");
        return file.append(QByteArray(exchange::kMaxFileSize + 1 - file.size(), '\n'));
    }() << "trop grand";
}

void TestExchange::patientRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    const auto read = exchange::readPatient(file);
    QVERIFY(std::holds_alternative<Refusal>(read));
    QVERIFY2(std::get<Refusal>(read).reason.contains(reason),
        qPrintable(std::get<Refusal>(read).reason));
}

void TestExchange::safeFileStem_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    const QDate day(2026, 12, 13);
    QTest::newRow("a name") << "Dupont Jeanne" << day << "Dupont Jeanne_2026-12-13";
    QTest::newRow("an id") << "D_4711" << day << "D_4711_2026-12-13";
    QTest::newRow("CON alone") << "CON" << QDate() << "%43ON";
    QTest::newRow("con with an extension") << "con.txt" << day << "%63on.txt_2026-12-13";
    QTest::newRow("LPT9 with an extension") << "Lpt9.tar.gz" << QDate() << "%4Cpt9.tar.gz";
    QTest::newRow("COM1 before a date is no device") << "COM1" << day << "COM1_2026-12-13";
    QTest::newRow("CONSTANT is no device") << "CONSTANT" << QDate() << "CONSTANT";
    QTest::newRow("parent folder") << "../x" << day << "%2E.%2Fx_2026-12-13";
    QTest::newRow("dots inside") << "a..b...c" << QDate() << "a..b...c";
    QTest::newRow("separators") << "a/b\\c" << day << "a%2Fb%5Cc_2026-12-13";
    QTest::newRow("Windows' forbidden characters")
        << "a:b*c?d\"e<f>g|h" << QDate() << "a%3Ab%2Ac%3Fd%22e%3Cf%3Eg%7Ch";
    QTest::newRow("the marks of the mapping") << "50%~" << QDate() << "50%25%7E";
    QTest::newRow("control characters")
        << QStringLiteral("a\u0001b\tc\nd\u007f\u0085") << QDate() << "a%01b%09c%0Ad%7F%85";
    QTest::newRow("trailing dots and blanks") << "Dupont. . " << QDate() << "Dupont. .%20";
    QTest::newRow("trailing dot before a date") << "D4711." << day << "D4711%2E_2026-12-13";
    QTest::newRow("leading dot") << ".hidden" << QDate() << "%2Ehidden";
    QTest::newRow("a wide blank at the end") << QStringLiteral("D\u3000") << QDate() << "D%u3000";
    QTest::newRow("empty") << "" << day << "patient_2026-12-13";
    QTest::newRow("only dots") << ".." << QDate() << "%2E%2E";
    QTest::newRow("only blanks") << "   " << QDate() << "%20 %20";
    QTest::newRow("emoji kept whole")
        << QStringLiteral("D🎗") << QDate() << QStringLiteral("D🎗");
}

void TestExchange::safeFileStem()
{
    QFETCH(QString, stem);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    const QString safe = exchange::safeFileStem(stem, date);
    QCOMPARE(safe, expected);
    QVERIFY(safe.size() <= 80);
}

// Ids that a file system would take for one another, or that lose a character on the way, get
// file names that differ in more than letter case: a file name says which record it holds.
void TestExchange::distinctIdsGetDistinctFileNames()
{
    const QString longId(200, QLatin1Char('a'));
    const QStringList ids { u"D_4711"_s, u"D:4711"_s, u"D/4711"_s, u"D*4711"_s, u"D\\4711"_s,
        u"D?4711"_s, u"D%4711"_s, u"D%5F4711"_s, u"D4711"_s, u"D4711."_s, u"D4711.."_s, u"D4711 "_s,
        u"D4711%2E"_s, u"D4711_"_s, u".D4711"_s, u"CON"_s, u"_CON"_s, u"%43ON"_s, u"con.txt"_s,
        u"NUL"_s, u"nul."_s, u"a..b"_s, u"a_b"_s, u"~1"_s, longId, longId + u'b', longId.left(69),
        longId.left(68) + u'b' };
    for (const QDate &date : { QDate(2026, 12, 13), QDate() }) {
        QHash<QString, QString> seen; // case-folded file name -> id
        for (const QString &id : ids) {
            const QString stem = exchange::safeFileStem(id, date);
            QVERIFY2(stem.size() <= 80, qPrintable(stem));
            static const QRegularExpression refused(u"[\\x00-\\x1f\\x7f/\\\\:*?\"<>|]"_s);
            QVERIFY2(!stem.contains(refused), qPrintable(stem));
            QVERIFY2(!stem.endsWith(u'.') && !stem.endsWith(u' ') && !stem.startsWith(u'.'),
                qPrintable(stem));
            const QString folded = stem.toCaseFolded();
            const bool caseTwin
                = seen.contains(folded) && seen.value(folded).toCaseFolded() == id.toCaseFolded();
            QVERIFY2(!seen.contains(folded) || caseTwin,
                qPrintable(id + u" and "_s + seen.value(folded) + u" both give "_s + stem));
            seen.insert(folded, id);
        }
    }
}

void TestExchange::ageAt_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("age");
    QTest::newRow("the day before the birthday") << QDate(1960, 3, 15) << QDate(2026, 3, 14) << 65;
    QTest::newRow("on the birthday") << QDate(1960, 3, 15) << QDate(2026, 3, 15) << 66;
    QTest::newRow("later in the year") << QDate(1960, 3, 15) << QDate(2026, 12, 13) << 66;
    QTest::newRow("29 February, on 28 February") << QDate(2000, 2, 29) << QDate(2021, 2, 28) << 20;
    QTest::newRow("29 February, on 1 March") << QDate(2000, 2, 29) << QDate(2021, 3, 1) << 21;
    QTest::newRow("born that day") << QDate(2026, 12, 13) << QDate(2026, 12, 13) << 0;
    QTest::newRow("born later") << QDate(2027, 1, 1) << QDate(2026, 12, 13) << -1;
    QTest::newRow("no birth date") << QDate() << QDate(2026, 12, 13) << -1;
}

void TestExchange::ageAt()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, date);
    QFETCH(int, age);
    QCOMPARE(exchange::ageAt(birth, date), age);
}

// The fuzzing of the readers starts from real files: the bundles of the round trip and a few
// Patients, written to ZAL_EXCHANGE_SEED_DIR (scripts/robustness.sh), else to a folder of the
// test's own. Each seed is one the readers accept, so the fuzzer starts from the inside.
void TestExchange::writeFuzzSeeds()
{
    QTemporaryDir ownFolder;
    const QString folder = qEnvironmentVariableIsSet("ZAL_EXCHANGE_SEED_DIR")
        ? qEnvironmentVariable("ZAL_EXCHANGE_SEED_DIR")
        : ownFolder.path();
    QVERIFY(QDir().mkpath(folder));
    QMap<QString, QByteArray> seeds;
    for (unsigned pattern = 0; pattern < 4; ++pattern) {
        testing::Patient patient
            = testing::patternPatient(pattern % 2 == 1, 40 + int(pattern) * 9, pattern);
        patient.record.recordId = QStringLiteral("DOS-%1").arg(pattern);
        seeds.insert(
            QStringLiteral("bundle-%1.json").arg(pattern), exchange::fhirJson(patient.record));
        // Small inputs mutate faster: the same bundle without blanks.
        seeds.insert(QStringLiteral("bundle-%1-compact.json").arg(pattern),
            jsonOf(exchange::fhirBundle(patient.record)));
    }
    seeds.insert(QStringLiteral("patient-text.json"),
        R"({"resourceType": "Patient", "identifier": [{"value": "DOS-1"}], "name": [{"text": "Jeanne Dupont"}], "gender": "female", "birthDate": "1960-03-15"})");
    seeds.insert(QStringLiteral("patient-given-family.json"),
        R"({"resourceType": "Patient", "name": [{"family": "Martin", "given": ["Paul"]}], "gender": "male", "birthDate": "1950-07-01"})");

    for (auto seed = seeds.cbegin(); seed != seeds.cend(); ++seed) {
        QFile file(QDir(folder).filePath(seed.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(seed.value()), seed.value().size());
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        const bool accepted = seed.key().startsWith(QStringLiteral("bundle"))
            ? std::holds_alternative<Bundle>(exchange::readBundle(written))
            : std::holds_alternative<exchange::Patient>(exchange::readPatient(written));
        QVERIFY2(accepted, qPrintable(seed.key()));
    }
}

QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
