// SPDX-License-Identifier: GPL-3.0-or-later
// The patient the practice's software gave is the patient ZAL writes back: identifiers with their
// system and type, names with their use, the birth date, through `zal --evaluate` and through the
// window's FHIR export; and the name shown follows FHIR's `use`.
#include "app/mainwindowfixture.h"
#include "exchange/exchange.h"
#include "report/exportfile.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using zal::testing::MainWindowFixture;

namespace {

// Checks that a FHIR Patient handed to ZAL comes back out with its identifiers, names and birth
// date unchanged, and that the name shown follows each name's `use`. The helpers below build
// Patient resources and wrap them in a collection bundle with a completed QuestionnaireResponse
// giving sex and age. `writtenBackByEvaluate` feeds that bundle to the `zal` program with
// `--evaluate` and `--fhir`. `writtenBackByTheWindow` reads the Patient with `readPatient`, starts
// a MainWindowFixture with it and triggers the FHIR export action. Both compare the first entry of
// the written bundle against the table shared through `patientTable_data`, and every file they
// write goes in the temporary folder member.
const QString kIns = u"urn:oid:1.2.250.1.213.1.4.8"_s;
// System of the practice's own identifiers; in every table row that has a record id, the
// identifier taken is one under this system.
const QString kPractice = u"urn:oid:1.2.250.1.999.42"_s;
const QString kTypes = u"http://terminology.hl7.org/CodeSystem/v2-0203"_s;
// Older URL of the identifier-type table; a type written under it must survive the round trip just
// as one under the current URL does.
const QString kOlderTypes = u"http://hl7.org/fhir/v2/0203"_s;

// Builds an identifier's `type` as a CodeableConcept with a single coding, e.g. code `MR` under
// kTypes.
QJsonObject typed(const QString &typeSystem, const QString &code)
{
    return QJsonObject { { u"coding"_s,
        QJsonArray { QJsonObject { { u"system"_s, typeSystem }, { u"code"_s, code } } } } };
}

// Structured HumanName; `use` is left out entirely when empty, so a row can give a name of no use
// rather than one whose use is an empty string.
QJsonObject name(const QString &use, const QString &family, const QStringList &given)
{
    QJsonObject object { { u"family"_s, family },
        { u"given"_s, QJsonArray::fromStringList(given) } };
    if (!use.isEmpty())
        object.insert(u"use"_s, use);
    return object;
}

// HumanName carrying only `text`, with `use` left out when empty, as in `name`.
QJsonObject textName(const QString &use, const QString &text)
{
    QJsonObject object { { u"text"_s, text } };
    if (!use.isEmpty())
        object.insert(u"use"_s, use);
    return object;
}

// Female Patient in which identifiers, names and birth date are each added only when non-empty, so
// a row can leave any of them absent; the tests compare keys with `value`, where an absent key
// gives an undefined value on both sides.
QJsonObject patient(
    const QJsonArray &identifiers, const QJsonArray &names, const QString &birthDate)
{
    QJsonObject resource { { u"resourceType"_s, u"Patient"_s }, { u"gender"_s, u"female"_s } };
    if (!identifiers.isEmpty())
        resource.insert(u"identifier"_s, identifiers);
    if (!names.isEmpty())
        resource.insert(u"name"_s, names);
    if (!birthDate.isEmpty())
        resource.insert(u"birthDate"_s, birthDate);
    return resource;
}

// The consultation and the age the birth dates of the table give at it.
const QString kConsultation = u"2026-03-02"_s;
// Age at kConsultation for kBirthDate: the years differ by 60, but the birthday comes later in the
// year than the consultation, so the whole years are 59.
constexpr int kAge = 59;
const QString kBirthDate = u"1966-05-04"_s;

// A record system's bundle: the patient and a response with the sex and the age.
QByteArray bundleOf(const QJsonObject &patientResource)
{
    // Answers the reader looks for: `sexe` as a coding under the answer system, and `p_age` as an
    // integer.
    const QJsonArray items {
        QJsonObject { { u"linkId"_s, u"sexe"_s },
            { u"answer"_s,
                QJsonArray { QJsonObject { { u"valueCoding"_s,
                    QJsonObject { { u"system"_s, zal::exchange::answerSystem() },
                        { u"code"_s, u"sexe-1"_s } } } } } } },
        QJsonObject { { u"linkId"_s, u"p_age"_s },
            { u"answer"_s, QJsonArray { QJsonObject { { u"valueInteger"_s, kAge } } } } }
    };
    // The response reaches the patient through `subject`, which matches the patient entry's
    // fullUrl; `authored` carries the consultation date.
    const QJsonObject response { { u"resourceType"_s, u"QuestionnaireResponse"_s },
        { u"questionnaire"_s, zal::exchange::questionnaireUrl() }, { u"status"_s, u"completed"_s },
        { u"subject"_s, QJsonObject { { u"reference"_s, u"urn:uuid:p"_s } } },
        { u"authored"_s, kConsultation }, { u"item"_s, items } };
    // The patient is entry 0, which `writtenPatient` relies on when it reads an output back.
    return QJsonDocument(
        QJsonObject { { u"resourceType"_s, u"Bundle"_s }, { u"type"_s, u"collection"_s },
            { u"entry"_s,
                QJsonArray { QJsonObject { { u"fullUrl"_s, u"urn:uuid:p"_s },
                                 { u"resource"_s, patientResource } },
                    QJsonObject {
                        { u"fullUrl"_s, u"urn:uuid:r"_s }, { u"resource"_s, response } } } } })
        .toJson();
}

// Returns an empty object when the file can't be opened or holds no JSON object; callers take that
// as nothing exported.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A bundle without entries, or without a resource in the first one, gives an empty object, since
// lookups on missing JSON parts give undefined values.
QJsonObject writtenPatient(const QJsonObject &bundle)
{
    return bundle[u"entry"_s][0][u"resource"_s].toObject();
}

// The window started with `started`, the physician's `edit` made, and its FHIR export, read back.
QJsonObject exportedByTheWindow(const zal::exchange::Patient &started, const QString &path,
    const std::function<void(QWidget *)> &edit = {})
{
    // The fixture owns the window for this call; `edit` gets the window through the fixture's
    // arrow operator, before the export.
    MainWindowFixture f;
    f->applyPatient(started);
    if (edit)
        edit(f.operator->());
    // Removes an earlier export at the same path, so that a failed export can't be read back as
    // this one.
    QFile::remove(path);
    // Replaces the save dialog with a function returning `path`, then clears it right after the
    // trigger so that no later test gets this path.
    zal::report::setSaveFileAsker(
        [&](QWidget *, const QString &, const QString &, const QString &) { return path; });
    f->findChild<QAction *>(u"ExportFhir1"_s)->trigger();
    zal::report::setSaveFileAsker({});
    // An error counted by the fixture makes the result empty, which the callers report as nothing
    // exported.
    if (f.errorCount() != 0)
        return {};
    return readJson(path);
}

// The refusal's reason when the read failed, otherwise empty; it serves as the message of
// QVERIFY2.
template <typename Read> QString reasonOf(const Read &read)
{
    const auto *refusal = std::get_if<zal::exchange::Refusal>(&read);
    return refusal ? refusal->reason : QString();
}

} // namespace

