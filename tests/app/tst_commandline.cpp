// SPDX-License-Identifier: GPL-3.0-or-later
// The command line a practice software starts the program with: every wrong one is one French
// line naming the option, and the patient given is the file's, overridden by the options.
#include "app/commandline.h"

#include <QTemporaryDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using zal::app::LaunchOptions;
using zal::app::parseCommandLine;

namespace {

// A fixed consultation day keeps every date check repeatable: at 2026-12-13, --date 2026-12-14 is
// one day in the future, and --birth-date 2020-01-01 gives an age of 6.
const QDate kToday(2026, 12, 13);

// The files the tests hand over, by name; any other name cannot be read.
std::optional<QByteArray> readFixture(const QString &path, QString *why)
{
    // The table is built once, on the first call. Its birth date 1974-06-30 gives 52 years at
    // kToday, which patientFileOverriddenByOptions expects.
    static const QHash<QString, QByteArray> files {
        { u"woman.json"_s,
            R"({"resourceType":"Patient","identifier":[{"value":"D-4711"}],
               "name":[{"family":"Lefèvre","given":["Anne"]}],"gender":"female",
               "birthDate":"1974-06-30"})" },
        { u"unknown-sex.json"_s,
            R"({"resourceType":"Patient","name":[{"text":"Camille Roy"}],"gender":"unknown"})" },
        { u"not-a-patient.json"_s, R"({"resourceType":"Observation"})" },
        { u"two-ids.json"_s,
            R"({"resourceType":"Patient","gender":"female","identifier":[
               {"system":"urn:x:lab","value":"L-9"},{"system":"urn:x:cabinet","value":"D4711"}]})" },
        { u"ins-first.json"_s,
            R"({"resourceType":"Patient","gender":"female","identifier":[
               {"system":"urn:oid:1.2.250.1.213.1.4.8","value":"2740675123456"},
               {"system":"urn:x:cabinet","value":"D4711"}]})" },
    };
    // Only an unknown name writes to `why`. `why` is dereferenced without a check, so callers must
    // pass a non-null pointer. "missing.json" in wrongLines comes through here.
    if (!files.contains(path)) {
        *why = u"fichier introuvable"_s;
        return std::nullopt;
    }
    return files.value(path);
}

QStringList args(const QString &line)
{
    // "zal" stands in for argv[0], which the parser is handed too. Splitting on single spaces
    // means no argument can hold a space; tests that need one append it as its own element.
    return QStringList { u"zal"_s } + line.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// QTest runs each `_data` slot first and then its test slot once per row, with the columns fetched
// by name.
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
    void recordIdByTheRule_data();
    void recordIdByTheRule();
    void textFromOutside_data();
    void textFromOutside();
    void filesNamedForWhatTheyAre_data();
    void filesNamedForWhatTheyAre();
};

