// SPDX-License-Identifier: GPL-3.0-or-later
// The command line a practice software starts the program with: every wrong one is one French
// line naming the option, and the patient given is the file's, overridden by the options.
#include "app/commandline.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using zal::app::LaunchOptions;
using zal::app::parseCommandLine;

namespace {

const QDate kToday(2026, 12, 13);

// The files the tests hand over, by name; any other name cannot be read.
std::optional<QByteArray> readFixture(const QString &path, QString *why)
{
    static const QHash<QString, QByteArray> files {
        { u"woman.json"_s,
            R"({"resourceType":"Patient","identifier":[{"value":"D-4711"}],
               "name":[{"family":"Lefèvre","given":["Anne"]}],"gender":"female",
               "birthDate":"1974-06-30"})" },
        { u"unknown-sex.json"_s,
            R"({"resourceType":"Patient","name":[{"text":"Camille Roy"}],"gender":"unknown"})" },
        { u"not-a-patient.json"_s, R"({"resourceType":"Observation"})" },
    };
    if (!files.contains(path)) {
        *why = u"fichier introuvable"_s;
        return std::nullopt;
    }
    return files.value(path);
}

QStringList args(const QString &line)
{
    return QStringList { u"zal"_s } + line.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void wrongLines_data();
    void wrongLines();
    void noArgumentsIsTheWindowAsToday();
    void optionsSetThePatient();
    void birthDateGivesTheAgeAtTheConsultation();
    void patientFileOverriddenByOptions();
    void patientWithoutSexLeavesItUnset();
    void helpListsEveryOption();
};

void TestCommandLine::wrongLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("named"); // what the error line must name
    QTest::addRow("unknown option") << u"--colour red"_s << u"--colour"_s;
    QTest::addRow("date not a date") << u"--date 2026-02-30"_s << u"--date"_s;
    QTest::addRow("date in another form") << u"--date 13/12/2026"_s << u"--date"_s;
    QTest::addRow("age above the field") << u"--age 121"_s << u"--age"_s;
    QTest::addRow("age below the field") << u"--age 17"_s << u"--age"_s;
    QTest::addRow("age not a number") << u"--age cinquante"_s << u"--age"_s;
    QTest::addRow("age and birth date")
        << u"--age 50 --birth-date 1970-01-01"_s << u"--birth-date"_s;
    QTest::addRow("birth date too recent") << u"--birth-date 2020-01-01"_s << u"2020-01-01"_s;
    QTest::addRow("sex other") << u"--sex other"_s << u"--sex"_s;
    QTest::addRow("unreadable patient") << u"--patient missing.json"_s << u"--patient"_s;
    QTest::addRow("not a patient") << u"--patient not-a-patient.json"_s << u"--patient"_s;
    QTest::addRow("pdf without evaluate") << u"--pdf out.pdf"_s << u"--pdf"_s;
    QTest::addRow("evaluate without file") << u"--evaluate --pdf out.pdf"_s << u"--evaluate"_s;
    QTest::addRow("evaluate without output") << u"--evaluate a.json"_s << u"--evaluate"_s;
    QTest::addRow("output dir missing") << u"--output-dir /nonexistent/zal"_s << u"--output-dir"_s;
    QTest::addRow("two bundles to open") << u"a.json b.json"_s << u"un seul"_s;
}

void TestCommandLine::wrongLines()
{
    QFETCH(QString, line);
    QFETCH(QString, named);
    const auto parsed = parseCommandLine(args(line), kToday, readFixture);
    QVERIFY(!parsed.options);
    QVERIFY2(parsed.error.startsWith(u"zal : "_s), qPrintable(parsed.error));
    QVERIFY2(parsed.error.contains(named), qPrintable(parsed.error));
    QVERIFY(!parsed.error.contains(u'\n'));
}

void TestCommandLine::noArgumentsIsTheWindowAsToday()
{
    const auto parsed = parseCommandLine({ u"zal"_s }, kToday, readFixture);
    QVERIFY(parsed.options);
    QCOMPARE(parsed.options->mode, LaunchOptions::Mode::Window);
    QVERIFY(!parsed.options->patientGiven);
    QVERIFY(parsed.options->files.isEmpty());
    QVERIFY(parsed.options->outputDir.isEmpty());
}

void TestCommandLine::optionsSetThePatient()
{
    QStringList line = args(u"--sex female --age 52 --date 2026-11-02 --record-id 12"_s);
    line << u"--name"_s << u"Éloïse d'Arc"_s;
    const auto parsed = parseCommandLine(line, kToday, readFixture);
    QVERIFY(parsed.options);
    const auto &patient = parsed.options->patient;
    QVERIFY(parsed.options->patientGiven);
    QCOMPARE(patient.name, u"Éloïse d'Arc"_s);
    QCOMPARE(patient.woman, std::optional(true));
    QCOMPARE(patient.age, std::optional(52));
    QCOMPARE(patient.date, std::optional(QDate(2026, 11, 2)));
    QCOMPARE(patient.recordId, u"12"_s);
}

void TestCommandLine::birthDateGivesTheAgeAtTheConsultation()
{
    // 60 on the day before the birthday would be 59: the age is counted at --date.
    const auto before = parseCommandLine(
        args(u"--birth-date 1966-06-30 --date 2026-06-29"_s), kToday, readFixture);
    const auto on = parseCommandLine(
        args(u"--birth-date 1966-06-30 --date 2026-06-30"_s), kToday, readFixture);
    const auto today = parseCommandLine(args(u"--birth-date 1966-06-30"_s), kToday, readFixture);
    QCOMPARE(before.options->patient.age, std::optional(59));
    QCOMPARE(on.options->patient.age, std::optional(60));
    QCOMPARE(today.options->patient.age, std::optional(60));
}

void TestCommandLine::patientFileOverriddenByOptions()
{
    const auto parsed = parseCommandLine(
        args(u"--patient woman.json --date 2026-12-13 --name Martin"_s), kToday, readFixture);
    QVERIFY2(parsed.options, qPrintable(parsed.error));
    const auto &patient = parsed.options->patient;
    QCOMPARE(patient.name, u"Martin"_s);
    QCOMPARE(patient.woman, std::optional(true));
    QCOMPARE(patient.age, std::optional(52));
    QCOMPARE(patient.recordId, u"D-4711"_s);
}

void TestCommandLine::patientWithoutSexLeavesItUnset()
{
    const auto parsed
        = parseCommandLine(args(u"--patient unknown-sex.json"_s), kToday, readFixture);
    QVERIFY2(parsed.options, qPrintable(parsed.error));
    QCOMPARE(parsed.options->patient.name, u"Camille Roy"_s);
    QVERIFY(!parsed.options->patient.woman);
}

void TestCommandLine::helpListsEveryOption()
{
    const QString help = zal::app::helpText();
    for (const char *option : { "--patient", "--name", "--sex", "--birth-date", "--age", "--date",
             "--record-id", "--output-dir", "--questionnaire", "--evaluate", "--pdf", "--fhir",
             "--help", "--version" })
        QVERIFY2(help.contains(QLatin1StringView(option)), option);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
