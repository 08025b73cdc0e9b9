// SPDX-License-Identifier: GPL-3.0-or-later
// Handing a record back to a folder: the pair under one free name and number, names compared as
// a case-insensitive folder compares them, nothing replaced, nothing left half-written.
#include "report/handback.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const std::vector<zal::report::HandBackFile> kPair { { u"pdf"_s, "%PDF-1.4 new" },
    { u"json"_s, R"({"new":true})" } };

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList everything(const QTemporaryDir &folder)
{
    return QDir(folder.path())
        .entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The names a person or a program sees in the folder, and the run's own files apart.
QStringList hiddenLeftovers(const QString &folder)
{
    return QDir(folder).entryList(
        { u".zal-*"_s }, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

#ifndef Q_OS_WIN
// Runs `work` in a child process told to die at hand-back step `step`; true when it died there,
// false when it went through every step.
bool killedAtStep(int step, const std::function<void()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        qputenv("ZAL_DIE_AT_HANDBACK_STEP", QByteArray::number(step));
        work();
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

} // namespace

class TestHandBack : public QObject {
    Q_OBJECT

private slots:
    void pairTakesTheFirstFreeNumber_data();
    void pairTakesTheFirstFreeNumber();
    void missingFolderWritesNothing();
    void emptyFileIsRefused();
    void namedFilesKeepThePromises_data();
    void namedFilesKeepThePromises();
    void killedPairIsSettledByTheNextRun();
    void killedNamedFilesAreSettledByTheNextRun_data();
    void killedNamedFilesAreSettledByTheNextRun();
    void caseTwinsRaceToOneName();
    void anotherUsersKilledRunIsFinished_data();
    void anotherUsersKilledRunIsFinished();
    void manyForeignNamesAreCounted();
    void killedPairAcrossFoldersIsOneOrTheOther_data();
    void killedPairAcrossFoldersIsOneOrTheOther();
};

void TestHandBack::pairTakesTheFirstFreeNumber_data()
{
    QTest::addColumn<QStringList>("present"); // files already in the folder
    QTest::addColumn<QString>("expectedStem"); // the pair's name, without its suffix

    QTest::addRow("empty folder") << QStringList() << u"D4711"_s;
    QTest::addRow("the PDF taken") << QStringList { u"D4711.pdf"_s } << u"D4711 (2)"_s;
    QTest::addRow("the JSON taken") << QStringList { u"D4711.json"_s } << u"D4711 (2)"_s;
    QTest::addRow("taken in another case") << QStringList { u"d4711.PDF"_s } << u"D4711 (2)"_s;
    QTest::addRow("accented, in another case")
        << QStringList { u"ÉLODIE.json"_s } << u"Élodie (2)"_s;
    QTest::addRow("one of each number taken") << QStringList { u"D4711.pdf"_s, u"D4711 (2).json"_s,
        u"d4711 (3).Pdf"_s } << u"D4711 (4)"_s;
    QTest::addRow("a folder of the name") << QStringList { u"D4711.pdf/"_s } << u"D4711 (2)"_s;
    QTest::addRow("other files only")
        << QStringList { u"D4711.txt"_s, u"D4711 (2).pdf.bak"_s } << u"D4711"_s;
}

void TestHandBack::pairTakesTheFirstFreeNumber()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expectedStem);
    QTemporaryDir folder;
    QStringList before;
    for (const QString &name : present) {
        if (name.endsWith(u'/')) {
            QVERIFY(QDir(folder.path()).mkdir(name.chopped(1)));
            continue;
        }
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old " + name.toUtf8());
        before << name;
    }
    const QString stem = expectedStem.section(u" ("_s, 0, 0);
    const zal::report::HandBackResult result = zal::report::handBack(folder.path(), stem, kPair);
    QVERIFY2(result.ok(), qPrintable(result.failure));
    QCOMPARE(result.paths,
        QStringList({ folder.filePath(expectedStem + u".pdf"_s),
            folder.filePath(expectedStem + u".json"_s) }));
    QCOMPARE(contents(result.paths.at(0)), kPair[0].bytes);
    QCOMPARE(contents(result.paths.at(1)), kPair[1].bytes);
    // Nothing replaced, nothing else left (no temporary file).
    for (const QString &name : before)
        QCOMPARE(contents(folder.filePath(name)), "old " + name.toUtf8());
    QStringList expected = present;
    for (QString &name : expected)
        if (name.endsWith(u'/'))
            name.chop(1);
    expected << expectedStem + u".pdf"_s << expectedStem + u".json"_s;
    expected.sort();
    QStringList found = everything(folder);
    found.sort();
    QCOMPARE(found, expected);
}

void TestHandBack::missingFolderWritesNothing()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(u"absent"_s);
    const zal::report::HandBackResult result = zal::report::handBack(folder, u"D4711"_s, kPair);
    QCOMPARE(result.failure, u"il n'existe pas"_s);
    QVERIFY(result.paths.isEmpty());
    QCOMPARE(everything(parent), QStringList());
}

