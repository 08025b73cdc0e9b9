// SPDX-License-Identifier: GPL-3.0-or-later
// Handing a record back to a folder: the pair under one free name and number, names compared as
// a case-insensitive folder compares them, nothing replaced, nothing left half-written.
#include "report/handback.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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

} // namespace

class TestHandBack : public QObject {
    Q_OBJECT

private slots:
    void pairTakesTheFirstFreeNumber_data();
    void pairTakesTheFirstFreeNumber();
    void missingFolderWritesNothing();
    void emptyFileIsRefused();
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

QTEST_GUILESS_MAIN(TestHandBack)
#include "tst_handback.moc"
