// SPDX-License-Identifier: GPL-3.0-or-later
// Several workstations handing records back into one shared folder at the same moment: the real
// program, "zal --evaluate", started 2, 4 and 8 at once, round after round, for the same day and
// record id; and two windows pressing "Transmettre au dossier" together (this program started
// twice with --transmit). Every file must be there, each PDF with the JSON of the same run (each
// run has a patient of its own age), and no temporary file left. The same on a folder that
// compares names case-insensitively (a FAT image, mounted by loop: needs root and dosfstools).
#include "mainwindowfixture.h"
#include "popplerread.h"

#include "exchange/fhirwriter.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

const QDate kDay(2026, 11, 2);

zal::exchange::Patient patientAged(int age, const QString &recordId)
{
    zal::exchange::Patient patient;
    patient.date = kDay;
    patient.name = u"Anne Lefèvre"_s;
    patient.woman = true;
    patient.age = age;
    patient.recordId = recordId;
    return patient;
}

// The bundle of a patient of `age`, as the window exports it.
QByteArray bundleOf(int age, const QString &recordId)
{
    zal::testing::MainWindowFixture f;
    f->applyPatient(patientAged(age, recordId));
    return zal::exchange::fhirJson(f->patientRecord());
}

// The age a FHIR export gives: the answer to the item "p_age".
int ageInJson(const QJsonValue &value)
{
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            if (const int age = ageInJson(element); age > 0)
                return age;
    }
    if (!value.isObject())
        return -1;
    const QJsonObject object = value.toObject();
    if (object.value(u"linkId"_s).toString() == u"p_age"_s)
        return object.value(u"answer"_s).toArray().at(0)[u"valueInteger"_s].toInt(-1);
    for (const QJsonValue &member : object)
        if (const int age = ageInJson(member); age > 0)
            return age;
    return -1;
}

int ageInPdf(const QByteArray &pdf)
{
    const auto document = popplerread::load(pdf);
    if (!document)
        return -1;
    static const QRegularExpression age(u"Age : (\\d+) ans"_s);
    const QRegularExpressionMatch match = age.match(popplerread::pageTexts(*document).join(u'\n'));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder checked as a whole: `expected` pairs, each PDF and JSON of one run (the same age),
// no temporary or lone file. Returns the ages found, one per pair.
QList<int> checkedPairs(const QString &folder, int expected)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QList<int> ages;
    int pdfs = 0;
    for (const QString &name : names) {
        if (!name.endsWith(u".pdf"_s))
            continue;
        ++pdfs;
        const QString json = name.chopped(4) + u".json"_s;
        if (!names.contains(json)) {
            qWarning("%s without its JSON", qPrintable(name));
            return {};
        }
        const int pdfAge = ageInPdf(contents(QDir(folder).filePath(name)));
        const int jsonAge
            = ageInJson(QJsonDocument::fromJson(contents(QDir(folder).filePath(json))).object());
        if (pdfAge <= 0 || pdfAge != jsonAge) {
            qWarning("%s: age %d in the PDF, %d in the JSON", qPrintable(name), pdfAge, jsonAge);
            return {};
        }
        ages << pdfAge;
    }
    if (names.size() != 2 * expected || pdfs != expected) {
        qWarning("%lld files for %d pairs: %s", qlonglong(names.size()), expected,
            qPrintable(names.join(u", "_s)));
        return {};
    }
    return ages;
}

QString program()
{
    return QStringLiteral(ZAL_PROGRAM);
}

