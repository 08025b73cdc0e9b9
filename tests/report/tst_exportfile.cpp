// SPDX-License-Identifier: GPL-3.0-or-later
// The two exports as the menu runs them: the file name asked, the file written whole or not at
// all, one clear error box on failure, nothing on cancel, nothing written but the file.
#include "recordfixture.h"
#include "report/exportfile.h"
#include "savedialoganswerer.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#ifdef Q_OS_WIN
#include "registrysnapshot.h"
#else
// Poppler reads the PDF back where it is installed, on Linux; on Windows the PDFs the program
// writes are read by it on the host (scripts/windows.sh).
#include "popplerread.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using zal::assessment::PatientRecord;
using zal::toolkit::MessageRecord;

namespace {

enum class Export { CompteRendu, Fhir };

bool runExport(Export kind, QWidget *owner, const PatientRecord &record)
{
    return kind == Export::CompteRendu ? zal::report::exportCompteRendu(owner, record)
                                       : zal::report::exportFhir(owner, record);
}

QString suffixOf(Export kind)
{
    return kind == Export::CompteRendu ? QStringLiteral("pdf") : QStringLiteral("json");
}

// What the save-file seam was asked.
struct Asked {
    int calls = 0;
    QWidget *owner = nullptr;
    QString caption;
    QString suggestedPath;
    QString filter;
};

QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#ifndef Q_OS_WIN
// While alive, no file of this process may grow past `bytes`: a write beyond fails as on a full
// disk (and the signal that would end the process is ignored).
class FileSizeLimit {
public:
    // The handler is swapped before the limit is lowered: with SIGXFSZ at its default, the first
    // write past the limit would end the test process instead of failing. Only the soft limit is
    // lowered and the hard one is left as it was, so the destructor can raise it back. `m_set`
    // stays false when setrlimit refuses the change.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // The destructor undoes the constructor's steps in reverse order: the former limit first, then
    // the former SIGXFSZ handler.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool isSet() const { return m_set; }
    // Copying is deleted so that exactly one object restores the limit and the handler it saved.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // Holds the soft and hard limits as they were before the constructor lowered the soft one; the
    // destructor writes them back.
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_set = false;
};
#endif

} // namespace

// Each test installs the file name it wants from the save dialog through answer() and records
// every message box through the interceptor. It then runs one export and looks at what was asked,
// what was shown and what the temporary folder holds afterwards.
class TestExportFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void suggestedFileName_data();
    void suggestedFileName();
    void writesTheFileTheUserNames_data();
    void writesTheFileTheUserNames();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void folderThatCannotBeWritten_data();
    void folderThatCannotBeWritten();
    void fullDisk_data();
    void fullDisk();
    void replacesAFileWhole();
    void saveDialogKeepsNoHistory();

private:
    void answer(const QString &fileName);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_owner;
    QList<MessageRecord> m_messages;
    Asked m_asked;
};

// QtTest calls this before each data row, so every row starts with a new empty folder, a new owner
// widget, no recorded messages and a zeroed `m_asked`.
void TestExportFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_owner = std::make_unique<QWidget>();
    m_messages.clear();
    m_asked = {};
    // With the interceptor installed, every message the toolkit would show is appended to
    // `m_messages` instead of opening a box. The tests count these entries and read their kind,
    // title and text.
    zal::toolkit::setMessageInterceptor(
        [this](const MessageRecord &record) { m_messages.append(record); });
}

void TestExportFile::cleanup()
{
    // Both seams are reset after each row, so a row's interceptor and asker never carry over into
    // the next one, which captures a different `this` state.
    zal::toolkit::setMessageInterceptor({});
    zal::report::setSaveFileAsker({});
}

// The save dialog, answered with `fileName` (empty: cancelled).
void TestExportFile::answer(const QString &fileName)
{
    // The lambda captures `fileName` by value, so the answer stays fixed even after the caller's
    // string is gone. Each call rebuilds `m_asked` in field order and counts up from the previous
    // `calls`; a test can therefore check that the dialog was asked exactly once.
    zal::report::setSaveFileAsker([this, fileName](QWidget *owner, const QString &caption,
                                      const QString &suggestedPath, const QString &filter) {
        m_asked = { m_asked.calls + 1, owner, caption, suggestedPath, filter };
        return fileName;
    });
}

