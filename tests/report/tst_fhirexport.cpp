// SPDX-License-Identifier: GPL-3.0-or-later
// The FHIR bundle checked against HL7's R4 schema, and for what a schema cannot see: statuses,
// references that resolve inside the bundle, codes from our code systems.
#include "exchange/fhirwriter.h"
#include "fhirchecks.h"
#include "fhirschema.h"
#include "pageframes.h"
#include "recordfixture.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <functional>

using fhirchecks::bundleProblems;
using zal::assessment::PatientRecord;
using zal::assessment::RecordAnswer;
using zal::assessment::SiteRecord;
using zal::rules::RiskGroup;

// Registering RiskGroup as a metatype is what lets QTest::addColumn<RiskGroup> and QFETCH carry it
// as a data column in riskGroupCode_data.
Q_DECLARE_METATYPE(zal::rules::RiskGroup)

namespace {

// Takes the resource of the entry at index. A missing "entry", an index past the end or an entry
// without "resource" all come back as an empty object, so the checks that follow fail on a
// comparison and do not crash.
QJsonObject resourceAt(const QJsonObject &bundle, int index)
{
    return bundle.value(QStringLiteral("entry"))
        .toArray()
        .at(index)
        .toObject()
        .value(QStringLiteral("resource"))
        .toObject();
}

// Gives the fullUrl of the entry at index, or an empty string if there is none. The expected
// references are built from it, so they only match when the writer's references point at entries
// that exist in the bundle.
QString fullUrlAt(const QJsonObject &bundle, int index)
{
    return bundle.value(QStringLiteral("entry"))
        .toArray()
        .at(index)
        .toObject()
        .value(QStringLiteral("fullUrl"))
        .toString();
}

// Builds an untyped Reference holding only the "reference" key. The basis references take this
// form, and so does the fake subject in ourChecksSeeWhatTheSchemaCannot.
QJsonObject reference(const QString &fullUrl)
{
    return QJsonObject { { QStringLiteral("reference"), fullUrl } };
}

// The Patient as the other resources refer to it: its entry's fullUrl, the reference that
// resolves inside the bundle, typed.
QJsonObject patientReference(const QJsonObject &bundle)
{
    // Entry 0 is taken to be the Patient; bundleHoldsTheRecord checks that its resourceType says
    // so.
    QJsonObject result = reference(fullUrlAt(bundle, 0));
    result.insert(QStringLiteral("type"), QStringLiteral("Patient"));
    return result;
}

// A resource without its narrative, which the validators' test reads.
QJsonObject withoutNarrative(QJsonObject resource)
{
    // The object is taken by value, so the caller's resource is left untouched. Only "text" is
    // dropped, so every other field must still match exactly.
    resource.remove(QStringLiteral("text"));
    return resource;
}

// The answer item a question must give.
QJsonObject expectedItem(const RecordAnswer &answer)
{
    // linkId and text are always present; the "answer" array is added according to the kind.
    QJsonObject item { { QStringLiteral("linkId"), answer.linkId },
        { QStringLiteral("text"), answer.text } };
    switch (answer.kind) {
    case RecordAnswer::Kind::Boolean:
        item.insert(QStringLiteral("answer"),
            QJsonArray { QJsonObject { { QStringLiteral("valueBoolean"), answer.checked } } });
        break;
    case RecordAnswer::Kind::Choice:
        // A choice with a negative index is left unanswered: its item has linkId and text but no
        // "answer" key. A chosen answer is coded as linkId plus "-index", so sexe with index 1
        // gives "sexe-1".
        if (answer.index >= 0)
            item.insert(QStringLiteral("answer"),
                QJsonArray { QJsonObject { { QStringLiteral("valueCoding"),
                    QJsonObject { { QStringLiteral("system"), zal::exchange::answerSystem() },
                        { QStringLiteral("code"),
                            answer.linkId + QStringLiteral("-%1").arg(answer.index) },
                        { QStringLiteral("display"), answer.display } } } } });
        break;
    case RecordAnswer::Kind::Integer:
        item.insert(QStringLiteral("answer"),
            QJsonArray { QJsonObject { { QStringLiteral("valueInteger"), answer.number } } });
        break;
    }
    return item;
}

// Returns true only when the file opens and every byte is written. QFile closes the file when it
// goes out of scope.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString compact(const QJsonObject &object)
{
    // QJsonObject keeps its keys sorted, so two objects built in different insertion orders give
    // the same compact text. Comparing these strings also makes a failing QCOMPARE print both
    // objects in readable form.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// QTest runs these slots in the order they are declared, and each _data slot fills the rows for
// the slot of the same name.
class TestFhirExport : public QObject {
    Q_OBJECT
private slots:
    void riskGroupCode_data();
    void riskGroupCode();
    void everyVerdictOfTheRulesHasACode();
    void bundleHoldsTheRecord_data();
    void bundleHoldsTheRecord();
    void ourChecksSeeWhatTheSchemaCannot();
    void anyNameRoundTrips_data();
    void anyNameRoundTrips();
    void schemaAcceptsEveryBundleAndRejectsAWrongOne();
};

void TestFhirExport::riskGroupCode_data()
{
    QTest::addColumn<RiskGroup>("group");
    QTest::addColumn<QString>("code");
    QTest::addRow("not concerned") << RiskGroup::NotConcerned << QStringLiteral("not-concerned");
    QTest::addRow("average") << RiskGroup::Average << QStringLiteral("average");
    QTest::addRow("increased") << RiskGroup::Increased << QStringLiteral("increased");
    QTest::addRow("high") << RiskGroup::High << QStringLiteral("high");
    // A group that is not yet determined must map to an empty code. QString treats null and empty
    // strings as equal, so either one passes.
    QTest::addRow("not yet determined: no group") << RiskGroup::ToBeDetermined << QString();
}

void TestFhirExport::riskGroupCode()
{
    QFETCH(RiskGroup, group);
    QFETCH(QString, code);
    QCOMPARE(zal::exchange::riskGroupCode(group), code);
}

void TestFhirExport::everyVerdictOfTheRulesHasACode()
{
    // What each verdict text the rules write means, misspellings included: the code must follow
    // the meaning, whatever the wording.
    const QHash<QString, QString> codeOfText {
        { QStringLiteral("Non concerné"), QStringLiteral("not-concerned") },
        { QStringLiteral("Non concernée"), QStringLiteral("not-concerned") },
        { QStringLiteral("Groupe à risque moyen"), QStringLiteral("average") },
        { QStringLiteral("Groupe à rique moyen"), QStringLiteral("average") },
        { QStringLiteral("Groupe à risque majoré"), QStringLiteral("increased") },
        { QStringLiteral("Groupe à rique majoré"), QStringLiteral("increased") },
        { QStringLiteral("Groupe à risque important"), QStringLiteral("high") },
        { QStringLiteral("Groupe à rique important"), QStringLiteral("high") },
    };
    // Every verdict the seven decisions can reach, over all their answers that matter, and the
    // wizard's verdict for a young woman.
    QSet<QString> verdicts;
    // Each evaluation is checked in two ways: its verdict text must be a known key, and the code
    // of its group must be the code that the text means. A group that disagrees with its wording
    // therefore fails. QVERIFY2 and QCOMPARE return only from the lambda, so the loops keep going
    // after a failure.
    const auto add = [&](const zal::rules::Evaluation &evaluation) {
        const QString verdict = QString::fromStdString(evaluation.verdict);
        verdicts.insert(verdict);
        QVERIFY2(codeOfText.contains(verdict), qPrintable(verdict));
        QCOMPARE(zal::exchange::riskGroupCode(evaluation.group), codeOfText.value(verdict));
    };
    add(zal::rules::youngBreast(20));
    // These loops try all four combinations of the two prostate answers.
    for (const bool atMost50 : { false, true })
        for (const bool expectancy : { false, true })
            add(zal::rules::prostate({ atMost50, expectancy }));
    // Six findings give 64 combinations. Bit i sets findings[i], so bits = 5 (binary 101) sets
    // findings 0 and 2.
    for (unsigned bits = 0; bits < 64; ++bits) {
        zal::rules::MelanomaAnswers melanoma;
        for (unsigned i = 0; i < 6; ++i)
            melanoma.findings[i] = bits & (1u << i);
        add(zal::rules::melanome(melanoma));
    }
    // Only these three ages are tried, each with its one factor off and then on.
    for (const int age : { 30, 45, 60 }) {
        for (const bool factor : { false, true }) {
            zal::rules::SkinAnswers skin;
            skin.age = age;
            // Only the first skin factor is toggled; the other factors keep their default values.
            skin.factors[0] = factor;
            add(zal::rules::epithelioma(skin));
            zal::rules::ColorectalAnswers colorectal;
            colorectal.age = age;
            colorectal.history[0] = factor;
            add(zal::rules::colorectal(colorectal));
            // history[2] is set on the same object after history[0]. When factor is true the
            // second call has both set; when it is false the call simply repeats the first one.
            colorectal.history[2] = factor;
            add(zal::rules::colorectal(colorectal));
            for (const int tobacco : { 0, 1 })
                for (const int alcohol : { 0, 1 }) {
                    zal::rules::MouthAnswers mouth;
                    mouth.age = age;
                    mouth.tobaccoIndex = tobacco;
                    // smoker is kept consistent with the tobacco index: it is true exactly when
                    // the index is 1.
                    mouth.smoker = tobacco == 1;
                    mouth.alcoholIndex = alcohol;
                    mouth.leukoplakia = factor;
                    // The result of korl is dereferenced without a check, so every input built
                    // here is expected to produce an evaluation.
                    add(*zal::rules::korl(mouth));
                }
            // This gives 3 family by 5 surgery indexes, for 15 breast cases per age and factor.
            // over35 follows the age, so it is false at 30 and true at 45 and 60.
            for (int family = 0; family < 3; ++family)
                for (int surgery = 0; surgery < 5; ++surgery) {
                    zal::rules::BreastAnswers breast;
                    breast.age = age;
                    breast.over35 = age > 35;
                    breast.pregnancy = factor;
                    breast.familyIndex = family;
                    breast.surgeryIndex = surgery;
                    add(zal::rules::ksein(breast));
                }
        }
    }
    // The six fields of CervixAnswers are taken from bits 0 to 5 in that order, and the second
    // field is an int of 0 or 1. For example, bits = 6 gives false, 1, true, false, false, false.
    for (unsigned bits = 0; bits < 64; ++bits) {
        zal::rules::CervixAnswers cervix { bool(bits & 1), int((bits >> 1) & 1), bool(bits & 4),
            bool(bits & 8), bool(bits & 16), bool(bits & 32) };
        add(zal::rules::uterus(cervix));
    }

    // add has already checked that every verdict reached is a key of codeOfText. Equal sizes
    // therefore mean that all eight keys were reached.
    QCOMPARE(verdicts.size(), codeOfText.size()); // both spellings of each group are reached
}

void TestFhirExport::bundleHoldsTheRecord_data()
{
    QTest::addColumn<PatientRecord>("record");
    QTest::addRow("woman of 60: six sites, all evaluated") << zal::testing::womanOf60();
    QTest::addRow("man of 50: five sites, the mouth not evaluated") << zal::testing::manOf50();
}

// The bytes must parse and pass our own checks first, so that the structure checks below run on a
// bundle our checks accept.
void TestFhirExport::bundleHoldsTheRecord()
{
    QFETCH(PatientRecord, record);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(zal::exchange::fhirJson(record), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject bundle = document.object();
    const QStringList problems = bundleProblems(bundle);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    QList<SiteRecord> evaluated;
    for (const SiteRecord &site : record.sites) {
        if (site.evaluated)
            evaluated.append(site);
    }
    // The fixtures fix these counts: the woman has six evaluated sites and the man four.
    QCOMPARE(evaluated.size(), record.woman ? 6 : 4);
    // A site answered and left unevaluated says so: "registered", with no group.
    QList<SiteRecord> unevaluated;
    for (const SiteRecord &site : record.sites) {
        if (!site.evaluated && !site.answers.isEmpty())
            unevaluated.append(site);
    }
    // Only the man's record has an answered site that was not evaluated.
    QCOMPARE(unevaluated.size(), record.woman ? 0 : 1);
    const QJsonArray entries = bundle.value(QStringLiteral("entry")).toArray();
    // The layout is Patient, then QuestionnaireResponse, then one RiskAssessment per evaluated or
    // answered site. That makes 2 + 6 + 0 = 8 entries for the woman and 2 + 4 + 1 = 7 for the man.
    QCOMPARE(entries.size(), 2 + evaluated.size() + unevaluated.size());

    const QJsonObject patient = resourceAt(bundle, 0);
    QCOMPARE(patient.value(QStringLiteral("resourceType")), QStringLiteral("Patient"));
    // Apart from its narrative, the Patient must hold exactly resourceType, the name as text and
    // the gender. Any extra field fails the comparison.
    QCOMPARE(compact(withoutNarrative(patient)),
        compact(QJsonObject { { QStringLiteral("resourceType"), QStringLiteral("Patient") },
            { QStringLiteral("name"),
                QJsonArray { QJsonObject { { QStringLiteral("text"), record.name } } } },
            { QStringLiteral("gender"),
                record.woman ? QStringLiteral("female") : QStringLiteral("male") } }));

    // Every answer of every shown site, after the sex and the age.
    const QJsonObject response = resourceAt(bundle, 1);
    QCOMPARE(
        response.value(QStringLiteral("resourceType")), QStringLiteral("QuestionnaireResponse"));
    QCOMPARE(response.value(QStringLiteral("status")), QStringLiteral("completed"));
    // The subject must be the typed reference to entry 0's fullUrl.
    QCOMPARE(response.value(QStringLiteral("subject")).toObject(), patientReference(bundle));
    // authored is the record date in ISO form, the same string the assessments use for
    // occurrenceDateTime.
    QCOMPARE(response.value(QStringLiteral("authored")), record.date.toString(Qt::ISODate));
    // The sex is a choice with index 1 for a woman and 0 for a man, coded "sexe-1" or "sexe-0".
    // The age is an integer answer whose choice index is -1.
    QJsonArray expectedItems {
        expectedItem({ QStringLiteral("sexe"), QStringLiteral("Sexe"), RecordAnswer::Kind::Choice,
            false, record.woman ? 1 : 0,
            record.woman ? QStringLiteral("Femme") : QStringLiteral("Homme"), 0 }),
        expectedItem({ QStringLiteral("p_age"), QStringLiteral("Age (ans)"),
            RecordAnswer::Kind::Integer, false, -1, {}, record.age }),
    };
    // The questions a page frames in a group named as the frame, where its first one stands.
    for (const SiteRecord &site : record.sites) {
        QJsonArray questions;
        // frameAt maps a frame name to the position of its group in questions. Later answers of
        // the same frame join that group, so answers a (frame F), b (no frame), c (frame F) give
        // [F{a, c}, b].
        QMap<QString, qsizetype> frameAt;
        for (const RecordAnswer &answer : site.answers) {
            const zal::testing::PageFrame *frame
                = zal::testing::pageFrameOf(site.id, answer.linkId);
            // An answer outside any frame becomes a direct item of the site.
            if (!frame) {
                questions.append(expectedItem(answer));
                continue;
            }
            if (!frameAt.contains(frame->name)) {
                frameAt.insert(frame->name, questions.size());
                questions.append(QJsonObject { { QStringLiteral("linkId"), frame->name },
                    { QStringLiteral("text"), frame->caption },
                    { QStringLiteral("item"), QJsonArray() } });
            }
            // Qt JSON values are copies, so the group is taken out, extended, and written back
            // with replace. Changing the result of toObject() alone would leave questions
            // unchanged.
            QJsonObject group = questions.at(frameAt.value(frame->name)).toObject();
            QJsonArray framed = group.value(QStringLiteral("item")).toArray();
            framed.append(expectedItem(answer));
            group.insert(QStringLiteral("item"), framed);
            questions.replace(frameAt.value(frame->name), group);
        }
        // Each site in record.sites adds one group item, whether or not it was evaluated. The
        // group's linkId is the site id and its text is the site title.
        expectedItems.append(QJsonObject { { QStringLiteral("linkId"), site.id },
            { QStringLiteral("text"), site.title }, { QStringLiteral("item"), questions } });
    }
    const QJsonArray items = response.value(QStringLiteral("item")).toArray();
    // Sizes are compared first so the loop cannot index past either array. Items are then compared
    // one at a time, so a failure prints only the item that differs.
    QCOMPARE(items.size(), expectedItems.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        QCOMPARE(compact(items.at(i).toObject()), compact(expectedItems.at(i).toObject()));

    // One assessment per answered site, in tab order: final where it was evaluated.
    int at = 2;
    // A site neither evaluated nor answered has no RiskAssessment. at starts at 2, past the
    // Patient and the QuestionnaireResponse, so assessments must follow the order of record.sites.
    for (const SiteRecord &site : record.sites) {
        if (!site.evaluated && site.answers.isEmpty())
            continue;
        const QJsonObject assessment = resourceAt(bundle, at++);
        // A registered assessment has no method, qualitativeRisk, rationale or mitigation. Its
        // prediction holds only the site title, and its basis points at entry 1, the
        // QuestionnaireResponse.
        if (!site.evaluated) {
            QCOMPARE(compact(withoutNarrative(assessment)),
                compact(QJsonObject {
                    { QStringLiteral("resourceType"), QStringLiteral("RiskAssessment") },
                    { QStringLiteral("status"), QStringLiteral("registered") },
                    { QStringLiteral("subject"), patientReference(bundle) },
                    { QStringLiteral("occurrenceDateTime"), record.date.toString(Qt::ISODate) },
                    { QStringLiteral("basis"), QJsonArray { reference(fullUrlAt(bundle, 1)) } },
                    { QStringLiteral("prediction"),
                        QJsonArray { QJsonObject { { QStringLiteral("outcome"),
                            QJsonObject { { QStringLiteral("text"), site.title } } } } } } }));
            continue;
        }
        // The risk is coded from riskGroupSystem and riskGroupCode(site.group), and the verdict
        // serves as both display and text. rationale joins the decidedBy lines with " ; ".
        const QJsonObject prediction = QJsonObject {
            { QStringLiteral("outcome"), QJsonObject { { QStringLiteral("text"), site.title } } },
            { QStringLiteral("qualitativeRisk"),
                QJsonObject {
                    { QStringLiteral("coding"),
                        QJsonArray { QJsonObject {
                            { QStringLiteral("system"), zal::exchange::riskGroupSystem() },
                            { QStringLiteral("code"), zal::exchange::riskGroupCode(site.group) },
                            { QStringLiteral("display"), site.verdict } } } },
                    { QStringLiteral("text"), site.verdict } } },
            { QStringLiteral("rationale"), site.decidedBy.join(QStringLiteral(" ; ")) },
        };
        // A final assessment carries the fixed evaluation-method coding. Its mitigation joins the
        // strategy lines with newlines.
        const QJsonObject expected {
            { QStringLiteral("resourceType"), QStringLiteral("RiskAssessment") },
            { QStringLiteral("status"), QStringLiteral("final") },
            { QStringLiteral("subject"), patientReference(bundle) },
            { QStringLiteral("occurrenceDateTime"), record.date.toString(Qt::ISODate) },
            { QStringLiteral("method"),
                QJsonObject { { QStringLiteral("coding"),
                    QJsonArray { QJsonObject {
                        { QStringLiteral("system"),
                            QStringLiteral(
                                "http://example.org/zal/fhir/CodeSystem/evaluation-method") },
                        { QStringLiteral("code"), QStringLiteral("page") },
                        { QStringLiteral("display"),
                            QStringLiteral("Valider sur la page du site") } } } } } },
            { QStringLiteral("basis"), QJsonArray { reference(fullUrlAt(bundle, 1)) } },
            { QStringLiteral("prediction"), QJsonArray { prediction } },
            { QStringLiteral("mitigation"), site.strategy.join(QLatin1Char('\n')) },
        };
        // The whole resource, narrative aside, must match, so a missing or extra field fails.
        QCOMPARE(compact(withoutNarrative(assessment)), compact(expected));
    }
}

// The unaltered bundle must pass first; otherwise the failures below would not show that each
// fault is seen.
void TestFhirExport::ourChecksSeeWhatTheSchemaCannot()
{
    const QJsonObject good = zal::exchange::fhirBundle(zal::testing::womanOf60());
    QVERIFY(bundleProblems(good).isEmpty());

    // Each fault alone, in an otherwise good bundle: the checks must see it.
    const auto withResource = [&good](int index, const std::function<void(QJsonObject &)> &change) {
        QJsonObject bundle = good;
        QJsonArray entries = bundle.value(QStringLiteral("entry")).toArray();
        QJsonObject entry = entries.at(index).toObject();
        QJsonObject resource = entry.value(QStringLiteral("resource")).toObject();
        change(resource);
        entry.insert(QStringLiteral("resource"), resource);
        entries.replace(index, entry);
        bundle.insert(QStringLiteral("entry"), entries);
        return bundle;
    };
    // An assessment without a status.
    QVERIFY(!bundleProblems(withResource(2, [](QJsonObject &r) {
        r.remove(QStringLiteral("status"));
    })).isEmpty());
    // A subject pointing at a fresh random urn:uuid that matches no entry's fullUrl, so the
    // reference cannot resolve inside the bundle.
    QVERIFY(!bundleProblems(withResource(2, [](QJsonObject &r) {
        r.insert(QStringLiteral("subject"),
            reference(
                QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces)));
    })).isEmpty());
    // The risk code is set to "moyen", which is not one of our risk group codes. Each nesting
    // level, from predictions down to the code, has to be rebuilt to change it.
    QVERIFY(!bundleProblems(withResource(2, [](QJsonObject &r) {
        QJsonArray predictions = r.value(QStringLiteral("prediction")).toArray();
        QJsonObject prediction = predictions.at(0).toObject();
        QJsonObject risk = prediction.value(QStringLiteral("qualitativeRisk")).toObject();
        QJsonArray coding = risk.value(QStringLiteral("coding")).toArray();
        QJsonObject code = coding.at(0).toObject();
        code.insert(QStringLiteral("code"), QStringLiteral("moyen"));
        coding.replace(0, code);
        risk.insert(QStringLiteral("coding"), coding);
        prediction.insert(QStringLiteral("qualitativeRisk"), risk);
        predictions.replace(0, prediction);
        r.insert(QStringLiteral("prediction"), predictions);
    })).isEmpty());
}

void TestFhirExport::anyNameRoundTrips_data()
{
    QTest::addColumn<QString>("name");
    // The label goes through "%s" so that it is used as text and never read as a format string.
    for (const zal::testing::BadName &bad : zal::testing::badNames())
        QTest::addRow("%s", bad.label) << bad.name;
}

void TestFhirExport::anyNameRoundTrips()
{
    QFETCH(QString, name);
    const QByteArray json = zal::exchange::fhirJson(zal::testing::womanOf60(name));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Decoding as UTF-8 and encoding again gives back the same bytes only if the output was valid
    // UTF-8, because invalid sequences would turn into replacement characters.
    QVERIFY(QString::fromUtf8(json).toUtf8() == json); // well-formed UTF-8
    // The name comes back as it was, but for what FHIR strings cannot hold: control characters
    // other than tab, CR and LF, and half a character.
    QString expected = name.trimmed();
    expected.replace(QChar(0xD800), QChar::ReplacementCharacter);
    expected.remove(QChar(0x01));
    expected.remove(QChar(0x1b));
    const QJsonObject patient = resourceAt(document.object(), 0);
    QCOMPARE(patient.value(QStringLiteral("name"))
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(QStringLiteral("text")),
        expected);
    // The bundle with the cleaned name must still pass our checks.
    QVERIFY(bundleProblems(document.object()).isEmpty());
}

void TestFhirExport::schemaAcceptsEveryBundleAndRejectsAWrongOne()
{
    // QTemporaryDir removes the folder and its files when the test ends.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Keyed by file name, each bundle gets one file, and the files are written in key order.
    QMap<QString, QByteArray> bundles;
    bundles.insert(
        QStringLiteral("woman-60.json"), zal::exchange::fhirJson(zal::testing::womanOf60()));
    bundles.insert(QStringLiteral("man-50.json"), zal::exchange::fhirJson(zal::testing::manOf50()));
    bundles.insert(
        QStringLiteral("all-sites.json"), zal::exchange::fhirJson(zal::testing::allSevenSites()));
    // Nothing filled in: no name, no date, no site shown.
    bundles.insert(QStringLiteral("empty.json"), zal::exchange::fhirJson(PatientRecord {}));
    // A site evaluated with a verdict outside our codes, empty texts, a control without a name.
    PatientRecord odd = zal::testing::manOf50();
    // Site 0 gets a verdict outside our codes. Its strategy and decidedBy are emptied, so
    // mitigation and rationale come out empty.
    odd.sites[0].verdict = QStringLiteral("A déterminer");
    odd.sites[0].strategy.clear();
    odd.sites[0].decidedBy.clear();
    // Site 1 loses its title, its first answer its linkId and its second answer its text. This
    // needs manOf50 to have at least two sites and site 1 to have at least two answers.
    odd.sites[1].title.clear();
    odd.sites[1].answers[0].linkId.clear();
    odd.sites[1].answers[1].text.clear();
    bundles.insert(QStringLiteral("odd.json"), zal::exchange::fhirJson(odd));
    // Each bad name gets its own bundle file, numbered by its position in the list.
    const QList<zal::testing::BadName> bad = zal::testing::badNames();
    for (qsizetype i = 0; i < bad.size(); ++i)
        bundles.insert(QStringLiteral("bad-name-%1.json").arg(i),
            zal::exchange::fhirJson(zal::testing::womanOf60(bad.at(i).name)));

    // A bundle the schema must refuse: a gender outside its value set.
    QJsonObject wrong = zal::exchange::fhirBundle(zal::testing::womanOf60());
    // The gender is changed through the same copy and write-back chain as in withResource.
    QJsonArray entries = wrong.value(QStringLiteral("entry")).toArray();
    QJsonObject patientEntry = entries.at(0).toObject();
    QJsonObject patient = patientEntry.value(QStringLiteral("resource")).toObject();
    // "femme" is not one of the FHIR administrative gender codes (male, female, other, unknown).
    patient.insert(QStringLiteral("gender"), QStringLiteral("femme"));
    patientEntry.insert(QStringLiteral("resource"), patient);
    entries.replace(0, patientEntry);
    wrong.insert(QStringLiteral("entry"), entries);
    const QString rejected = folder.filePath(QStringLiteral("wrong-gender.json"));
    // toJson without an argument writes indented JSON; the schema validator reads it the same way
    // as the compact output.
    QVERIFY(writeFile(rejected, QJsonDocument(wrong).toJson()));

    QStringList files { rejected };
    for (auto it = bundles.cbegin(); it != bundles.cend(); ++it) {
        files.append(folder.filePath(it.key()));
        QVERIFY(writeFile(files.last(), it.value()));
        // Every bundle the schema must accept also has to pass our own checks. The file name leads
        // the failure message.
        const QStringList problems = bundleProblems(QJsonDocument::fromJson(it.value()).object());
        QVERIFY2(problems.isEmpty(),
            qPrintable(it.key() + QLatin1Char(' ') + problems.join(QLatin1Char('\n'))));
    }

    QString problem;
    // A non-empty problem means the validation itself could not be done. findings maps each file
    // path to what the schema found in it.
    const QMap<QString, QString> findings = fhirschema::validate(files, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    for (const QString &file : files) {
        // The default "?" makes a file missing from findings fail; only an empty finding counts as
        // accepted.
        if (file != rejected)
            QVERIFY2(findings.value(file, QStringLiteral("?")).isEmpty(),
                qPrintable(file + QStringLiteral(": ") + findings.value(file)));
    }
    // The rejected file's findings must mention gender, so it is refused for the gender and not
    // for something else.
    QVERIFY2(findings.value(rejected).contains(QStringLiteral("gender")),
        qPrintable(findings.value(rejected)));
}

// QTEST_MAIN supplies main(). The moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestFhirExport)
#include "tst_fhirexport.moc"