// Runs every process at once; true when each ended with status 0 and nothing on stderr.
bool allSucceed(std::vector<std::unique_ptr<QProcess>> &processes)
{
    bool ok = true;
    for (auto &process : processes) {
        if (!process->waitForFinished(120'000) || process->exitStatus() != QProcess::NormalExit
            || process->exitCode() != 0) {
            qWarning("exit %d: %s", process->exitCode(), process->readAllStandardError().data());
            ok = false;
        }
        const QByteArray errors = process->readAllStandardError();
        if (!errors.isEmpty()) {
            qWarning("stderr: %s", errors.data());
            ok = false;
        }
    }
    return ok;
}

// The evaluations: `processes` at once, `rounds` times, patient i aged 40 + i, ids alternating
// between the two given (which may differ only in letter case).
void evaluateTogether(const QString &out, int processes, int rounds, const QStringList &ids)
{
    QTemporaryDir inputs;
    QStringList bundles;
    for (int i = 0; i < processes; ++i) {
        QFile file(inputs.filePath(u"bundle%1.json"_s.arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bundleOf(40 + i, ids.at(i % ids.size())));
        bundles << file.fileName();
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"XDG_RUNTIME_DIR"_s); // as a service or a scheduled task runs it
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (const QString &bundle : bundles) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            process->start(program(), { u"--evaluate"_s, bundle, u"--output-dir"_s, out });
            running.push_back(std::move(process));
        }
        QVERIFY(allSucceed(running));
    }
    const QList<int> ages = checkedPairs(out, processes * rounds);
    QCOMPARE(ages.size(), processes * rounds);
    for (int i = 0; i < processes; ++i)
        QCOMPARE(ages.count(40 + i), rounds);
    qInfo("%d processes at once, %d rounds: %d files expected, %lld found", processes, rounds,
        2 * processes * rounds, qlonglong(QDir(out).entryList(QDir::Files | QDir::Hidden).size()));
}

// This program as a window of its own: the patient of `age` handed back to `folder` at the
// moment `start` (milliseconds since the epoch); prints what the box says.
int transmitAt(const QString &folder, int age, qint64 start)
{
    zal::testing::MainWindowFixture f;
    f->applyPatient(patientAged(age, u"D4711"_s));
    f->setOutputDir(folder);
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(1);
    f->findChild<QAction *>(u"Transmettre1"_s)->trigger();
    for (const auto &message : f.messages)
        std::printf("%s\n", qPrintable(message.text));
    return f.errorCount() == 0 ? 0 : 1;
}

} // namespace

class TestHandBackStress : public QObject {
    Q_OBJECT

private slots:
    void evaluateAtOnce_data();
    void evaluateAtOnce();
    void twoWindowsTogether();
    void caseInsensitiveFolder();
    void outsideTextShowsInert();
};

void TestHandBackStress::evaluateAtOnce_data()
{
    QTest::addColumn<int>("processes");
    QTest::addColumn<int>("rounds");
    QTest::addRow("2 at once") << 2 << 8;
    QTest::addRow("4 at once") << 4 << 6;
    QTest::addRow("8 at once") << 8 << 4;
}

void TestHandBackStress::evaluateAtOnce()
{
    QFETCH(int, processes);
    QFETCH(int, rounds);
    QTemporaryDir out;
    evaluateTogether(out.path(), processes, rounds, { u"D4711"_s });
}