void TestExportFile::suggestedFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    // One fixed date makes each expected name exact; the name part always comes before the ISO
    // date.
    const QDate date(2026, 12, 13);
    QTest::addRow("name and date") << QStringLiteral("Dupont") << date << QStringLiteral("pdf")
                                   << QStringLiteral("compte-rendu Dupont 2026-12-13.pdf");
    QTest::addRow("FHIR suffix") << QStringLiteral("Dupont Jeanne") << date
                                 << QStringLiteral("json")
                                 << QStringLiteral("compte-rendu Dupont Jeanne 2026-12-13.json");
    QTest::addRow("accents kept") << QStringLiteral("Zoé Lefèvre") << date << QStringLiteral("pdf")
                                  << QStringLiteral("compte-rendu Zoé Lefèvre 2026-12-13.pdf");
    // An empty name drops the name and its blank, leaving "compte-rendu 2026-12-13.pdf". In the
    // row below, an invalid QDate also drops the date part.
    QTest::addRow("no name") << QString() << date << QStringLiteral("pdf")
                             << QStringLiteral("compte-rendu 2026-12-13.pdf");
    QTest::addRow("blanks only, no date")
        << QStringLiteral("   ") << QDate() << QStringLiteral("pdf")
        << QStringLiteral("compte-rendu.pdf");
    // The same rules as the files handed back to the record's folder.
    QTest::addRow("path separators and a way up")
        << QStringLiteral("../../etc/passwd\\x") << date << QStringLiteral("pdf")
        << QStringLiteral("compte-rendu ____etc_passwd_x 2026-12-13.pdf");
    // Each reserved character becomes one underscore: the seven separators in "a:b*c?d\"e<f>g|h"
    // give "a_b_c_d_e_f_g_h".
    QTest::addRow("characters other systems reserve")
        << QStringLiteral("a:b*c?d\"e<f>g|h") << date << QStringLiteral("json")
        << QStringLiteral("compte-rendu a_b_c_d_e_f_g_h 2026-12-13.json");
    QTest::addRow("control characters and line breaks")
        << QStringLiteral("Du\npont\t\u0001Jeanne\r") << date << QStringLiteral("pdf")
        << QStringLiteral("compte-rendu Du_pont__Jeanne_ 2026-12-13.pdf");
    // A right-to-left override would show "...fdp.exe" as "...exe.pdf".
    QTest::addRow("invisible formatting: a bidirectional override")
        << QStringLiteral("Dupont\u202Efdp.exe") << date << QStringLiteral("pdf")
        << QStringLiteral("compte-rendu Dupontfdp.exe 2026-12-13.pdf");
    QTest::addRow("emoji and right-to-left letters kept whole")
        << QStringLiteral("כהן 👩‍⚕️") << date << QStringLiteral("pdf")
        << QStringLiteral("compte-rendu כהן 👩⚕️ 2026-12-13.pdf");
    // A lone high surrogate (U+D800) is not a whole character, so it becomes one underscore, like
    // a reserved character.
    QTest::addRow("half a character")
        << QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B") << date
        << QStringLiteral("pdf") << QStringLiteral("compte-rendu A_B 2026-12-13.pdf");
    // A name of 32767 characters is cut to its first 60 characters.
    QTest::addRow("long name: 60 characters")
        << QString(32767, QLatin1Char('X')) << date << QStringLiteral("pdf")
        << QStringLiteral("compte-rendu ") + QString(60, QLatin1Char('X'))
            + QStringLiteral(" 2026-12-13.pdf");
    // 60 emoji would make a name of 268 bytes, which no Linux folder accepts.
    QTest::addRow("long name of emoji: 30 whole characters")
        << QString(QStringLiteral("😀")).repeated(100) << date << QStringLiteral("pdf")
        << QStringLiteral("compte-rendu ") + QString(QStringLiteral("😀")).repeated(30)
            + QStringLiteral(" 2026-12-13.pdf");
    // 60 three-byte characters fit: 180 + 13 + 16 (" 2026-12-13.json") = 209 bytes, under the 255
    // checked below.
    QTest::addRow("long name of three-byte characters")
        << QString(100, QChar(0x4E2D)) << date << QStringLiteral("json")
        << QStringLiteral("compte-rendu ") + QString(60, QChar(0x4E2D))
            + QStringLiteral(" 2026-12-13.json");
}

void TestExportFile::suggestedFileName()
{
    QFETCH(QString, name);
    QFETCH(QDate, date);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    PatientRecord record;
    record.name = name;
    record.date = date;
    const QString fileName = zal::report::suggestedFileName(record, suffix);
    QCOMPARE(fileName, expected);
    // A name equal to its own QFileInfo::fileName() has no separator, so no part of it can point
    // the save into another folder.
    QCOMPARE(QFileInfo(fileName).fileName(), fileName); // no folder in it
    // Most file systems limit a single name to 255 bytes, so the UTF-8 length is checked rather
    // than the count of characters.
    QVERIFY(fileName.toUtf8().size() <= 255);
}