void TestHandBack::emptyFileIsRefused()
{
    QTemporaryDir folder;
    const zal::report::HandBackResult result = zal::report::handBack(
        folder.path(), u"D4711"_s, { { u"pdf"_s, "%PDF" }, { u"json"_s, QByteArray() } });
    QCOMPARE(result.failure, u"le fichier .json n'a pas pu être produit"_s);
    QCOMPARE(everything(folder), QStringList());
}

// --pdf and --fhir: both or neither, an existing file replaced only when asked, never a link.
void TestHandBack::namedFilesKeepThePromises_data()
{
    QTest::addColumn<QString>("setUp"); // what is at the names before
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("failure"); // empty: both written
    QTest::addRow("two new files") << QString() << false << QString();
    QTest::addRow("the PDF exists") << u"pdf"_s << false << u"existe déjà (--overwrite"_s;
    QTest::addRow("the JSON exists") << u"json"_s << false << u"existe déjà (--overwrite"_s;
    QTest::addRow("the PDF exists, replaced") << u"pdf"_s << true << QString();
    QTest::addRow("both exist, replaced") << u"pdf json"_s << true << QString();
    QTest::addRow("the JSON a link") << u"json-link"_s << true << u"lien symbolique"_s;
    QTest::addRow("the PDF a dangling link") << u"pdf-dangling"_s << true << u"lien symbolique"_s;
    QTest::addRow("the PDF's folder missing")
        << u"pdf-nofolder"_s << false << u"son dossier n'existe pas"_s;
    QTest::addRow("the JSON a folder") << u"json-folder"_s << true << u"n'est pas un fichier"_s;
}

void TestHandBack::namedFilesKeepThePromises()
{
    QFETCH(QString, setUp);
    QFETCH(bool, replace);
    QFETCH(QString, failure);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    QString pdf = folder.filePath(u"cr.pdf"_s);
    const QString json = folder.filePath(u"cr.json"_s);
    const QString linked = elsewhere.filePath(u"dossier.json"_s);
    const QStringList parts = setUp.split(u' ', Qt::SkipEmptyParts);
#ifdef Q_OS_WIN
    // QFile::link makes a shell shortcut there: an ordinary file, which no write follows.
    if (parts.contains(u"json-link"_s) || parts.contains(u"pdf-dangling"_s))
        QSKIP("QFile::link makes a shortcut file on Windows, not a link the file system follows");
#endif
    if (parts.contains(u"pdf"_s))
        put(pdf, "old pdf");
    if (parts.contains(u"json"_s))
        put(json, "old json");
    if (parts.contains(u"json-link"_s)) {
        put(linked, "the record's own");
        QVERIFY(QFile::link(linked, json));
    }
    if (parts.contains(u"pdf-dangling"_s))
        QVERIFY(QFile::link(elsewhere.filePath(u"nothing.pdf"_s), pdf));
    if (parts.contains(u"pdf-nofolder"_s))
        pdf = folder.filePath(u"absent/cr.pdf"_s);
    if (parts.contains(u"json-folder"_s))
        QVERIFY(QDir(folder.path()).mkdir(u"cr.json"_s));
    const QStringList before = everything(folder);

    const zal::report::HandBackResult result = zal::report::writeFilesTogether(
        { { pdf, "%PDF new" }, { json, "{\"new\":1}" } }, replace);
    if (failure.isEmpty()) {
        QVERIFY2(result.ok(), qPrintable(result.failure));
        QCOMPARE(contents(pdf), "%PDF new");
        QCOMPARE(contents(json), "{\"new\":1}");
    } else {
        QVERIFY(!result.ok());
        QVERIFY2(result.failure.contains(failure), qPrintable(result.failure));
        QVERIFY(result.failure.startsWith(u"« "_s));
        QCOMPARE(everything(folder), before); // nothing written, nothing removed
        if (parts.contains(u"pdf"_s))
            QCOMPARE(contents(pdf), "old pdf");
        if (parts.contains(u"json"_s))
            QCOMPARE(contents(json), "old json");
        if (parts.contains(u"json-link"_s))
            QCOMPARE(contents(linked), "the record's own");
        QVERIFY(!QFileInfo(elsewhere.filePath(u"nothing.pdf"_s)).exists());
    }
    QCOMPARE(hiddenLeftovers(folder.path()), QStringList());
}