void TestHandBackStress::twoWindowsTogether()
{
    QTemporaryDir out;
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3000;
        std::vector<std::unique_ptr<QProcess>> windows;
        for (const int age : { 52, 54 }) {
            auto process = std::make_unique<QProcess>();
            process->start(QCoreApplication::applicationFilePath(),
                { u"--transmit"_s, out.path(), QString::number(age), QString::number(start) });
            windows.push_back(std::move(process));
        }
        for (auto &window : windows) {
            QVERIFY(window->waitForFinished(120'000));
            QCOMPARE(window->exitCode(), 0);
            // What the box says is what is on disk.
            const QString said = QString::fromUtf8(window->readAllStandardOutput()).trimmed();
            static const QRegularExpression names(u" : (.+\\.pdf) et (.+\\.json)$"_s);
            const QRegularExpressionMatch match = names.match(said);
            QVERIFY2(match.hasMatch(), qPrintable(said));
            QVERIFY(QFileInfo::exists(QDir(out.path()).filePath(match.captured(1))));
            QVERIFY(QFileInfo::exists(QDir(out.path()).filePath(match.captured(2))));
        }
    }
    const QList<int> ages = checkedPairs(out.path(), 2 * kRounds);
    QCOMPARE(ages.count(52), kRounds);
    QCOMPARE(ages.count(54), kRounds);
    qInfo("2 windows at once, %d rounds: %d files expected, %lld found", kRounds, 4 * kRounds,
        qlonglong(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size()));
}

// A FAT file system, as Windows folders, shares and USB keys compare names: "D4711" and "d4711"
// are one name there.
void TestHandBackStress::caseInsensitiveFolder()
{
    if (QStandardPaths::findExecutable(u"mkfs.vfat"_s, { u"/usr/sbin"_s, u"/sbin"_s }).isEmpty())
        QFAIL("mkfs.vfat is missing: install the package dosfstools (scripts/install-deps.sh)");
    // A kernel module, not a package: where the kernel has none, the Windows check under Wine
    // (scripts/windows/checks.sh, handed_back_together) is the case-insensitive folder.
    QFile filesystems(u"/proc/filesystems"_s);
    if (filesystems.open(QIODevice::ReadOnly) && !filesystems.readAll().contains("\tvfat\n"))
        QSKIP("this kernel has no vfat file system (see /proc/filesystems)");
    QTemporaryDir work;
    const QString image = work.filePath(u"fat.img"_s);
    const QString mountPoint = work.filePath(u"fat"_s);
    QVERIFY(QDir(work.path()).mkdir(u"fat"_s));
    QCOMPARE(QProcess::execute(u"truncate"_s, { u"-s"_s, u"16M"_s, image }), 0);
    QCOMPARE(QProcess::execute(u"/usr/sbin/mkfs.vfat"_s, { image }), 0);
    if (QProcess::execute(u"mount"_s, { u"-o"_s, u"loop"_s, image, mountPoint }) != 0)
        QFAIL("a FAT image cannot be mounted by loop here: the test needs root and loop devices");
    const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, { mountPoint }); });
    evaluateTogether(mountPoint, 4, 4, { u"D4711"_s, u"d4711"_s });
}

// A Patient whose name holds a right-to-left override and control characters: the header, the
// compte rendu, the FHIR export and the file names show none of them.
void TestHandBackStress::outsideTextShowsInert()
{
    const QByteArray file = u"{\"resourceType\":\"Patient\",\"gender\":\"female\","
                            "\"birthDate\":\"1974-06-30\",\"name\":[{\"text\":"
                            "\"Anne \\u202eLef\u00e8vre\\n\\u0007Dupont\"}]}"_s.toUtf8();
    const auto read = zal::exchange::readPatient(file);
    QVERIFY(std::holds_alternative<zal::exchange::Patient>(read));
    zal::exchange::Patient patient = std::get<zal::exchange::Patient>(read);
    patient.date = kDay;
    patient.age = 52;
    zal::testing::MainWindowFixture f;
    f->applyPatient(patient);
    QCOMPARE(f.ui->p_name->text(), u"Anne Lefèvre Dupont"_s);
    QTemporaryDir out;
    f->setOutputDir(out.path());
    f->findChild<QAction *>(u"Transmettre1"_s)->trigger();
    const QStringList names = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(names,
        QStringList(
            { u"Anne Lefèvre Dupont_2026-11-02.json"_s, u"Anne Lefèvre Dupont_2026-11-02.pdf"_s }));
    const QString pdfText = popplerread::pageTexts(
        *popplerread::load(contents(QDir(out.path()).filePath(names.at(1)))))
                                .join(u'\n');
    QVERIFY2(pdfText.contains(u"Nom : Anne Lefèvre Dupont"_s), qPrintable(pdfText));
    QVERIFY(!pdfText.contains(QChar(0x202E)));
    const QByteArray json = contents(QDir(out.path()).filePath(names.at(0)));
    QVERIFY(json.contains("Anne Lefèvre Dupont"));
    QVERIFY(!json.contains("\u202e") && !json.contains("\xe2\x80\xae"));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--transmit") == 0)
        return transmitAt(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt(),
            QString::fromLocal8Bit(argv[4]).toLongLong());
    TestHandBackStress test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_handback_stress.moc"
