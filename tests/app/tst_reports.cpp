// SPDX-License-Identifier: GPL-3.0-or-later
// The reports and the information commands, from the main window.
#include "mainwindowfixture.h"

#include "report/infos.h"
#include "report/printreport.h"

#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

using zal::testing::MainWindowFixture;

namespace {

QString crlf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString clipboardAfterCopy(const MainWindowFixture &f)
{
    QGuiApplication::clipboard()->clear();
    f.ui->Pressepapier1->trigger();
    return QGuiApplication::clipboard()->text();
}

int pdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    int count = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1))
        count += pdf.mid(at, 12) != "/Type /Pages";
    return count;
}

} // namespace

class TstReports : public QObject {
    Q_OBJECT

private slots:
    void clipboardForAMan();
    void clipboardForAWoman();
    void printedJobPerSex_data();
    void printedJobPerSex();
    void printDialogCancelledPrintsNothing();
    void helpShowsTheTopic();
    void infosShowsAFreshBoxEachTime();
    void recordDialogsReadAndWriteNothing();
};

void TstReports::clipboardForAMan()
{
    MainWindowFixture f;
    f.setAge(60);
    f.openPage(1);
    f.validate();
    f.openPage(3);
    zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela1")->setChecked(true);
    f.validate();
    const QString expected = crlf({
        QStringLiteral("Cancer de la Prostate"),
        QStringLiteral("Groupe à risque : Groupe à risque moyen"),
        QStringLiteral("Stratégie de dépistage : "),
        QStringLiteral("Toucher Rectal"),
        QStringLiteral("Périodicité : annuel"),
        QStringLiteral("Limite Sup fixée à 70 ans"),
        QStringLiteral("Si TR suspect :"),
        QStringLiteral(" - Dosage PSA"),
        QStringLiteral(" - Echo transrectale"),
        QStringLiteral(" - Avis Uro"),
        QString(),
        QStringLiteral("Epithéliomas"),
        QStringLiteral("Groupe à risque : A déterminer"),
        QStringLiteral("Stratégie de dépistage : "),
        QString(),
        QStringLiteral("Mélanomes"),
        QStringLiteral("Groupe à risque : Groupe à risque moyen"),
        QStringLiteral("Stratégie de dépistage : "),
        QStringLiteral("A partir de 30 ans : examen médical"),
        QStringLiteral("Inspection de la peau, information sur les dangers du soleil"),
        QStringLiteral("Autosurveillance"),
        QStringLiteral("Périodicité : annuelle"),
        QString(),
        QStringLiteral("Cancer de la bouche et Oropharynx"),
        QStringLiteral("Groupe à risque : A déterminer"),
        QStringLiteral("Stratégie de dépistage : "),
        QString(),
        QStringLiteral("Cancer Colo-Rectal"),
        QStringLiteral("Groupe à risque : A déterminer"),
        QStringLiteral("Stratégie de dépistage : "),
        QString(),
    });
    QCOMPARE(clipboardAfterCopy(f), expected);
    QCOMPARE(clipboardAfterCopy(f), expected); // copying twice gives the same text
}

void TstReports::clipboardForAWoman()
{
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(39);
    f.openPage(7);
    f.validate(); // no pregnancy: "majoré", with the empty line and no mammography under 40
    f.openPage(6);
    f.validate(); // no sexual activity
    const QString expected = crlf({
        QStringLiteral("Epithéliomas"), // set at 50, a verdict survives the refresh
        QStringLiteral("Groupe à risque : A déterminer"),
        QStringLiteral("Stratégie de dépistage : "),
        QString(),
        QStringLiteral("Mélanomes"),
        QStringLiteral("Groupe à risque : A déterminer"),
        QStringLiteral("Stratégie de dépistage : "),
        QString(),
        QStringLiteral("Cancer de la bouche et Oropharynx"),
        QStringLiteral("Groupe à risque : Non concerné"),
        QStringLiteral("Stratégie de dépistage : "),
        QString(),
        QStringLiteral("Cancer Colo-Rectal"),
        QStringLiteral("Groupe à risque : A déterminer"),
        QStringLiteral("Stratégie de dépistage : "),
        QString(),
        QStringLiteral("Cancer Col utérin"),
        QStringLiteral("Groupe à risque : Non concerné"),
        QStringLiteral("Stratégie de dépistage : "),
        QStringLiteral("Pas de dépistage proposé"),
        QString(),
        QStringLiteral("Cancer Sein"),
        QStringLiteral("Groupe à risque : Groupe à rique majoré"),
        QStringLiteral("Stratégie de dépistage : "),
        QStringLiteral("Auto-examen"),
        QStringLiteral("Examen médical"),
        QStringLiteral("Périodicité : annuelle"),
        QString(),
        QString(),
    });
    QCOMPARE(clipboardAfterCopy(f), expected);
}