// The right suffix is kept whatever its case ("RAPPORT.PDF" stays as it is). Any other suffix,
// like ".txt" for FHIR, gets the export's own suffix added after it.
void TestExportFile::writesTheFileTheUserNames_data()
{
    QTest::addColumn<Export>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addRow("compte rendu, suffix given")
        << Export::CompteRendu << QStringLiteral("rapport.pdf") << QStringLiteral("rapport.pdf");
    QTest::addRow("compte rendu, suffix added")
        << Export::CompteRendu << QStringLiteral("rapport") << QStringLiteral("rapport.pdf");
    QTest::addRow("compte rendu, suffix in capitals kept")
        << Export::CompteRendu << QStringLiteral("RAPPORT.PDF") << QStringLiteral("RAPPORT.PDF");
    QTest::addRow("FHIR, suffix given")
        << Export::Fhir << QStringLiteral("dossier.json") << QStringLiteral("dossier.json");
    QTest::addRow("FHIR, another suffix is not ours")
        << Export::Fhir << QStringLiteral("dossier.txt") << QStringLiteral("dossier.txt.json");
}

void TestExportFile::writesTheFileTheUserNames()
{
    QFETCH(Export, kind);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    const PatientRecord record = zal::testing::womanOf60();
    // The absolute path handed back from the dialog places the export inside this row's temporary
    // folder, so listing that folder shows everything the export wrote.
    answer(m_dir->filePath(chosen));

    QVERIFY(runExport(kind, m_owner.get(), record));

    QCOMPARE(m_asked.calls, 1);
    QCOMPARE(m_asked.owner, m_owner.get());
    QCOMPARE(m_asked.caption,
        kind == Export::CompteRendu ? QStringLiteral("Compte rendu PDF")
                                    : QStringLiteral("Export FHIR"));
    QVERIFY(m_asked.filter.contains(QStringLiteral("*.") + suffixOf(kind)));
    QCOMPARE(QFileInfo(m_asked.suggestedPath).fileName(),
        zal::report::suggestedFileName(record, suffixOf(kind)));
    // The suggested path is absolute, so the dialog opens in a known folder rather than one
    // relative to the working directory.
    QVERIFY(QFileInfo(m_asked.suggestedPath).isAbsolute());
    QVERIFY(m_messages.isEmpty());

    // The one file asked for, nothing beside it.
    QCOMPARE(listing(m_dir->path()), QStringList { written });
    // On Windows only the PDF header and trailer are checked, because Poppler does not run there.
    const QByteArray bytes = contents(m_dir->filePath(written));
    if (kind == Export::CompteRendu) {
#ifdef Q_OS_WIN
        QVERIFY(bytes.startsWith("%PDF-1.4"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
#else
        const std::unique_ptr<Poppler::Document> document = popplerread::load(bytes);
        QVERIFY(document);
        QVERIFY(popplerread::pageTexts(*document).join(QLatin1Char(' ')).contains(record.name));
#endif
    } else {
        const QJsonObject bundle = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(bundle.value(QStringLiteral("resourceType")), QStringLiteral("Bundle"));
    }
}

void TestExportFile::cancelWritesNothing_data()
{
    QTest::addColumn<Export>("kind");
    QTest::addRow("compte rendu") << Export::CompteRendu;
    QTest::addRow("FHIR") << Export::Fhir;
}

void TestExportFile::cancelWritesNothing()
{
    QFETCH(Export, kind);
    // An empty answer stands for a cancelled dialog. The export must then return false without
    // showing any message or writing any file.
    answer(QString());
    QVERIFY(!runExport(kind, m_owner.get(), zal::testing::manOf50()));
    QCOMPARE(m_asked.calls, 1);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(listing(m_dir->path()).isEmpty());
}

void TestExportFile::folderThatCannotBeWritten_data()
{
    QTest::addColumn<Export>("kind");
    QTest::addColumn<QString>("fileName"); // below the test folder unless absolute
    // Every case is built once per export kind; the suffix in the row name tells the two apart in
    // test output.
    for (const Export kind : { Export::CompteRendu, Export::Fhir }) {
        const QString suffix = suffixOf(kind);
        QTest::addRow("%s: folder that does not exist", qPrintable(suffix))
            << kind << QStringLiteral("absent/rapport.") + suffix;
        QTest::addRow("%s: a file where a folder should be", qPrintable(suffix))
            << kind << QStringLiteral("plain/rapport.") + suffix;
#ifndef Q_OS_WIN
        // Windows has no such folder, and its read-only attribute does not keep a folder from
        // taking new files.
        QTest::addRow("%s: a system folder nobody may write, root included", qPrintable(suffix))
            << kind << QStringLiteral("/proc/zal-rapport.") + suffix;
        // Root writes into a read-only folder all the same.
        if (geteuid() != 0)
            QTest::addRow("%s: a read-only folder", qPrintable(suffix))
                << kind << QStringLiteral("readonly/rapport.") + suffix;
#endif
    }
}

void TestExportFile::folderThatCannotBeWritten()
{
    QFETCH(Export, kind);
    QFETCH(QString, fileName);
    // Every row builds the same obstacles: "plain" is a file standing where a folder is expected,
    // and "readonly" is a folder whose owner may list and enter it but not write into it.
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("plain")), "not a folder"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("readonly")));
    QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
        QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QStringList before = listing(m_dir->path());
    // QDir::filePath returns an absolute name such as "/proc/zal-rapport.pdf" unchanged, and puts
    // a relative one under the test folder.
    const QString path = QDir(m_dir->path()).filePath(fileName);
    answer(path);

    QVERIFY(!runExport(kind, m_owner.get(), zal::testing::womanOf60()));

    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().kind, zal::toolkit::MessageKind::Error);
    QCOMPARE(m_messages.first().title, QStringLiteral("ZAL"));
    // The message must name the path in the platform's own separators, as the user would type it.
    QVERIFY2(m_messages.first().text.contains(QDir::toNativeSeparators(path)),
        qPrintable(m_messages.first().text));
    QVERIFY(m_messages.first().text.contains(QStringLiteral("Rien n'a été enregistré")));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(listing(m_dir->path()), before);
    QVERIFY(listing(m_dir->filePath(QStringLiteral("readonly"))).isEmpty());
    // Write permission is given back so the temporary folder can be removed when init() replaces
    // `m_dir`.
    QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestExportFile::fullDisk_data()
{
    QTest::addColumn<Export>("kind");
    QTest::addColumn<bool>("formerFile");
    QTest::addRow("compte rendu, new file") << Export::CompteRendu << false;
    QTest::addRow("compte rendu, replacing a file") << Export::CompteRendu << true;
    QTest::addRow("FHIR, new file") << Export::Fhir << false;
    QTest::addRow("FHIR, replacing a file") << Export::Fhir << true;
}

