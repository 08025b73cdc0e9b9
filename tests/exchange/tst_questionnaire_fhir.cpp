// SPDX-License-Identifier: GPL-3.0-or-later
// ZAL's Questionnaire, and the bundles that now name it, against HL7's FHIR R4 schema; and the
// questionnaire against the question tables and the answers the export writes.
#include "bundlefixture.h"
#include "fhirchecks.h"
#include "fhirschema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace zal;
using exchange::Site;
using questiontable::QuestionKind;

namespace {

QJsonObject itemNamed(const QJsonArray &items, const QString &linkId)
{
    for (const QJsonValue &item : items) {
        if (item.toObject().value(QStringLiteral("linkId")).toString() == linkId)
            return item.toObject();
    }
    return {};
}

QStringList codesOf(const QJsonObject &item)
{
    QStringList codes;
    for (const QJsonValue &option : item.value(QStringLiteral("answerOption")).toArray())
        codes << option.toObject()
                     .value(QStringLiteral("valueCoding"))
                     .toObject()
                     .value(QStringLiteral("code"))
                     .toString();
    return codes;
}

} // namespace

class TestQuestionnaireFhir : public QObject {
    Q_OBJECT

private slots:
    void validAgainstSchema();
    void everyTableRowIsAQuestion();
    void everyExportedAnswerIsAnOption();
    void printedWhole();
};