void TestCommandLine::wrongLines_data()
{
    QTest::addColumn<QString>("line");
    // The check is a substring test, so this can be an option name, a value or a French phrase
    // from the message.
    QTest::addColumn<QString>("named"); // what the error line must name
    QTest::addRow("unknown option") << u"--colour red"_s << u"--colour"_s;
    QTest::addRow("date not a date") << u"--date 2026-02-30"_s << u"--date"_s;
    QTest::addRow("date in another form") << u"--date 13/12/2026"_s << u"--date"_s;
    // 121 and 17 must both be refused and name --age, while the other rows accept ages such as 50,
    // 52 and 60.
    QTest::addRow("age above the field") << u"--age 121"_s << u"--age"_s;
    QTest::addRow("age below the field") << u"--age 17"_s << u"--age"_s;
    QTest::addRow("age not a number") << u"--age cinquante"_s << u"--age"_s;
    // Giving both ways of stating the age is refused, and the message names the second option,
    // --birth-date.
    QTest::addRow("age and birth date")
        << u"--age 50 --birth-date 1970-01-01"_s << u"--birth-date"_s;
    // Here the message must quote the date itself, which yields an age of 6 at kToday.
    QTest::addRow("birth date too recent") << u"--birth-date 2020-01-01"_s << u"2020-01-01"_s;
    QTest::addRow("sex other") << u"--sex other"_s << u"--sex"_s;
    QTest::addRow("unreadable patient") << u"--patient missing.json"_s << u"--patient"_s;
    QTest::addRow("not a patient") << u"--patient not-a-patient.json"_s << u"--patient"_s;
    QTest::addRow("pdf without evaluate") << u"--pdf out.pdf"_s << u"--pdf"_s;
    QTest::addRow("evaluate without file") << u"--evaluate --pdf out.pdf"_s << u"--evaluate"_s;
    QTest::addRow("evaluate without output") << u"--evaluate a.json"_s << u"--evaluate"_s;
    QTest::addRow("output dir missing") << u"--output-dir /nonexistent/zal"_s << u"--output-dir"_s;
    // Two positional arguments are refused because only one bundle can be opened.
    QTest::addRow("two bundles to open") << u"a.json b.json"_s << u"un seul"_s;
    QTest::addRow("date in the future") << u"--date 2026-12-14"_s << u"dans le futur"_s;
    QTest::addRow("pdf and fhir the same file")
        << u"--evaluate a.json --pdf out.x --fhir out.x"_s << u"même fichier"_s;
    // Paths are compared without regard to case, so Out.pdf and out.PDF count as one file.
    QTest::addRow("pdf and fhir the same but for case")
        << u"--evaluate a.json --pdf Out.pdf --fhir out.PDF"_s << u"même fichier"_s;
    // The comparison also resolves "..", so d/../out.pdf lands on out.pdf.
    QTest::addRow("pdf and fhir the same through ..")
        << u"--evaluate a.json --pdf d/../out.pdf --fhir out.pdf"_s << u"même fichier"_s;
    QTest::addRow("output dir with pdf")
        << u"--evaluate a.json --output-dir . --pdf out.pdf"_s << u"--output-dir"_s;
    QTest::addRow("output dir with fhir")
        << u"--evaluate a.json --output-dir . --fhir out.json"_s << u"--output-dir"_s;
    QTest::addRow("overwrite without a file")
        << u"--evaluate a.json --output-dir . --overwrite"_s << u"--overwrite"_s;
    QTest::addRow("national id system")
        << u"--id-system urn:oid:1.2.250.1.213.1.4.8"_s << u"--id-system"_s;
    // A neighbouring system value under the same prefix must be refused as well.
    QTest::addRow("national id system, sibling")
        << u"--id-system urn:oid:1.2.250.1.213.1.4.10"_s << u"--id-system"_s;
    // With two identifiers and no rule to choose between them, the file is refused;
    // recordIdByTheRule shows --id-system or --record-id settling it.
    QTest::addRow("patient with two identifiers")
        << u"--patient two-ids.json"_s << u"plusieurs identifiants"_s;
    // One value would be dropped without a word.
    QTest::addRow("pdf twice") << u"--evaluate a.json --pdf a.pdf --pdf b.pdf"_s
                               << u"--pdf est donné plusieurs fois"_s;
    QTest::addRow("fhir twice") << u"--evaluate a.json --fhir a.json --fhir b.json"_s
                                << u"--fhir est donné"_s;
    QTest::addRow("output dir twice")
        << u"--evaluate a.json --output-dir . --output-dir /"_s << u"--output-dir est donné"_s;
    // Repeating an option is refused even when both values agree.
    QTest::addRow("age twice, the same") << u"--age 50 --age 50"_s << u"--age est donné"_s;
    QTest::addRow("id system twice")
        << u"--id-system urn:a --id-system=urn:b"_s << u"--id-system est donné"_s;
    // What only prints leaves no other part to drop.
    QTest::addRow("questionnaire beside evaluate")
        << u"--questionnaire --evaluate a.json --output-dir ."_s << u"--questionnaire"_s;
    QTest::addRow("questionnaire with an output folder")
        << u"--questionnaire --output-dir ."_s << u"--output-dir"_s;
    // A positional bundle beside --questionnaire is refused, and the message names the file.
    QTest::addRow("questionnaire with a file") << u"--questionnaire a.json"_s << u"a.json"_s;
    QTest::addRow("version with a patient") << u"--version --age 50"_s << u"--version"_s;
    // The header is each bundle's own: an option for it is refused, never ignored.
    for (const char *option : { "--record-id D1", "--name Anne", "--sex female",
             "--date 2026-12-01", "--age 50", "--birth-date 1970-01-01", "--patient woman.json" }) {
        // Each entry is an option with its value; section(' ', 0, 0) keeps only the option, e.g.
        // "--record-id D1" gives "--record-id", and that is what the error must name.
        const QString given = QString::fromLatin1(option);
        QTest::addRow("evaluate with %s", option)
            << u"--evaluate a.json --pdf out.pdf "_s + given << given.section(u' ', 0, 0);
    }
}

