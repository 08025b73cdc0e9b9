// SPDX-License-Identifier: GPL-3.0-or-later
// What a file says of the patient, taken as the practice means it: the record id among several
// identifiers (never a national one), and the dates and age that contradict each other refused
// with a reason that says which.
#include "exchange/exchange.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;
using zal::exchange::IdentifierRule;

namespace {

// Tests how the reader picks the record id among a Patient's identifiers, and how it refuses dates
// and ages that disagree. Each identifier row is read both as a lone Patient with `readPatient`
// and inside a bundle with `readBundle`, under the same IdentifierRule, and the two must agree.
// The contradiction rows build bundles whose response carries the consultation date and,
// optionally, an age. `futureConsultationIn` then judges a bundle that was read against today's
// date, so a refusal from either step is matched against the row's reason.
const QString kIns = u"urn:oid:1.2.250.1.213.1.4.8"_s;
// An identifier under this system, like one under kIns, is never taken as the record id, even in
// different case.
const QString kInsSibling = u"urn:oid:1.2.250.1.213.1.4.10"_s;
const QString kPractice = u"urn:oid:1.2.250.1.999.42"_s;
const QString kTypes = u"http://terminology.hl7.org/CodeSystem/v2-0203"_s;

// An empty system or type is left out, so a row can give identifiers without them; a type is
// always coded under kTypes.
QJsonObject identifier(const QString &system, const QString &value, const QString &type = {})
{
    QJsonObject object { { u"value"_s, value } };
    if (!system.isEmpty())
        object.insert(u"system"_s, system);
    if (!type.isEmpty())
        object.insert(u"type"_s,
            QJsonObject { { u"coding"_s,
                QJsonArray { QJsonObject { { u"system"_s, kTypes }, { u"code"_s, type } } } } });
    return object;
}

// An identifier whose type is written as a record system may write it: under another table URL,
// or as a code with no system.
QJsonObject typedAs(const QString &system, const QString &value, const QJsonObject &typeCoding)
{
    return QJsonObject { { u"system"_s, system }, { u"value"_s, value },
        { u"type"_s, QJsonObject { { u"coding"_s, QJsonArray { typeCoding } } } } };
}

// The name text is fixed, and the identifier key is written even when the array is empty.
QJsonObject patient(const QJsonArray &identifiers, const QString &birthDate = {})
{
    QJsonObject resource { { u"resourceType"_s, u"Patient"_s }, { u"gender"_s, u"female"_s },
        { u"name"_s, QJsonArray { QJsonObject { { u"text"_s, u"Anne Lefèvre"_s } } } },
        { u"identifier"_s, identifiers } };
    if (!birthDate.isEmpty())
        resource.insert(u"birthDate"_s, birthDate);
    return resource;
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A record system's bundle: the patient, and a response with the sex, the age if given, and the
// consultation date.
QByteArray bundle(const QJsonObject &patientResource, const QString &authored, int age)
{
    QJsonArray items { QJsonObject { { u"linkId"_s, u"sexe"_s },
        { u"answer"_s,
            QJsonArray { QJsonObject { { u"valueCoding"_s,
                QJsonObject { { u"system"_s, zal::exchange::answerSystem() },
                    { u"code"_s, u"sexe-1"_s } } } } } } } };
    // An age of 0 or less leaves the p_age answer out, for rows that judge dates alone.
    if (age > 0)
        items.append(QJsonObject { { u"linkId"_s, u"p_age"_s },
            { u"answer"_s, QJsonArray { QJsonObject { { u"valueInteger"_s, age } } } } });
    const QJsonObject response { { u"resourceType"_s, u"QuestionnaireResponse"_s },
        { u"questionnaire"_s, zal::exchange::questionnaireUrl() }, { u"status"_s, u"completed"_s },
        { u"subject"_s, QJsonObject { { u"reference"_s, u"urn:uuid:p"_s } } },
        { u"authored"_s, authored }, { u"item"_s, items } };
    // The patient is the first entry, and the response's subject points at its fullUrl.
    return json(QJsonObject { { u"resourceType"_s, u"Bundle"_s }, { u"type"_s, u"collection"_s },
        { u"entry"_s,
            QJsonArray { QJsonObject { { u"fullUrl"_s, u"urn:uuid:p"_s },
                             { u"resource"_s, patientResource } },
                QJsonObject {
                    { u"fullUrl"_s, u"urn:uuid:r"_s }, { u"resource"_s, response } } } } });
}

// The reason of a refusal, or empty when the file was read.
template <typename Read> QString reasonOf(const Read &read)
{
    const auto *refusal = std::get_if<zal::exchange::Refusal>(&read);
    return refusal ? refusal->reason : QString();
}

} // namespace

class TestPatientFacts : public QObject {
    Q_OBJECT

private slots:
    void recordIdByTheRule_data();
    void recordIdByTheRule();
    void contradictionsNamed_data();
    void contradictionsNamed();
};

// National identifiers are passed over, and so are identifiers typed NI, SS or NH, under either
// table URL or none, whatever the case of the code. Of what remains, one is taken, a single MR
// wins among several, and two untyped or two MR are refused. A named system beats MR and must be
// present, the same value twice counts once, and a type from another table is not national.
void TestPatientFacts::recordIdByTheRule_data()
{
    QTest::addColumn<QJsonArray>("identifiers");
    QTest::addColumn<QString>("system"); // --id-system
    QTest::addColumn<QString>("expected"); // the record id, or "refused: <part of the reason>"

    // No identifiers: the file is read, with an empty record id rather than a refusal.
    QTest::addRow("none") << QJsonArray() << QString() << QString();
    QTest::addRow("one without system (ZAL's own export)")
        << QJsonArray { identifier({}, u"D4711"_s) } << QString() << u"D4711"_s;
    QTest::addRow("INS before the practice's")
        << QJsonArray { identifier(kIns, u"2740675123456"_s), identifier(kPractice, u"D4711"_s) }
        << QString() << u"D4711"_s;
    QTest::addRow("INS sibling before the practice's")
        << QJsonArray { identifier(kInsSibling, u"1234"_s), identifier(kPractice, u"D4711"_s) }
        << QString() << u"D4711"_s;
    // A national identifier alone gives an empty record id, not a refusal.
    QTest::addRow("INS alone names nothing")
        << QJsonArray { identifier(kIns, u"2740675123456"_s) } << QString() << QString();
    QTest::addRow("typed NI, any system") << QJsonArray {
        identifier(u"urn:x:state"_s, u"999"_s, u"NI"_s), identifier(kPractice, u"D4711"_s)
    } << QString() << u"D4711"_s;
    QTest::addRow("MR chosen among two") << QJsonArray { identifier(u"urn:x:lab"_s, u"L-9"_s),
        identifier(kPractice, u"D4711"_s, u"MR"_s) }
                                         << QString() << u"D4711"_s;
    QTest::addRow("MR that is national is not taken") << QJsonArray {
        identifier(kIns, u"2740675123456"_s, u"MR"_s), identifier(kPractice, u"D4711"_s)
    } << QString() << u"D4711"_s;
    QTest::addRow("two without a type: refused")
        << QJsonArray { identifier(u"urn:x:lab"_s, u"L-9"_s), identifier(kPractice, u"D4711"_s) }
        << QString() << u"refused: plusieurs identifiants"_s;
    QTest::addRow("two MR: refused") << QJsonArray { identifier(u"urn:x:lab"_s, u"L-9"_s, u"MR"_s),
        identifier(kPractice, u"D4711"_s, u"MR"_s) }
                                     << QString() << u"refused: --id-system"_s;
    QTest::addRow("the system named") << QJsonArray { identifier(kIns, u"2740675123456"_s),
        identifier(u"urn:x:lab"_s, u"L-9"_s), identifier(kPractice, u"D4711"_s) }
                                      << kPractice << u"D4711"_s;
    QTest::addRow("the system named wins over MR") << QJsonArray {
        identifier(u"urn:x:lab"_s, u"L-9"_s, u"MR"_s), identifier(kPractice, u"D4711"_s)
    } << kPractice << u"D4711"_s;
    QTest::addRow("the system named is missing")
        << QJsonArray { identifier(u"urn:x:lab"_s, u"L-9"_s) } << kPractice
        << u"refused: n'a pas d'identifiant du système"_s;
    // The national identifier however it is written is never the record id.
    QTest::addRow("INS system in capitals")
        << QJsonArray { identifier(u"URN:OID:1.2.250.1.213.1.4.8"_s, u"2740675123456"_s),
               identifier(kPractice, u"D4711"_s) }
        << QString() << u"D4711"_s;
    QTest::addRow("INS system in mixed case, alone")
        << QJsonArray { identifier(u"Urn:Oid:1.2.250.1.213.1.4.10"_s, u"2740675123456"_s) }
        << QString() << QString();
    QTest::addRow("INS system with blanks around")
        << QJsonArray { identifier(u" urn:oid:1.2.250.1.213.1.4.8 "_s, u"2740675123456"_s),
               identifier(kPractice, u"D4711"_s) }
        << QString() << u"D4711"_s;
    QTest::addRow("NI under the older table URL")
        << QJsonArray { typedAs(u"urn:x:state"_s, u"999"_s,
                            QJsonObject { { u"system"_s, u"http://hl7.org/fhir/v2/0203"_s },
                                { u"code"_s, u"NI"_s } }),
               identifier(kPractice, u"D4711"_s) }
        << QString() << u"D4711"_s;
    QTest::addRow("SS with no coding system") << QJsonArray {
        typedAs(u"urn:x:social"_s, u"1740675123456"_s, QJsonObject { { u"code"_s, u"SS"_s } }),
        identifier(kPractice, u"D4711"_s)
    } << QString() << u"D4711"_s;
    QTest::addRow("NH in lower case, alone") << QJsonArray {
        typedAs(u"urn:x:health"_s, u"55"_s, QJsonObject { { u"code"_s, u"nh"_s } })
    } << QString() << QString();
    QTest::addRow("MR under the older table URL chosen")
        << QJsonArray { identifier(u"urn:x:lab"_s, u"L-9"_s),
               typedAs(kPractice, u"D4711"_s,
                   QJsonObject { { u"system"_s, u"http://hl7.org/fhir/v2/0203"_s },
                       { u"code"_s, u"MR"_s } }) }
        << QString() << u"D4711"_s;
    QTest::addRow("a type of another table is not NI") << QJsonArray { typedAs(kPractice,
        u"D4711"_s, QJsonObject { { u"system"_s, u"urn:x:types"_s }, { u"code"_s, u"NI"_s } }) }
                                                       << QString() << u"D4711"_s;
    QTest::addRow("the same value twice is one")
        << QJsonArray { identifier(kPractice, u"D4711"_s), identifier(kPractice, u"D4711"_s) }
        << QString() << u"D4711"_s;
}

// The same rule for a practice's Patient (--patient) and a bundle's (--evaluate, the window).
void TestPatientFacts::recordIdByTheRule()
{
    QFETCH(QJsonArray, identifiers);
    QFETCH(QString, system);
    QFETCH(QString, expected);
    // false: the identifiers are read; the last check below passes true.
    const IdentifierRule rule { system, false };
    const auto alone = zal::exchange::readPatient(json(patient(identifiers)), rule);
    // The bundle gives no birth date, so only the identifiers decide what is read.
    const auto inBundle
        = zal::exchange::readBundle(bundle(patient(identifiers), u"2026-12-13"_s, 52), rule);
    if (expected.startsWith(u"refused: "_s)) {
        // `refused: ` is 9 characters long; the rest must appear in the lone Patient's reason,
        // while the bundle need only be refused.
        const QString part = expected.mid(9);
        QVERIFY(std::holds_alternative<zal::exchange::Refusal>(alone));
        QVERIFY2(reasonOf(alone).contains(part), qPrintable(reasonOf(alone)));
        QVERIFY(std::holds_alternative<zal::exchange::Refusal>(inBundle));
        return;
    }
    QVERIFY2(std::holds_alternative<zal::exchange::Patient>(alone), qPrintable(reasonOf(alone)));
    QCOMPARE(std::get<zal::exchange::Patient>(alone).recordId, expected);
    QVERIFY2(
        std::holds_alternative<zal::exchange::Bundle>(inBundle), qPrintable(reasonOf(inBundle)));
    QCOMPARE(std::get<zal::exchange::Bundle>(inBundle).patient.recordId, expected);
    // The record id of --record-id leaves the identifiers unread.
    const auto ignored = zal::exchange::readPatient(json(patient(identifiers)), { system, true });
    QVERIFY(std::holds_alternative<zal::exchange::Patient>(ignored));
    // The record id comes out empty, left to the one typed on the command line.
    QCOMPARE(std::get<zal::exchange::Patient>(ignored).recordId, QString());
}

void TestPatientFacts::contradictionsNamed_data()
{
    // Today and tomorrow are computed at run time, so those rows hold on any day.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    QTest::addColumn<QString>("birthDate");
    QTest::addColumn<QString>("authored");
    QTest::addColumn<int>("age"); // the answer p_age; 0: none
    QTest::addColumn<QString>("reason"); // empty: read

    QTest::addRow("age its birth date gives")
        << u"1974-06-30"_s << u"2026-12-13"_s << 52 << QString();
    // Age counts whole years up to the consultation: born one day later in the year than the
    // consultation day, the patient is 51, so 52 in the next row is one year off.
    QTest::addRow("age on the eve of a birthday")
        << u"1974-12-14"_s << u"2026-12-13"_s << 51 << QString();
    // The reason gives the answered age, the birth date, the age the birth date gives and the
    // consultation date.
    QTest::addRow("age the birth date contradicts")
        << u"1930-05-01"_s << u"2026-12-13"_s << 52
        << u"L'âge que le fichier répond, 52 ans, contredit la date de naissance du Patient, "
           "1930-05-01, qui lui donne 96 ans au 2026-12-13."_s;
    QTest::addRow("one year off") << u"1974-12-14"_s << u"2026-12-13"_s << 52
                                  << u"contredit la date de naissance"_s;
    QTest::addRow("born after the consultation")
        << u"2026-12-20"_s << u"2026-12-13"_s << 0
        << u"La date de naissance du Patient, 2026-12-20, vient après la date de consultation, "
           "2026-12-13."_s;
    // With both faults, the reason names the birth date after the consultation.
    QTest::addRow("born after, with an age")
        << u"2027-01-01"_s << u"2026-12-13"_s << 52 << u"vient après la date de consultation"_s;
    // No birth date: only the consultation date is judged, and today's is accepted.
    QTest::addRow("consultation today") << QString() << today << 52 << QString();
    QTest::addRow("consultation tomorrow") << QString() << tomorrow << 52 << u"est dans le futur"_s;
    QTest::addRow("consultation in 2999")
        << QString() << u"2999-01-01"_s << 52
        << u"La date de consultation du fichier, 2999-01-01, est dans le futur"_s;
}

void TestPatientFacts::contradictionsNamed()
{
    QFETCH(QString, birthDate);
    QFETCH(QString, authored);
    QFETCH(int, age);
    QFETCH(QString, reason);
    // The birth date is absent when empty, and the age when 0.
    const auto readFile = zal::exchange::readBundle(bundle(patient({}, birthDate), authored, age));
    // The reader refuses what contradicts itself; the window and --evaluate then refuse a
    // consultation to come.
    const auto *read = std::get_if<zal::exchange::Bundle>(&readFile);
    // Only a bundle that was read is judged for a future consultation; a refused one gives its
    // reason directly.
    const QString said = read
        ? zal::exchange::futureConsultationIn(read->patient, QDate::currentDate())
        : reasonOf(readFile);
    if (reason.isEmpty())
        QVERIFY2(said.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.contains(reason), qPrintable(said));
}

// No window is built, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPatientFacts)
#include "tst_patientfacts.moc"