void TestExportFile::fullDisk()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no per-process file size limit to stand for a full disk");
#else
    QFETCH(Export, kind);
    QFETCH(bool, formerFile);
    const QString path = m_dir->filePath(QStringLiteral("rapport.") + suffixOf(kind));
    const QByteArray former("the former report, which must survive");
    if (formerFile)
        QVERIFY(writeFile(path, former));
    answer(path);

    // The inner block ends the size limit before the checks run, so reading files and reporting
    // results below are not limited. `exported` must therefore be declared outside the block.
    bool exported = true;
    {
        // Both documents are well over 4 KiB.
        const FileSizeLimit limit(4096);
        // If the limit could not be set, the export would write freely and the row would fail for
        // the wrong reason, so the test stops here; the destructor still restores the old state.
        QVERIFY(limit.isSet());
        exported = runExport(kind, m_owner.get(), zal::testing::womanOf60());
    }

    QVERIFY(!exported);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().text.contains(QDir::toNativeSeparators(path)),
        qPrintable(m_messages.first().text));
    QVERIFY(m_messages.first().text.contains(QStringLiteral("disque plein")));
    // No partial file, no temporary file; a former file untouched.
    if (formerFile) {
        // When a former file existed, it must be the only entry left, with its bytes unchanged:
        // the failed export replaced nothing and left no file beside it.
        QCOMPARE(listing(m_dir->path()), QStringList { QFileInfo(path).fileName() });
        QCOMPARE(contents(path), former);
    } else {
        QVERIFY(listing(m_dir->path()).isEmpty());
    }
#endif
}