class TestIdentity : public QObject {
    Q_OBJECT

private slots:
    void nameByUse_data();
    void nameByUse();
    void patientTable_data();
    // Both write-back tests run over the same patient table.
    void writtenBackByEvaluate_data() { patientTable_data(); }
    void writtenBackByEvaluate();
    void writtenBackByTheWindow_data() { patientTable_data(); }
    void writtenBackByTheWindow();
    void typedRecordIdUnderThePracticeSystem();
    void nameEmptiedNamesNobody();

private:
    // Holds the input, output and export files of every test in this object, and is removed with
    // it.
    QTemporaryDir m_folder;
};

// Rows pair HumanNames with the name shown. Official wins over usual in either order, usual over a
// nickname, and a name of no use over maiden and old names. A nickname or an old name is shown
// only when nothing else is given, the first of two equal names wins, and a structured name shows
// its given names, then its family.
void TestIdentity::nameByUse_data()
{
    QTest::addColumn<QJsonArray>("names");
    QTest::addColumn<QString>("shown");
    QTest::addRow("official after an old one") << QJsonArray { textName(u"old"_s, u"Ancien Nom"_s),
        name(u"official"_s, u"Dupont"_s, { u"Jeanne"_s }) }
                                               << u"Jeanne Dupont"_s;
    QTest::addRow("usual after a nickname") << QJsonArray { textName(u"nickname"_s, u"Nanou"_s),
        textName(u"usual"_s, u"Anne Martin"_s) }
                                            << u"Anne Martin"_s;
    QTest::addRow("official before usual, whatever the order") << QJsonArray {
        textName(u"usual"_s, u"Anne Martin"_s), textName(u"official"_s, u"Anne Durand"_s)
    } << u"Anne Durand"_s;
    QTest::addRow("a name of no use before maiden and old")
        << QJsonArray { textName(u"maiden"_s, u"Anne Blanc"_s), textName(u"old"_s, u"Anne Noir"_s),
               textName({}, u"Anne Vert"_s) }
        << u"Anne Vert"_s;
    QTest::addRow("a nickname when there is nothing else")
        << QJsonArray { textName(u"nickname"_s, u"Nanou"_s) } << u"Nanou"_s;
    QTest::addRow("an old name when there is nothing else")
        << QJsonArray { textName(u"old"_s, u"Ancien Nom"_s) } << u"Ancien Nom"_s;
    QTest::addRow("the first of two official ones") << QJsonArray {
        textName(u"official"_s, u"Anne Un"_s), textName(u"official"_s, u"Anne Deux"_s)
    } << u"Anne Un"_s;
    QTest::addRow("given names and family of the official one")
        << QJsonArray { textName(u"nickname"_s, u"Nanou"_s),
               name(u"official"_s, u"Lefèvre"_s, { u"Anne"_s, u"Marie"_s }) }
        << u"Anne Marie Lefèvre"_s;
}

