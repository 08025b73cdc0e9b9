// SPDX-License-Identifier: GPL-3.0-or-later
// Handing back to a full disk: a small tmpfs, mounted by the test (it runs as root, or in a user
// and mount namespace of its own: `unshare -rm`, from util-linux). A record is both files or none;
// what the box and the standard-error line say is what is on disk.
#include "mainwindowfixture.h"

#include "exchange/fhirwriter.h"
#include "report/handback.h"

#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A tmpfs of `options` ("size=64k") on `folder`; the test fails when it cannot be mounted.
bool mountSmallDisk(const QString &folder, const QString &options)
{
    QProcess mount;
    mount.start(u"mount"_s, { u"-t"_s, u"tmpfs"_s, u"-o"_s, options, u"tmpfs"_s, folder });
    if (mount.waitForFinished() && mount.exitCode() == 0)
        return true;
    qWarning("mount: %s", mount.readAllStandardError().data());
    return false;
}

struct SmallDisk {
    explicit SmallDisk(const QString &options) { mounted = mountSmallDisk(dir.path(), options); }
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute(u"umount"_s, { dir.path() });
    }
    QStringList names() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Fills the disk, leaving about `free` bytes.
    void fillLeaving(qint64 free) const
    {
        QFile filler(QDir(dir.path()).filePath(u"filler"_s));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (QStorageInfo(dir.path()).bytesAvailable() > free + 4096 && filler.write(block) > 0)
            filler.flush();
    }
    QTemporaryDir dir;
    bool mounted = false;
};

const char *kCannotMount
    = "no tmpfs could be mounted: run the test as root or under `unshare -rm` (util-linux)";

zal::exchange::Patient woman52()
{
    zal::exchange::Patient patient;
    patient.date = QDate(2026, 11, 2);
    patient.name = u"Anne Lefèvre"_s;
    patient.woman = true;
    patient.age = 52;
    patient.recordId = u"D4711"_s;
    return patient;
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void pairIsBothOrNone_data();
    void pairIsBothOrNone();
    void windowSaysNothingWasWritten();
    void evaluateSaysNothingWasWritten();
    void namedFilesBothOrNone();
};

void TestFullDisk::pairIsBothOrNone_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("pdfSize");
    QTest::addColumn<int>("jsonSize");
    // tmpfs counts its own folder as one inode: two leave room for one file only.
    QTest::addRow("the JSON does not fit") << u"size=256k"_s << 160'000 << 160'000;
    QTest::addRow("the PDF does not fit") << u"size=256k"_s << 400'000 << 10;
    QTest::addRow("no file left for the JSON") << u"size=1m,nr_inodes=2"_s << 10 << 10;
}

void TestFullDisk::pairIsBothOrNone()
{
    QFETCH(QString, options);
    QFETCH(int, pdfSize);
    QFETCH(int, jsonSize);
    SmallDisk disk(options);
    if (!disk.mounted)
        QFAIL(kCannotMount);
    const zal::report::HandBackResult result = zal::report::handBack(disk.dir.path(), u"D4711"_s,
        { { u"pdf"_s, QByteArray(pdfSize, 'p') }, { u"json"_s, QByteArray(jsonSize, 'j') } });
    QVERIFY(!result.ok());
    QVERIFY2(result.failure.startsWith(u"le disque est plein"_s), qPrintable(result.failure));
    QVERIFY(result.paths.isEmpty());
    QCOMPARE(disk.names(), QStringList());
    // Once there is room again, the pair takes the first name.
    QProcess::execute(u"mount"_s, { u"-o"_s, u"remount,size=4m,nr_inodes=100"_s, disk.dir.path() });
    const zal::report::HandBackResult again = zal::report::handBack(disk.dir.path(), u"D4711"_s,
        { { u"pdf"_s, QByteArray(pdfSize, 'p') }, { u"json"_s, QByteArray(jsonSize, 'j') } });
    QVERIFY2(again.ok(), qPrintable(again.failure));
    QCOMPARE(disk.names(), QStringList({ u"D4711.json"_s, u"D4711.pdf"_s }));
}