void TestCommandLine::wrongLines()
{
    QFETCH(QString, line);
    QFETCH(QString, named);
    // The result holds an optional `options` plus an `error` string; a refusal leaves `options`
    // empty.
    const auto parsed = parseCommandLine(args(line), kToday, readFixture);
    QVERIFY(!parsed.options);
    // Every refusal follows one shape: the "zal : " prefix, the offending option or value, and
    // exactly one line.
    QVERIFY2(parsed.error.startsWith(u"zal : "_s), qPrintable(parsed.error));
    QVERIFY2(parsed.error.contains(named), qPrintable(parsed.error));
    QVERIFY(!parsed.error.contains(u'\n'));
}

void TestCommandLine::recordIdByTheRule_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("recordId");
    // ins-first.json lists the national-system identifier first, yet the record id expected is the
    // other one, D4711. The national one is passed over, so one identifier is left and no choice
    // is needed.
    QTest::addRow("INS listed first") << u"--patient ins-first.json"_s << u"D4711"_s;
    // --id-system picks the identifier whose system matches, and that resolves the two-ids.json
    // case.
    QTest::addRow("the system named")
        << u"--patient two-ids.json --id-system urn:x:lab"_s << u"L-9"_s;
    // --record-id replaces whatever the identifiers would give.
    QTest::addRow("--record-id over two identifiers")
        << u"--patient two-ids.json --record-id C-1"_s << u"C-1"_s;
}

void TestCommandLine::recordIdByTheRule()
{
    QFETCH(QString, line);
    QFETCH(QString, recordId);
    const auto parsed = parseCommandLine(args(line), kToday, readFixture);
    // The parse error is printed before `options` is dereferenced, so a refusal is reported
    // instead of crashing the test.
    QVERIFY2(parsed.options, qPrintable(parsed.error));
    QCOMPARE(parsed.options->patient.recordId, recordId);
}

void TestCommandLine::noArgumentsIsTheWindowAsToday()
{
    // The reader is passed but unused here, since no --patient is given.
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
    // The name contains a space, so it cannot go through args() and is appended as a single
    // argument.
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

// Born 1966-06-30: on 2026-06-29 the age is 59, on 2026-06-30 it is 60, and without --date kToday
// gives 60.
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
    // The file supplies sex, birth date (52 at 2026-12-13) and identifier D-4711. --name replaces
    // only the name, and every other field comes from the file.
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
    // Gender "unknown" must leave `woman` empty rather than false. The name comes from the `text`
    // form of the Patient name.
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
             "--help", "--version", "--overwrite", "--id-system" })
        QVERIFY2(help.contains(QLatin1StringView(option)), option);
    // How to replace a file is said: nothing is replaced unless asked.
    const QStringList lines = help.split(u'\n');
    // The help layout is pinned down: the line starts with two spaces, and the trailing space
    // stops a longer option name from matching.
    const auto overwrite = std::find_if(lines.cbegin(), lines.cend(),
        [](const QString &line) { return line.startsWith(u"  --overwrite "_s); });
    QVERIFY(overwrite != lines.cend());
    QVERIFY2(overwrite->contains(u"remplace le fichier qui existe déjà"_s), qPrintable(*overwrite));
}