void TestExportFile::replacesAFileWhole()
{
    const QString path = m_dir->filePath(QStringLiteral("dossier.json"));
    // The 200,000 bytes are more than the new JSON needs. If the file were written over in place
    // without being truncated, trailing 'x' bytes would remain and the parse below would fail.
    QVERIFY(writeFile(path, QByteArray(200'000, 'x'))); // longer than the new contents
    answer(path);
    QVERIFY(zal::report::exportFhir(m_owner.get(), zal::testing::manOf50()));
    QVERIFY(m_messages.isEmpty());
    QJsonParseError error;
    QJsonDocument::fromJson(contents(path), &error);
    QCOMPARE(error.error, QJsonParseError::NoError); // nothing of the former file left
    QCOMPARE(listing(m_dir->path()), QStringList { QStringLiteral("dossier.json") });
}

#ifdef Q_OS_WIN
void TestExportFile::saveDialogKeepsNoHistory()
{
    // Qt's own save dialog, answered: it would read its folder history from the registry, creating
    // its key, and write the history there as it closes.
    using zal::testing::registrySnapshot;
    const QString qtSettings = QStringLiteral("Software\\QtProject");
    // The check at the end of this test is only run when the QtProject key did not exist before,
    // so deleting that key afterwards removes nothing that was already there.
    const bool hadQtSettings = !registrySnapshot(HKEY_CURRENT_USER, qtSettings).isEmpty();
    const QStringList before = zal::testing::userRegistryTraces();
    const QString target = m_dir->filePath(QStringLiteral("out/rapport.pdf"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
    // Clearing the asker lets the export open Qt's real save dialog, which SaveDialogAnswerer
    // fills in with `target`.
    zal::report::setSaveFileAsker({});

    zal::testing::SaveDialogAnswerer answering([&target] { return target; });
    const bool exported = zal::report::exportCompteRendu(m_owner.get(), zal::testing::womanOf60());
    // The answerer is stopped before the checks, so no later dialog is answered by it.
    answering.stop();

    QCOMPARE(answering.dialogs(), 1);
    QVERIFY(exported);
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(zal::testing::userRegistryTraces(), before);

    // Another file dialog of the process keeps its history as Qt does: only the export's dialog
    // is kept from it. Checked where Qt had no settings yet, and those it writes are removed.
    if (!hadQtSettings) {
        {
            // A plain QFileDialog is created and destroyed in its own scope, so it writes its
            // history as it closes, before the registry is read.
            QFileDialog other;
        }
        const QStringList written = registrySnapshot(HKEY_CURRENT_USER, qtSettings);
        // RegDeleteTreeW removes the key's subkeys and values, and RegDeleteKeyW then removes the
        // now empty key itself.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QtProject");
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QtProject");
        QVERIFY2(written.join(QLatin1Char('\n')).contains(QStringLiteral("FileDialog\\history")),
            qPrintable(written.join(QLatin1Char('\n'))));
        QVERIFY(registrySnapshot(HKEY_CURRENT_USER, qtSettings).isEmpty());
    }
}
#else
void TestExportFile::saveDialogKeepsNoHistory()
{
    // Qt's own save dialog, answered: it would write its folder history into the user's Qt
    // settings as it closes.
    const QString config = m_dir->filePath(QStringLiteral("config"));
    // Qt's user settings are redirected to a "config" folder that does not exist yet; if any
    // setting were written during the export, that folder would appear.
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // The guard restores the variable on every exit, including a failed QVERIFY. A null value
    // means it was unset before, which is different from being set to an empty string.
    const auto restore = qScopeGuard([&previousConfig] {
        if (previousConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previousConfig);
    });
    const QString target = m_dir->filePath(QStringLiteral("out/rapport.pdf"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
    zal::report::setSaveFileAsker({});

    zal::testing::SaveDialogAnswerer answering([&target] { return target; });
    const bool exported = zal::report::exportCompteRendu(m_owner.get(), zal::testing::womanOf60());
    answering.stop();

    QCOMPARE(answering.dialogs(), 1);
    QVERIFY(exported);
    QVERIFY(QFileInfo::exists(target));
    // On failure, the message lists whatever was written under the redirected folder.
    QVERIFY2(!QFileInfo::exists(config), qPrintable(listing(config).join(QLatin1Char(' '))));

    // The program's own settings lead where they led before.
    {
        // The QSettings object is destroyed at the end of the block, which writes it to disk, so
        // the check below shows that settings still go to the redirected folder.
        QSettings settings(QSettings::UserScope, QStringLiteral("zal-test"));
        settings.setValue(QStringLiteral("probe"), 1);
    }
    QVERIFY(QFileInfo::exists(config + QStringLiteral("/zal-test.conf")));
}
#endif

QTEST_MAIN(TestExportFile)
#include "tst_exportfile.moc"
