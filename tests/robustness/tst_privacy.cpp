// SPDX-License-Identifier: GPL-3.0-or-later
// What a full session leaves on disk. The session runs as a child process of this test, from its
// start to its exit, with HOME and the XDG folders pointing into an empty temporary folder and the
// current folder another empty one; afterwards nothing may be found in either but the files the
// session was asked to write.
//
// The same executable runs the session when started with --session <pdf file>: the patient
// header, "Valider" on every page (a man's prostate, then a woman's six sites), a Wizard run,
// the clipboard report, the print dialog opened and cancelled, and the report printed to the PDF.
// Started with --export-session <pdf file> <json file>, it runs the two exports through the save
// dialog, answered with those names, and puts the rich report on the clipboard.
//
// On Windows the program's traces would go to the registry rather than below HOME: there the keys
// it could write (Qt's settings, its own, the history of Windows' file dialogs) must read the same
// before and after the session.
#include "app/mainwindowfixture.h"
#include "app/startup.h"
#include "report/clipboardreport.h"
#include "report/exportfile.h"
#include "report/printreport.h"
#include "report/savedialoganswerer.h"

#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_WIN
#include "registrysnapshot.h"
#endif

using zal::testing::MainWindowFixture;

namespace {

const QLatin1String kSessionOption("--session");
const QLatin1String kExportSessionOption("--export-session");

// Every file and folder below `root`, relative to it, hidden ones included.
QStringList everythingBelow(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(root).relativeFilePath(it.next()));
    found.sort();
    return found;
}

// The session the child runs; returns the number of checks that failed (0 = all went as
// expected), each told on stderr.
int runSession(const QString &pdf)
{
    int failures = 0;
    const auto expect = [&failures](bool condition, const char *what) {
        if (!condition) {
            ++failures;
            std::fprintf(stderr, "session: %s\n", what);
        }
    };

    MainWindowFixture f;
    const auto click = [](QAbstractButton *button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    };
    const auto openPage = [&](int page) {
        f.ui->PageControl1->setCurrentIndex(0);
        click(f.ui->siteButtons[size_t(page - 1)]);
    };

    // The patient header.
    f.ui->DateTimePicker1->setDate(QDate(2024, 3, 14));
    f.ui->p_name->setFocus();
    QTest::keyClicks(f.ui->p_name, QStringLiteral("Dupont Jeanne"));
    f.ui->p_age->setFocus();
    QTest::keyClick(f.ui->p_age, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.ui->p_age, QStringLiteral("62"));
    QTest::mouseClick(f.ui->p_name, Qt::LeftButton);
    expect(f.ui->sbar->panelText(1) == QStringLiteral("Age : 62 ans"), "the age was not taken");

    // "Valider" on every page: the prostate as a man, the other sites as a woman.
    openPage(1);
    zal::testing::checkBoxNamed(f.ui->ZAL1, "pros_a3")->setChecked(true);
    click(f.ui->SpeedButton1);
    f.ui->PageControl1->setCurrentIndex(0);
    click(f.ui->sexe->item(1));
    for (int page = 2; page <= 7; ++page) {
        openPage(page);
        if (page == 4) {
            click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(1));
            click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "orl_q2")->item(0));
        }
        expect(f.ui->SpeedButton1->isVisible(), "\"Valider\" is not shown on a site page");
        click(f.ui->SpeedButton1);
        expect(f.mirror(page) == f.verdict(page), "a mirror does not follow its verdict");
    }

    // A Wizard run, every dialog answered with "Valider".
    f.ui->PageControl1->setCurrentIndex(0);
    int dialogs = 0;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, &f.main(), [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++dialogs;
        if (auto *valider = dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")))
            click(valider);
        else
            dialog->done(QDialog::Accepted);
    });
    answer.start();
    click(f.ui->BitBtn1);
    answer.stop();
    expect(dialogs == 5, "a woman of 62 did not see the five questionnaires");

    // The clipboard report, then "Imprimer" to a PDF: Qt's own dialog is shown as the user
    // would see it (the platform's own cannot be driven), its printer set to the file.
    f.ui->Pressepapier1->trigger();
    expect(QGuiApplication::clipboard()->text().contains(QStringLiteral("Sein")),
        "the clipboard report is missing");
    f.answerPrintDialog = [&](QPrintDialog &dialog) {
        if (!dialog.findChildren<QWidget *>().isEmpty()) {
            dialog.show();
            QCoreApplication::processEvents();
            dialog.hide();
        }
        zal::report::setUpPdfPrinter(*dialog.printer(), pdf);
        return int(QDialog::Accepted);
    };
    f.ui->Imprimer1->trigger();
    expect(f.printDialogs == QStringList { QStringLiteral("PrintDialog1") },
        "\"Imprimer\" showed no print dialog");
    expect(QFileInfo(pdf).size() > 0, "the printout wrote nothing");
    expect(f.messages.isEmpty(), "the session raised a message box");
    f.ui->Quitter1->trigger();
    return failures;
}