// A hand-back killed at each of its steps, then another run into the folder: the killed pair is
// whole or gone, never half; no file is empty; no temporary file is left.
void TestHandBack::killedPairIsSettledByTheNextRun()
{
#ifdef Q_OS_WIN
    QSKIP("killed with fork(), as Linux kills a process");
#else
    int step = 1;
    for (; step < 30; ++step) {
        QTemporaryDir folder;
        const bool killed
            = killedAtStep(step, [&] { zal::report::handBack(folder.path(), u"D4711"_s, kPair); });
        const auto next = zal::report::handBack(folder.path(), u"E1"_s, kPair);
        QVERIFY2(next.ok(), qPrintable(next.failure));
        QCOMPARE(hiddenLeftovers(folder.path()), QStringList());
        const QStringList seen = everything(folder);
        const bool pdf = seen.contains(u"D4711.pdf"_s);
        const bool json = seen.contains(u"D4711.json"_s);
        QVERIFY2(pdf == json, qPrintable(u"step %1: "_s.arg(step) + seen.join(u", ")));
        if (pdf) {
            QCOMPARE(contents(folder.filePath(u"D4711.pdf"_s)), kPair[0].bytes);
            QCOMPARE(contents(folder.filePath(u"D4711.json"_s)), kPair[1].bytes);
        }
        QCOMPARE(seen.size(), pdf ? 4 : 2);
        if (!killed)
            break;
    }
    QVERIFY2(step > 6, "the hand-back has a step for the run, each file and each name");
    QVERIFY(step < 30);
#endif
}

void TestHandBack::killedNamedFilesAreSettledByTheNextRun_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("again"); // the next run is the same --pdf and --fhir again
    QTest::addRow("new files") << false << false;
    QTest::addRow("files replaced") << true << false;
    QTest::addRow("new files, then the same again") << false << true;
    QTest::addRow("files replaced, then the same again") << true << true;
}

// The same for --pdf and --fhir: after the next run, both files new, or both as they were. The
// same --pdf and --fhir run again settles the folder before it looks at the files: it writes its
// pair, or, without --overwrite, refuses only because the killed run's pair is there whole.
void TestHandBack::killedNamedFilesAreSettledByTheNextRun()
{
#ifdef Q_OS_WIN
    QSKIP("killed with fork(), as Linux kills a process");
#else
    QFETCH(bool, replace);
    QFETCH(bool, again);
    int step = 1;
    for (; step < 30; ++step) {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(u"cr.pdf"_s);
        const QString json = folder.filePath(u"cr.json"_s);
        if (replace) {
            put(pdf, "old pdf");
            put(json, "old json");
        }
        const bool killed = killedAtStep(step, [&] {
            zal::report::writeFilesTogether({ { pdf, "new pdf" }, { json, "new json" } }, replace);
        });
        zal::report::HandBackResult next;
        if (again)
            next = zal::report::writeFilesTogether(
                { { pdf, "again pdf" }, { json, "again json" } }, replace);
        else
            zal::report::finishDeadRuns(folder.path()); // what the next run does first
        QCOMPARE(hiddenLeftovers(folder.path()), QStringList());
        const QByteArray pdfNow = QFileInfo::exists(pdf) ? contents(pdf) : QByteArray();
        const QByteArray jsonNow = QFileInfo::exists(json) ? contents(json) : QByteArray();
        const QString state = u"step %1: %2 / %3 (%4)"_s.arg(QString::number(step),
            QString::fromUtf8(pdfNow), QString::fromUtf8(jsonNow), next.failure);
        const bool asBefore = replace ? pdfNow == "old pdf" && jsonNow == "old json"
                                      : pdfNow.isEmpty() && jsonNow.isEmpty()
                && !QFileInfo::exists(pdf) && !QFileInfo::exists(json);
        const bool whole = pdfNow == "new pdf" && jsonNow == "new json";
        if (!again)
            QVERIFY2(asBefore || whole, qPrintable(state));
        else if (next.ok())
            QVERIFY2(pdfNow == "again pdf" && jsonNow == "again json", qPrintable(state));
        else
            QVERIFY2(
                !replace && whole && next.failure.contains(u"existe déjà"_s), qPrintable(state));
        if (!killed) {
            QVERIFY(again || whole);
            break;
        }
    }
    QVERIFY(step > 5);
    QVERIFY(step < 30);
#endif
}