void TestFullDisk::windowSaysNothingWasWritten()
{
    SmallDisk disk(u"size=512k"_s);
    if (!disk.mounted)
        QFAIL(kCannotMount);
    disk.fillLeaving(8192);
    zal::testing::MainWindowFixture f;
    f->applyPatient(woman52());
    f->setOutputDir(disk.dir.path());
    f->findChild<QAction *>(u"Transmettre1"_s)->trigger();
    QCOMPARE(disk.names(), QStringList { u"filler"_s });
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.messages.constFirst().kind, zal::toolkit::MessageKind::Error);
    QVERIFY2(f.messages.constFirst().text.startsWith(
                 u"Rien n'a été enregistré dans le dossier « %1 » : le disque est plein"_s.arg(
                     QDir::toNativeSeparators(disk.dir.path()))),
        qPrintable(f.messages.constFirst().text));
}

void TestFullDisk::evaluateSaysNothingWasWritten()
{
    SmallDisk disk(u"size=512k"_s);
    if (!disk.mounted)
        QFAIL(kCannotMount);
    QTemporaryDir inputs;
    const QString bundle = inputs.filePath(u"bundle.json"_s);
    {
        zal::testing::MainWindowFixture f;
        f->applyPatient(woman52());
        QFile file(bundle);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zal::exchange::fhirJson(f->patientRecord()));
    }
    disk.fillLeaving(8192);
    QProcess zal;
    zal.start(QStringLiteral(ZAL_PROGRAM),
        { u"--evaluate"_s, bundle, u"--output-dir"_s, disk.dir.path() });
    QVERIFY(zal.waitForFinished(60'000));
    QCOMPARE(zal.exitCode(), 1);
    const QString errors = QString::fromUtf8(zal.readAllStandardError());
    QCOMPARE(errors.count(u'\n'), 1);
    QVERIFY2(errors.startsWith(bundle + u" : Rien n'a été enregistré dans le dossier"_s),
        qPrintable(errors));
    QVERIFY2(errors.contains(u"le disque est plein"_s), qPrintable(errors));
    QCOMPARE(disk.names(), QStringList { u"filler"_s });
}

// --pdf on the full disk, --fhir on a disk with room: neither is written, and the line says so and
// names the file that did not fit.
void TestFullDisk::namedFilesBothOrNone()
{
    SmallDisk disk(u"size=512k"_s);
    if (!disk.mounted)
        QFAIL(kCannotMount);
    QTemporaryDir roomy;
    const QString bundle = roomy.filePath(u"bundle.json"_s);
    {
        zal::testing::MainWindowFixture f;
        f->applyPatient(woman52());
        QFile file(bundle);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zal::exchange::fhirJson(f->patientRecord()));
    }
    disk.fillLeaving(8192);
    const QString pdf = QDir(disk.dir.path()).filePath(u"cr.pdf"_s);
    const QString json = roomy.filePath(u"cr.json"_s);
    QProcess zal;
    zal.start(QStringLiteral(ZAL_PROGRAM),
        { u"--evaluate"_s, bundle, u"--fhir"_s, json, u"--pdf"_s, pdf });
    QVERIFY(zal.waitForFinished(60'000));
    QCOMPARE(zal.exitCode(), 1);
    const QString errors = QString::fromUtf8(zal.readAllStandardError());
    QCOMPARE(errors,
        bundle + u" : Rien n'a été écrit : « "_s + pdf
            + u" » : le disque est plein (plus de place, ou plus de fichier possible).\n"_s);
    QCOMPARE(disk.names(), QStringList { u"filler"_s });
    QVERIFY(!QFileInfo::exists(json));
    QCOMPARE(QDir(roomy.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"bundle.json"_s });
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