// The same rule for a practice's Patient (--patient) and a bundle's (--evaluate, the window).
void TestIdentity::nameByUse()
{
    QFETCH(QJsonArray, names);
    QFETCH(QString, shown);
    // The Patient has neither identifiers nor a birth date, so only its names bear on what is
    // read.
    const QJsonObject resource = patient({}, names, {});
    const auto alone = zal::exchange::readPatient(QJsonDocument(resource).toJson());
    QVERIFY2(std::holds_alternative<zal::exchange::Patient>(alone), qPrintable(reasonOf(alone)));
    QCOMPARE(std::get<zal::exchange::Patient>(alone).name, shown);
    // The same Patient inside a bundle must show the same name.
    const auto inBundle = zal::exchange::readBundle(bundleOf(resource));
    QVERIFY2(
        std::holds_alternative<zal::exchange::Bundle>(inBundle), qPrintable(reasonOf(inBundle)));
    QCOMPARE(std::get<zal::exchange::Bundle>(inBundle).patient.name, shown);
}

// Each row gives a Patient, the record id the reader takes from it and, only where inertText
// changes something, the Patient expected back; the tests replace an empty `expected` with
// `given`.
void TestIdentity::patientTable_data()
{
    QTest::addColumn<QJsonObject>("given");
    QTest::addColumn<QString>("recordId"); // the record id ZAL takes from it
    // What is written back, when it is not what was given: outside text made inert.
    QTest::addColumn<QJsonObject>("expected");
    QTest::addRow("MR with system and type, official name, birth date") << patient(
        QJsonArray { QJsonObject { { u"use"_s, u"usual"_s }, { u"type"_s, typed(kTypes, u"MR"_s) },
            { u"system"_s, kPractice }, { u"value"_s, u"D4711"_s } } },
        QJsonArray { name(u"official"_s, u"Dupont"_s, { u"Jeanne"_s, u"Marie"_s }) },
        kBirthDate) << u"D4711"_s << QJsonObject();
    // NI typed under the older URL and under the national system is passed over for the MR under
    // the practice system; the three names must come back in their order.
    QTest::addRow("national and practice identifiers, old name and nickname around the official")
        << patient(QJsonArray { QJsonObject { { u"type"_s, typed(kOlderTypes, u"NI"_s) },
                                    { u"system"_s, kIns }, { u"value"_s, u"2660575123456"_s } },
                       QJsonObject { { u"type"_s, typed(kTypes, u"MR"_s) },
                           { u"system"_s, kPractice }, { u"value"_s, u"D4711"_s } } },
               QJsonArray { textName(u"old"_s, u"Ancien Nom"_s),
                   name(u"official"_s, u"Durand"_s, { u"Anne"_s }),
                   textName(u"nickname"_s, u"Nanou"_s) },
               kBirthDate)
        << u"D4711"_s << QJsonObject();
    QTest::addRow("one identifier without type, a text name, no birth date") << patient(
        QJsonArray { QJsonObject { { u"system"_s, kPractice }, { u"value"_s, u"A-12"_s } } },
        QJsonArray { textName({}, u"Chloé Martin"_s) }, {}) << u"A-12"_s << QJsonObject();
    // With only the national identifier the record id is empty, and the prefix and suffix must be
    // written back as given.
    QTest::addRow("national identifier alone, prefix and suffix") << patient(
        QJsonArray { QJsonObject { { u"system"_s, kIns }, { u"value"_s, u"2660575123456"_s } } },
        QJsonArray { QJsonObject { { u"use"_s, u"official"_s }, { u"family"_s, u"Roy"_s },
            { u"given"_s, QJsonArray { u"Lise"_s } }, { u"prefix"_s, QJsonArray { u"Mme"_s } },
            { u"suffix"_s, QJsonArray { u"fille"_s } } } },
        kBirthDate) << QString() << QJsonObject();
    // Builds the same Patient around a name text and a lab id, so the given and expected rows
    // differ only in those two texts.
    const auto hostile = [](const QString &name, const QString &labId) {
        return patient(QJsonArray { QJsonObject { { u"type"_s, typed(kTypes, u"MR"_s) },
                                        { u"system"_s, kPractice }, { u"value"_s, u"D4711"_s } },
                           QJsonObject { { u"system"_s, u"urn:x:lab"_s }, { u"value"_s, labId } } },
            QJsonArray { textName(u"official"_s, name) }, kBirthDate);
    };
    // Expected back: override and zero-width space dropped, line break and bell turned into one
    // space. The record id stays the MR, so the lab id is never judged as one.
    QTest::addRow("a right-to-left override and controls in the name, a zero-width space in an id")
        << hostile(u"Anne \u202ELef\u00E8vre\n\u0007Dupont"_s, u"L\u200B9"_s) << u"D4711"_s
        << hostile(u"Anne Lef\u00E8vre Dupont"_s, u"L9"_s);
}