// Processes handing back "D4711" and "d4711" into one folder at the same moment, on a folder that
// tells letter cases apart: never two names that a case-insensitive folder would take for one.
void TestHandBack::caseTwinsRaceToOneName()
{
#ifdef Q_OS_WIN
    QSKIP("processes started with fork(), on a Linux folder that tells cases apart");
#else
    constexpr int kProcesses = 8;
    for (int round = 0; round < 10; ++round) {
        QTemporaryDir folder;
        int start[2];
        QCOMPARE(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                char go = 0;
                [[maybe_unused]] const auto got = ::read(start[0], &go, 1); // until all are ready
                const auto result = zal::report::handBack(
                    folder.path(), i % 2 == 0 ? u"D4711"_s : u"d4711"_s, kPair);
                if (!result.ok())
                    fprintf(stderr, "CHILD %s\n", qPrintable(result.failure));
                std::_Exit(result.ok() ? 0 : 1);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]); // all start
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const QStringList seen = everything(folder);
        QSet<QString> folded;
        for (const QString &name : seen)
            folded.insert(name.toCaseFolded());
        QVERIFY2(folded.size() == seen.size(), qPrintable(seen.join(u", ")));
        QCOMPARE(seen.size(), 2 * kProcesses);
        for (int number = 2; number <= kProcesses; ++number)
            QVERIFY2(folded.contains(u"d4711 (%1).pdf"_s.arg(number))
                    && folded.contains(u"d4711 (%1).json"_s.arg(number)),
                qPrintable(seen.join(u", ")));
    }
#endif
}

void TestHandBack::anotherUsersKilledRunIsFinished_data()
{
    QTest::addColumn<int>("mask"); // the other user's umask
    QTest::addRow("files others may read") << 022;
    QTest::addRow("files others may not read") << 077;
}

// A run of one user, killed at each step in a folder both users may write to, then a run of
// another user: the dead run is finished or undone, its pair never left half, nothing of it left
// behind, even when the killed run's files are not readable by the other user.
void TestHandBack::anotherUsersKilledRunIsFinished()
{
#ifdef Q_OS_WIN
    QSKIP("users and kills as Linux has them");
#else
    if (::geteuid() != 0)
        QSKIP("running processes as two other users needs root");
    QFETCH(int, mask);
    constexpr uid_t kFirstUser = 65534;
    constexpr uid_t kSecondUser = 65533;
    const auto as = [](uid_t user, mode_t userMask) {
        return ::setgid(user) == 0 && ::setuid(user) == 0 && (::umask(userMask), true);
    };
    int step = 1;
    for (; step < 30; ++step) {
        QTemporaryDir base;
        const QString shared = base.filePath(u"shared"_s);
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(base.path().toLocal8Bit().constData(), 0755), 0);
        QCOMPARE(::chmod(shared.toLocal8Bit().constData(), 0777), 0);
        const bool killed = killedAtStep(step, [&] {
            if (!as(kFirstUser, mode_t(mask)))
                std::_Exit(3);
            zal::report::handBack(shared, u"D4711"_s, kPair);
        });
        // The next run, of the other user: it ends well and says nothing.
        const pid_t next = ::fork();
        if (next == 0) {
            if (!as(kSecondUser, 022))
                std::_Exit(3);
            const auto result = zal::report::handBack(shared, u"E1"_s, kPair);
            if (!result.remarks.isEmpty())
                fprintf(stderr, "%s\n", qPrintable(result.remarks.join(u'\n')));
            std::_Exit(result.ok() && result.remarks.isEmpty() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(next, &status, 0);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, qPrintable(u"step %1"_s.arg(step)));
        QCOMPARE(hiddenLeftovers(shared), QStringList());
        const QStringList seen = QDir(shared).entryList(QDir::Files | QDir::Hidden);
        const bool pdf = seen.contains(u"D4711.pdf"_s);
        QVERIFY2(pdf == seen.contains(u"D4711.json"_s),
            qPrintable(u"step %1: "_s.arg(step) + seen.join(u", ")));
        QCOMPARE(seen.size(), pdf ? 4 : 2);
        if (!killed)
            break;
    }
    QVERIFY(step > 6);
#endif
}