// The two exports of a woman's record, each through Qt's own save dialog answered with a file
// of the current folder; then the rich clipboard report. Returns the number of checks that
// failed, each told on stderr.
int runExportSession(const QString &pdf, const QString &json)
{
    int failures = 0;
    const auto expect = [&failures](bool condition, const char *what) {
        if (!condition) {
            ++failures;
            std::fprintf(stderr, "export session: %s\n", what);
        }
    };
    int messages = 0;
    zal::toolkit::setMessageInterceptor([&messages](const zal::toolkit::MessageRecord &record) {
        ++messages;
        std::fprintf(stderr, "export session: message box: %s\n", qPrintable(record.text));
    });

    QString answer;
    zal::testing::SaveDialogAnswerer answering(
        [&answer] { return QDir::current().absoluteFilePath(answer); });

    // A woman of 60 on the real window, her skin carcinoma evaluated, exported from the menu.
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(60);
    f.openPage(2);
    f.validate();
    answer = pdf;
    f->findChild<QAction *>(QStringLiteral("CompteRendu1"))->trigger();
    answer = json;
    f->findChild<QAction *>(QStringLiteral("ExportFhir1"))->trigger();
    answering.stop();
    expect(answering.dialogs() == 2, "the save dialog was not shown once per export");
    expect(QFileInfo::exists(QDir::current().absoluteFilePath(pdf)),
        "the compte rendu was not written");
    expect(QFileInfo::exists(QDir::current().absoluteFilePath(json)),
        "the FHIR bundle was not written");

    f.ui->Pressepapier1->trigger();
    expect(QGuiApplication::clipboard()->mimeData()->hasHtml(), "the rich report is missing");
    messages += int(f.messages.size());
    expect(messages == 0, "the session raised a message box");
    return failures;
}

// The environment of a child session: HOME and the XDG folders in `home`. The XDG folders do not
// exist yet: whatever creates one shows in a listing of `home`.
QProcessEnvironment privateEnvironment(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Runs this executable as a child session with `arguments`, in the folder `current` with its HOME
// in `home`, and checks that it ends well; on Windows, also that it left the user's registry as it
// found it. The caller stops when a check failed here (QTest::currentTestFailed()).
void runChildSession(
    const QTemporaryDir &home, const QTemporaryDir &current, const QStringList &arguments)
{
#ifdef Q_OS_WIN
    const QStringList registryBefore = zal::testing::userRegistryTraces();
#endif
    QProcess session;
    session.setProcessEnvironment(privateEnvironment(home));
    session.setWorkingDirectory(current.path());
    session.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    session.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY2(session.waitForFinished(120'000), "the session did not end");
    QCOMPARE(session.exitStatus(), QProcess::NormalExit);
    QCOMPARE(session.exitCode(), 0);
#ifdef Q_OS_WIN
    QCOMPARE(zal::testing::userRegistryTraces(), registryBefore);
#endif
}

} // namespace

class TstPrivacy : public QObject {
    Q_OBJECT

private slots:
    void sessionWritesOnlyThePrintout();
    void exportsWriteOnlyTheirFiles();
};

void TstPrivacy::sessionWritesOnlyThePrintout()
{
    QTemporaryDir home;
    QTemporaryDir current;
    QVERIFY(home.isValid() && current.isValid());
    QVERIFY(everythingBelow(home.path()).isEmpty());

    const QString pdfName = QStringLiteral("rapport.pdf");
    runChildSession(home, current, { kSessionOption, pdfName });
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(everythingBelow(home.path()), QStringList());
    QCOMPARE(everythingBelow(current.path()), QStringList { pdfName });
    QFile pdf(current.filePath(pdfName));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
}

void TstPrivacy::exportsWriteOnlyTheirFiles()
{
    QTemporaryDir home;
    QTemporaryDir current;
    QVERIFY(home.isValid() && current.isValid());

    const QString pdfName = QStringLiteral("compte-rendu.pdf");
    const QString jsonName = QStringLiteral("dossier.json");
    runChildSession(home, current, { kExportSessionOption, pdfName, jsonName });
    if (QTest::currentTestFailed())
        return;

    // Not even the save dialog's history of folders.
    QCOMPARE(everythingBelow(home.path()), QStringList());
    QCOMPARE(everythingBelow(current.path()), (QStringList { pdfName, jsonName }));
    QFile pdf(current.filePath(pdfName));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QFile json(current.filePath(jsonName));
    QVERIFY(json.open(QIODevice::ReadOnly));
    QVERIFY(json.readAll().contains("\"resourceType\": \"Bundle\""));
}

int main(int argc, char *argv[])
{
    const bool exportSession = argc == 4 && QLatin1String(argv[1]) == kExportSessionOption;
    const bool session = argc == 3 && QLatin1String(argv[1]) == kSessionOption;
    if (exportSession || session) {
        zal::app::preventSessionBusAutolaunch(); // as the program starts
        QApplication application(argc, argv);
        const QString pdf = QString::fromLocal8Bit(argv[2]);
        const int failures = exportSession ? runExportSession(pdf, QString::fromLocal8Bit(argv[3]))
                                           : runSession(pdf);
        return failures == 0 ? 0 : 1;
    }
    QApplication application(argc, argv);
    TstPrivacy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_privacy.moc"