// `zal --evaluate` writes back the identifiers, names and birth date as the file gave them.
void TestIdentity::writtenBackByEvaluate()
{
    QFETCH(QJsonObject, given);
    QFETCH(QString, recordId);
    QFETCH(QJsonObject, expected);
    if (expected.isEmpty())
        expected = given;
    QVERIFY(m_folder.isValid());
    // The first 20 characters of each data tag differ from row to row, which keeps each row's
    // files apart while bounding the file name.
    const QString in
        = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()).left(20) + u"-in.json"_s);
    const QString out
        = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()).left(20) + u"-out.json"_s);
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bundleOf(given));
    file.close();
    QProcess zal;
    // ZAL_PROGRAM is a macro holding the program's path; the bundle goes in, the FHIR output comes
    // out.
    zal.start(QStringLiteral(ZAL_PROGRAM), { u"--evaluate"_s, in, u"--fhir"_s, out });
    // Waits up to 60 seconds; on a non-zero exit, the program's standard error becomes the failure
    // message.
    QVERIFY(zal.waitForFinished(60000));
    QVERIFY2(zal.exitCode() == 0, zal.readAllStandardError().constData());
    const QJsonObject written = writtenPatient(readJson(out));
    // Only these three keys must match; the gender comes from the Patient and is checked on its
    // own.
    for (const QString &key : { u"identifier"_s, u"name"_s, u"birthDate"_s })
        QCOMPARE(written.value(key), expected.value(key));
    QCOMPARE(written[u"gender"_s].toString(), u"female"_s);
    // Read back, the same record id.
    const auto again = zal::exchange::readBundle(QJsonDocument(readJson(out)).toJson());
    QVERIFY2(std::holds_alternative<zal::exchange::Bundle>(again), qPrintable(reasonOf(again)));
    QCOMPARE(std::get<zal::exchange::Bundle>(again).patient.recordId, recordId);
}

// The window started with the Patient exports it as it came.
void TestIdentity::writtenBackByTheWindow()
{
    QFETCH(QJsonObject, given);
    QFETCH(QString, recordId);
    QFETCH(QJsonObject, expected);
    if (expected.isEmpty())
        expected = given;
    // The window starts from what readPatient makes of the file, so the record id check below also
    // covers that reader.
    const auto read = zal::exchange::readPatient(QJsonDocument(given).toJson());
    QVERIFY2(std::holds_alternative<zal::exchange::Patient>(read), qPrintable(reasonOf(read)));
    zal::exchange::Patient started = std::get<zal::exchange::Patient>(read);
    QCOMPARE(started.recordId, recordId);
    // A lone Patient gives no age or consultation date; they get the values the bundle of the
    // other test answers.
    started.age = kAge;
    started.date = QDate::fromString(kConsultation, Qt::ISODate);
    const QJsonObject exported = exportedByTheWindow(started, m_folder.filePath(u"fenetre.json"_s));
    QVERIFY2(!exported.isEmpty(), "the window exported nothing");
    const QJsonObject written = writtenPatient(exported);
    for (const QString &key : { u"identifier"_s, u"name"_s, u"birthDate"_s })
        QCOMPARE(written.value(key), expected.value(key));
}