// A folder stuffed with files under ZAL's names: the record is handed back, the files are left
// as they are, and a few lines say so, the rest counted.
void TestHandBack::manyForeignNamesAreCounted()
{
    QTemporaryDir folder;
    constexpr int kPlanted = 200;
    for (int i = 0; i < kPlanted; ++i)
        QVERIFY(QDir(folder.path()).mkdir(u".zal-%1.run"_s.arg(i, 32, 10, QLatin1Char('0'))));
    const auto result = zal::report::handBack(folder.path(), u"D4711"_s, kPair);
    QVERIFY2(result.ok(), qPrintable(result.failure));
    QCOMPARE(result.remarks.size(), 5);
    QVERIFY2(result.remarks.constLast().startsWith(u"196 autres fichiers"_s),
        qPrintable(result.remarks.constLast()));
    QCOMPARE(hiddenLeftovers(folder.path()).size(), kPlanted);
}

void TestHandBack::killedPairAcrossFoldersIsOneOrTheOther_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("pdfFolderFirst"); // which folder the next run goes into first
    QTest::addRow("new files, the PDF's folder first") << false << true;
    QTest::addRow("new files, the export's folder first") << false << false;
    QTest::addRow("files replaced, the PDF's folder first") << true << true;
    QTest::addRow("files replaced, the export's folder first") << true << false;
}

// --pdf in one folder and --fhir in another, killed at each step, then a run into each folder in
// either order: both files as they were, or both new, never one of each, never one lost. The
// PDF's folder keeps what was decided until a run there finds the other folder settled: after
// one more run into it, nothing of the killed run is left in either folder.
void TestHandBack::killedPairAcrossFoldersIsOneOrTheOther()
{
#ifdef Q_OS_WIN
    QSKIP("killed with fork(), as Linux kills a process");
#else
    QFETCH(bool, replace);
    QFETCH(bool, pdfFolderFirst);
    int step = 1;
    for (; step < 40; ++step) {
        QTemporaryDir base;
        const QString pdfFolder = base.filePath(u"comptes-rendus"_s);
        const QString jsonFolder = base.filePath(u"exports"_s);
        QVERIFY(QDir().mkdir(pdfFolder) && QDir().mkdir(jsonFolder));
        const QString pdf = QDir(pdfFolder).filePath(u"p.pdf"_s);
        const QString json = QDir(jsonFolder).filePath(u"f.json"_s);
        if (replace) {
            put(pdf, "patient 01 pdf");
            put(json, "patient 01 json");
        }
        const bool killed = killedAtStep(step, [&] {
            zal::report::writeFilesTogether(
                { { pdf, "patient 02 pdf" }, { json, "patient 02 json" } }, replace);
        });
        for (const QString &folder : pdfFolderFirst ? QStringList { pdfFolder, jsonFolder }
                                                    : QStringList { jsonFolder, pdfFolder }) {
            const auto next = zal::report::handBack(folder, u"E1"_s, kPair);
            QVERIFY2(next.ok() && next.remarks.isEmpty(),
                qPrintable(next.failure + next.remarks.join(u'\n')));
        }
        QVERIFY(zal::report::finishDeadRuns(pdfFolder).isEmpty());
        const QByteArray pdfNow = QFileInfo::exists(pdf) ? contents(pdf) : QByteArray("(none)");
        const QByteArray jsonNow = QFileInfo::exists(json) ? contents(json) : QByteArray("(none)");
        const QString state = u"step %1: %2 / %3"_s.arg(
            QString::number(step), QString::fromUtf8(pdfNow), QString::fromUtf8(jsonNow));
        const bool asBefore = replace ? pdfNow == "patient 01 pdf" && jsonNow == "patient 01 json"
                                      : pdfNow == "(none)" && jsonNow == "(none)";
        const bool whole = pdfNow == "patient 02 pdf" && jsonNow == "patient 02 json";
        QVERIFY2(asBefore || whole, qPrintable(state));
        QCOMPARE(hiddenLeftovers(pdfFolder), QStringList());
        QCOMPARE(hiddenLeftovers(jsonFolder), QStringList());
        if (!killed) {
            QVERIFY(whole);
            break;
        }
    }
    QVERIFY(step > 8);
    QVERIFY(step < 40);
#endif
}

QTEST_GUILESS_MAIN(TestHandBack)
#include "tst_handback.moc"