void TstReports::printedJobPerSex_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("sheets");
    QTest::addRow("man") << 0 << 6;
    QTest::addRow("woman") << 1 << 7;
}

// "Imprimer", the dialog answered with a PDF file for printer: one sheet for the synthesis and
// one per site of the patient's sex, whatever page is active, which stays active.
void TstReports::printedJobPerSex()
{
    QFETCH(int, sex);
    QFETCH(int, sheets);
    MainWindowFixture f;
    f.setSex(sex);
    f.openPage(3); // the active tab makes no difference
    const int active = f.ui->PageControl1->currentIndex();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    f.answerPrintDialog = [&](QPrintDialog &dialog) {
        zal::report::setUpPdfPrinter(*dialog.printer(), pdf);
        return int(QDialog::Accepted);
    };
    f.ui->Imprimer1->trigger();
    QCOMPARE(f.printDialogs, QStringList { QStringLiteral("PrintDialog1") });
    QCOMPARE(pdfPageCount(pdf), sheets);
    QCOMPARE(f.ui->PageControl1->currentIndex(), active);
    QVERIFY(f.ui->SpeedButton1->isVisible());
}

void TstReports::printDialogCancelledPrintsNothing()
{
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    f.answerPrintDialog = [&](QPrintDialog &dialog) {
        zal::report::setUpPdfPrinter(*dialog.printer(), pdf);
        return int(QDialog::Rejected);
    };
    f.ui->Imprimer1->trigger();
    QCOMPARE(f.printDialogs, QStringList { QStringLiteral("PrintDialog1") });
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(f.messages.isEmpty());
}

void TstReports::helpShowsTheTopic()
{
    MainWindowFixture f;
    f.ui->Aide1->trigger();
    // Either the help window shows the topic, or the file is missing and one message says so.
    auto *browser = f->findChild<QTextBrowser *>();
    if (QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/zal.hlp"))) {
        QVERIFY(browser);
        QCOMPARE(browser->source().fragment(), QStringLiteral("IDH_110"));
        QVERIFY(f.messages.isEmpty());
    } else {
        QVERIFY(!browser || !browser->isVisible());
        QCOMPARE(f.messages.size(), 1);
    }
}

void TstReports::infosShowsAFreshBoxEachTime()
{
    MainWindowFixture f;
    QList<QDialog *> boxes;
    for (int run = 0; run < 2; ++run) {
        QTimer::singleShot(0, &f.main(), [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Infos"));
            QCOMPARE(zal::report::zal_infos, box);
            boxes.append(box);
            box->close();
        });
        f.ui->Infos1->trigger();
        QVERIFY(!zal::report::zal_infos);
    }
    QCOMPARE(boxes.size(), 2);
    QVERIFY(f->findChildren<zal::report::Tzal_infos *>().isEmpty());
}

void TstReports::recordDialogsReadAndWriteNothing()
{
    MainWindowFixture f;
    QStringList filters;
    QStringList suffixes;
    auto answer = [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        filters.append(dialog->nameFilters().join(QLatin1Char('|')));
        suffixes.append(dialog->defaultSuffix());
        dialog->reject();
    };
    QTimer::singleShot(0, &f.main(), answer);
    f->Charger1Click();
    QTimer::singleShot(0, &f.main(), answer);
    f->Sauver1Click();
    QCOMPARE(
        filters, (QStringList { QStringLiteral("ZAL (*.zal)"), QStringLiteral("ZAL (*.zal)") }));
    QCOMPARE(suffixes, (QStringList { QStringLiteral("zal"), QStringLiteral("zal") }));
}

QTEST_MAIN(TstReports)
#include "tst_reports.moc"