void TestQuestionnaireFhir::validAgainstSchema()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QMap<QString, QByteArray> files;
    files.insert(
        folder.filePath(QStringLiteral("questionnaire.json")), exchange::questionnaireJson());
    testing::Patient woman = testing::patternPatient(true, 60, 5);
    woman.record.recordId = QStringLiteral("DOS-4711");
    files.insert(folder.filePath(QStringLiteral("woman.json")), report::fhirJson(woman.record));
    files.insert(folder.filePath(QStringLiteral("man.json")),
        report::fhirJson(testing::patternPatient(false, 45, 6).record));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(it.value()), it.value().size());
    }

    QString problem;
    const QMap<QString, QString> findings = fhirschema::validate(files.keys(), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    for (auto it = findings.cbegin(); it != findings.cend(); ++it)
        QVERIFY2(it.value().isEmpty(), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
    QCOMPARE(findings.size(), files.size());
    for (const QString &bundle : { QStringLiteral("woman.json"), QStringLiteral("man.json") }) {
        const QJsonObject object
            = QJsonDocument::fromJson(files.value(folder.filePath(bundle))).object();
        const QStringList problems = fhirchecks::bundleProblems(object);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // What the schema cannot see: FHIR requires a status; the canonical names this version.
    const QJsonObject questionnaire = exchange::questionnaire();
    QCOMPARE(questionnaire.value(QStringLiteral("status")).toString(), QStringLiteral("active"));
    QCOMPARE(questionnaire.value(QStringLiteral("version")).toString(),
        QStringLiteral(ZAL_PROJECT_VERSION));
    QCOMPARE(exchange::questionnaireCanonical(),
        questionnaire.value(QStringLiteral("url")).toString() + QLatin1Char('|')
            + QStringLiteral(ZAL_PROJECT_VERSION));
}

// One group per site, in tab order, with an item for every question of its table but the mirrors:
// a choice among the group's items, else a yes or no.
void TestQuestionnaireFhir::everyTableRowIsAQuestion()
{
    const QJsonArray items = exchange::questionnaire().value(QStringLiteral("item")).toArray();
    QCOMPARE(items.size(), 2 + exchange::kSiteCount);
    QCOMPARE(codesOf(itemNamed(items, QStringLiteral("sexe"))),
        QStringList({ QStringLiteral("sexe-0"), QStringLiteral("sexe-1") }));
    QCOMPARE(itemNamed(items, QStringLiteral("p_age")).value(QStringLiteral("type")).toString(),
        QStringLiteral("integer"));
    for (int s = 0; s < exchange::kSiteCount; ++s) {
        const Site site = Site(s);
        const QJsonObject group = items.at(2 + s).toObject();
        QCOMPARE(group.value(QStringLiteral("linkId")).toString(),
            QLatin1String(exchange::siteKey(site)));
        QCOMPARE(group.value(QStringLiteral("text")).toString(), testing::pageTitle(site));
        QCOMPARE(group.value(QStringLiteral("type")).toString(), QStringLiteral("group"));
        const QJsonArray questions = group.value(QStringLiteral("item")).toArray();
        int rows = 0;
        std::visit(
            [&](const auto &held) {
                using Answers = std::decay_t<decltype(held)>;
                for (const auto &question : questiontable::questionsOf<Answers>()) {
                    const QString name = QLatin1String(question.name);
                    const QJsonObject item = itemNamed(questions, name);
                    if (question.kind == QuestionKind::Mirror) {
                        QVERIFY2(item.isEmpty(), qPrintable(name));
                        continue;
                    }
                    ++rows;
                    QCOMPARE(item.value(QStringLiteral("text")).toString(),
                        QString::fromUtf8(question.caption));
                    if (question.kind != QuestionKind::RadioGroup) {
                        QCOMPARE(item.value(QStringLiteral("type")).toString(),
                            QStringLiteral("boolean"));
                        continue;
                    }
                    QCOMPARE(
                        item.value(QStringLiteral("type")).toString(), QStringLiteral("choice"));
                    const QJsonArray options = item.value(QStringLiteral("answerOption")).toArray();
                    QCOMPARE(std::size_t(options.size()), question.items.size());
                    for (qsizetype i = 0; i < options.size(); ++i) {
                        const QJsonObject coding = options.at(i)
                                                       .toObject()
                                                       .value(QStringLiteral("valueCoding"))
                                                       .toObject();
                        QCOMPARE(coding.value(QStringLiteral("system")).toString(),
                            exchange::answerSystem());
                        QCOMPARE(coding.value(QStringLiteral("code")).toString(),
                            name + QStringLiteral("-%1").arg(i));
                        QCOMPARE(coding.value(QStringLiteral("display")).toString(),
                            QString::fromUtf8(question.items[std::size_t(i)]));
                    }
                }
            },
            testing::defaultsOf(site));
        QCOMPARE(questions.size(), rows);
    }
}

// Every answer an export writes is one the questionnaire defines: its question, of its type, and
// for a choice one of its options.
void TestQuestionnaireFhir::everyExportedAnswerIsAnOption()
{
    const QJsonArray defined = exchange::questionnaire().value(QStringLiteral("item")).toArray();
    for (unsigned pattern = 0; pattern < 8; ++pattern) {
        const QJsonObject bundle
            = report::fhirBundle(testing::patternPatient(pattern % 2 == 0, 60, pattern).record);
        const QJsonObject response = bundle.value(QStringLiteral("entry"))
                                         .toArray()
                                         .at(1)
                                         .toObject()
                                         .value(QStringLiteral("resource"))
                                         .toObject();
        for (const QJsonValue &value : response.value(QStringLiteral("item")).toArray()) {
            const QJsonObject top = value.toObject();
            const QString linkId = top.value(QStringLiteral("linkId")).toString();
            const QJsonObject definition = itemNamed(defined, linkId);
            QVERIFY2(!definition.isEmpty(), qPrintable(linkId));
            const QJsonArray answers = top.contains(QStringLiteral("item"))
                ? top.value(QStringLiteral("item")).toArray()
                : QJsonArray { top };
            const QJsonArray questions = top.contains(QStringLiteral("item"))
                ? definition.value(QStringLiteral("item")).toArray()
                : defined;
            for (const QJsonValue &answered : answers) {
                const QJsonObject item = answered.toObject();
                const QString name = item.value(QStringLiteral("linkId")).toString();
                const QJsonObject question = itemNamed(questions, name);
                QVERIFY2(!question.isEmpty(), qPrintable(name));
                const QString type = question.value(QStringLiteral("type")).toString();
                for (const QJsonValue &answer : item.value(QStringLiteral("answer")).toArray()) {
                    const QJsonObject held = answer.toObject();
                    if (type == QStringLiteral("choice")) {
                        const QString code = held.value(QStringLiteral("valueCoding"))
                                                 .toObject()
                                                 .value(QStringLiteral("code"))
                                                 .toString();
                        QVERIFY2(codesOf(question).contains(code), qPrintable(code));
                    } else if (type == QStringLiteral("boolean")) {
                        QVERIFY2(
                            held.value(QStringLiteral("valueBoolean")).isBool(), qPrintable(name));
                    } else {
                        QCOMPARE(type, QStringLiteral("integer"));
                        QVERIFY2(held.value(QStringLiteral("valueInteger")).isDouble(),
                            qPrintable(name));
                    }
                }
            }
        }
    }
}

// What `zal --questionnaire` prints: the questionnaire whole, as indented JSON.
void TestQuestionnaireFhir::printedWhole()
{
    const QByteArray printed = exchange::questionnaireJson();
    QVERIFY(printed.contains("\n    \"item\": ["));
    QCOMPARE(QJsonDocument::fromJson(printed).object(), exchange::questionnaire());
}

QTEST_GUILESS_MAIN(TestQuestionnaireFhir)
#include "tst_questionnaire_fhir.moc"