// --name and --record-id as another program passes them, blanks and all: the name made inert,
// the id refused rather than altered, each too long refused.
void TestCommandLine::textFromOutside_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name"); // the name taken, or empty
    QTest::addColumn<QString>("error"); // the error line, or empty
    // The override character U+202E is dropped and the line break becomes a space, so the name
    // reads "Anne Lefèvre Dupont".
    QTest::addRow("override and line break in the name")
        << QStringList { u"--name"_s, u"Anne \u202ELefèvre\nDupont"_s } << u"Anne Lefèvre Dupont"_s
        << QString();
    // A record id is never cleaned: any invisible or control character refuses it, and the code
    // point is named.
    QTest::addRow("override in the record id")
        << QStringList { u"--record-id"_s, u"D4711\u202E"_s } << QString()
        << u"zal : --record-id refusé : l'identifiant du patient contient un caractère invisible "
           "ou de contrôle (U+202E)."_s;
    // 1 << 20 is 1048576 characters, far over the limit of 64 that the message states.
    QTest::addRow("a record id of 1 MiB")
        << QStringList { u"--record-id"_s, QString(1 << 20, u'7') } << QString()
        << u"zal : --record-id refusé : l'identifiant du patient a 1048576 caractères, 64 au "
           "plus sont admis."_s;
    // Names are capped at 100 characters, and the actual length is reported.
    QTest::addRow("a name too long")
        << QStringList { u"--name"_s, QString(40'000, u'a') } << QString()
        << u"zal : --name refusé : le nom du patient a 40000 "
           "caractères, 100 au plus sont admis."_s;
    QTest::addRow("born after the consultation")
        << QStringList { u"--date"_s, u"2026-01-01"_s, u"--birth-date"_s, u"2026-06-01"_s }
        << QString()
        << u"zal : la date de naissance 2026-06-01 vient après la date de consultation "
           "2026-01-01."_s;
}

void TestCommandLine::textFromOutside()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(QString, error);
    const auto parsed = parseCommandLine(QStringList { u"zal"_s } + arguments, kToday, readFixture);
    // The error is compared exactly, so success rows require an empty string.
    QCOMPARE(parsed.error, error);
    // `options` is read only when no error was expected, and the comparison above has already
    // confirmed that.
    if (error.isEmpty())
        QCOMPARE(parsed.options->patient.name, name);
}

// Real files: each one that is not a regular file refused at once (a named pipe with no writer
// would block for ever), each fault named as what it is.
void TestCommandLine::filesNamedForWhatTheyAre_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::addRow("named pipe") << u"fifo"_s << u"c'est un tube nommé, pas un fichier ordinaire"_s;
    QTest::addRow("folder") << u"folder"_s << u"c'est un dossier, pas un fichier"_s;
    QTest::addRow("device") << u"device"_s << u"c'est un périphérique, pas un fichier ordinaire"_s;
    QTest::addRow("missing") << u"missing"_s << u"fichier introuvable"_s;
    QTest::addRow("symlink loop") << u"loop"_s
                                  << u"les liens symboliques du chemin font une boucle"_s;
    QTest::addRow("under a file") << u"under a file"_s
                                  << u"un élément du chemin n'est pas un dossier"_s;
}

void TestCommandLine::filesNamedForWhatTheyAre()
{
#ifdef Q_OS_WIN
    // The kinds below rely on POSIX calls (mkfifo, /dev/null, symbolic links) that the Windows
    // build lacks.
    QSKIP("named pipes, devices and symbolic link loops as Linux has them");
#else
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir folder;
    QString path = folder.filePath(u"patient.json"_s);
    // Each kind leaves `path` pointing at something that is not a readable regular file. "loop"
    // links the path to itself, and "under a file" makes a regular file one of the folders in the
    // path.
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"folder"_s)
        QVERIFY(QDir(folder.path()).mkdir(u"patient.json"_s));
    else if (kind == u"device"_s)
        path = u"/dev/null"_s;
    else if (kind == u"loop"_s)
        QVERIFY(QFile::link(path, path));
    else if (kind == u"under a file"_s) {
        // Opening for writing creates the empty file; it closes when the block ends.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        path += u"/x.json"_s;
    }
    QString reason;
    // The same reason must reach the user through --patient, in the French sentence with the path
    // in guillemets.
    QVERIFY(!zal::app::readWholeFile(path, &reason));
    QCOMPARE(reason, why);
    // No reader is passed here, so this call goes to the real file on disk.
    const auto parsed = parseCommandLine({ u"zal"_s, u"--patient"_s, path }, kToday);
    QCOMPARE(parsed.error,
        u"zal : --patient : le fichier « %1 » ne peut pas être lu (%2)."_s.arg(path, why));
#endif
}

// The tests need no window, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