// A record id typed (--record-id) with the practice's system known (--id-system) is written as the
// medical record number under that system, so that ZAL reads its export back by the same rule.
void TestIdentity::typedRecordIdUnderThePracticeSystem()
{
    // A Patient as if typed by hand: no identifiers read from a file, only the record id and the
    // practice system.
    zal::exchange::Patient started;
    started.name = u"Anne Durand"_s;
    started.woman = true;
    started.age = kAge;
    started.date = QDate::fromString(kConsultation, Qt::ISODate);
    started.recordId = u"X-9"_s;
    started.identity.recordSystem = kPractice;
    started.birthDate = QDate::fromString(kBirthDate, Qt::ISODate);
    const QJsonObject exported = exportedByTheWindow(started, m_folder.filePath(u"tape.json"_s));
    QVERIFY2(!exported.isEmpty(), "the window exported nothing");
    const QJsonObject written = writtenPatient(exported);
    const QJsonArray identifiers = written[u"identifier"_s].toArray();
    // Exactly one identifier, with the practice system, the typed value and the MR type code.
    QCOMPARE(identifiers.size(), 1);
    QCOMPARE(identifiers[0][u"system"_s].toString(), kPractice);
    QCOMPARE(identifiers[0][u"value"_s].toString(), u"X-9"_s);
    QCOMPARE(identifiers[0][u"type"_s][u"coding"_s][0][u"code"_s].toString(), u"MR"_s);
    QCOMPARE(written[u"birthDate"_s].toString(), kBirthDate);
    // The name is written as text alone, with no `use`.
    QCOMPARE(written[u"name"_s],
        QJsonValue(QJsonArray { QJsonObject { { u"text"_s, u"Anne Durand"_s } } }));
    // The reader is given the practice system, and false, so the identifiers are read, and must
    // find X-9 again.
    const auto again
        = zal::exchange::readBundle(QJsonDocument(exported).toJson(), { kPractice, false });
    QVERIFY2(std::holds_alternative<zal::exchange::Bundle>(again), qPrintable(reasonOf(again)));
    QCOMPARE(std::get<zal::exchange::Bundle>(again).patient.recordId, u"X-9"_s);
}

// The physician empties the name a Patient file gave: the export names nobody, as the header does,
// so that the window opening it, or --evaluate, finds no name the window no longer showed.
void TestIdentity::nameEmptiedNamesNobody()
{
    // A nickname before the official name, so the window must show the official one.
    const QJsonObject given = patient({},
        QJsonArray {
            textName(u"nickname"_s, u"Nanou"_s), name(u"official"_s, u"Lefèvre"_s, { u"Anne"_s }) },
        kBirthDate);
    const auto read = zal::exchange::readPatient(QJsonDocument(given).toJson());
    QVERIFY2(std::holds_alternative<zal::exchange::Patient>(read), qPrintable(reasonOf(read)));
    zal::exchange::Patient started = std::get<zal::exchange::Patient>(read);
    started.age = kAge;
    started.date = QDate::fromString(kConsultation, Qt::ISODate);
    const QString path = m_folder.filePath(u"sans-nom.json"_s);
    // Checks the window showed the official name, then clears the field as the physician would; a
    // failing QVERIFY here returns only from the lambda.
    const QJsonObject exported = exportedByTheWindow(started, path, [](QWidget *window) {
        auto *name = window->findChild<QLineEdit *>(u"p_name"_s);
        QVERIFY(name);
        QCOMPARE(name->text(), u"Anne Lefèvre"_s);
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
    });
    QVERIFY2(!exported.isEmpty(), "the window exported nothing");
    // No `name` key at all, not an empty array.
    QVERIFY(!writtenPatient(exported).contains(u"name"_s));
    // Read back, the bundle names nobody, while the birth date the file gave is still written.
    const auto back = zal::exchange::readBundle(QJsonDocument(exported).toJson(), {});
    QVERIFY2(std::holds_alternative<zal::exchange::Bundle>(back), qPrintable(reasonOf(back)));
    QCOMPARE(std::get<zal::exchange::Bundle>(back).patient.name, QString());
    QCOMPARE(writtenPatient(exported).value(u"birthDate"_s).toString(), kBirthDate);
}

// A full application object, since the window tests create widgets.
QTEST_MAIN(TestIdentity)
#include "tst_identity.moc"
