// SPDX-License-Identifier: GPL-3.0-or-later
// The reports and the information commands, from the main window.
#include "expectedtexts.h"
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
using namespace zal::testing::expected;
using namespace Qt::StringLiterals;

namespace {

// A site as the plain-text report lists it: title, risk group, strategy, then an empty line.
QStringList siteLines(const QString &title, const QString &group, const QStringList &advice = {})
{
    // Each site gives its title, the risk group line, the strategy header, its advice lines, then
    // one empty line; siteLines("Epithéliomas", "A déterminer") is those four lines with no advice
    // between.
    return QStringList { title, u"Groupe à risque : "_s + group, u"Stratégie de dépistage : "_s }
    + advice + QStringList { QString() };
}

QString clipboardAfterCopy(const MainWindowFixture &f)
{
    // Clearing first means a copy that puts no text on the clipboard reads back as empty, not as
    // the text of an earlier copy.
    QGuiApplication::clipboard()->clear();
    f.ui->Pressepapier1->trigger();
    return QGuiApplication::clipboard()->text();
}

// Counts the page objects in the PDF bytes; gives -1 when the file cannot be opened, as when no
// job was written.
int pdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    int count = 0;
    // Searching again from at + 1 counts each occurrence once; "/Type /Page" also starts "/Type
    // /Pages", the page tree node, so the next line checks 12 bytes to leave that one out.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1))
        count += pdf.mid(at, 12) != "/Type /Pages";
    return count;
}

} // namespace

// Each test builds its own main window fixture, so no state carries from one slot to the next.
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
    // Five sites in this order, all for a man; only the prostate and melanoma sites, the ones
    // validated above, carry advice.
    const QString expected
        = crlf(siteLines(u"Cancer de la Prostate"_s, u"Groupe à risque moyen"_s, kProsAverageAdvice)
            + siteLines(u"Epithéliomas"_s, u"A déterminer"_s)
            + siteLines(u"Mélanomes"_s, u"Groupe à risque moyen"_s, kMelaAverageAdvice)
            + siteLines(u"Cancer de la bouche et Oropharynx"_s, u"A déterminer"_s)
            + siteLines(u"Cancer Colo-Rectal"_s, u"A déterminer"_s));
    QCOMPARE(clipboardAfterCopy(f), expected);
    // A second copy gives the same text, so copying does not add to earlier output.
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
    // Epithéliomas: set at 50, a verdict survives the refresh.
    const QString expected = crlf(siteLines(u"Epithéliomas"_s, u"A déterminer"_s)
        + siteLines(u"Mélanomes"_s, u"A déterminer"_s)
        + siteLines(u"Cancer de la bouche et Oropharynx"_s, u"Non concerné"_s)
        + siteLines(u"Cancer Colo-Rectal"_s, u"A déterminer"_s)
        + siteLines(u"Cancer Col utérin"_s, u"Non concerné"_s, kNoScreeningAdvice)
        + siteLines(u"Cancer Sein"_s, u"Groupe à rique majoré"_s, kSeinIncreasedAdvice));
    QCOMPARE(clipboardAfterCopy(f), expected);
}

void TstReports::printedJobPerSex_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("sheets");
    // One sheet for the synthesis plus one per site: a man has 5 sites (6 sheets), a woman 6 (7
    // sheets), the same site counts the clipboard tests list.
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
    // The fixture calls this instead of showing the dialog: the printer is pointed at a PDF file
    // and the dialog is accepted, so the printed job lands in a file whose pages can be counted.
    f.answerPrintDialog = [&](QPrintDialog &dialog) {
        zal::report::setUpPdfPrinter(*dialog.printer(), pdf);
        return int(QDialog::Accepted);
    };
    f.ui->Imprimer1->trigger();
    // Exactly one print dialog, however many sheets follow.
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
    // Same PDF output, but the dialog is refused: no file may appear and no message box may be
    // shown.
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
    // The branch follows whether the help file sits beside the executable.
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
        // Queued before the trigger so it runs once the box is up and modal; closing it lets the
        // trigger return.
        QTimer::singleShot(0, &f.main(), [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Infos"));
            // While shown, the global zal_infos points at this very box; after the trigger it is
            // null again.
            QCOMPARE(zal::report::zal_infos, box);
            boxes.append(box);
            box->close();
        });
        f.ui->Infos1->trigger();
        QVERIFY(!zal::report::zal_infos);
    }
    QCOMPARE(boxes.size(), 2);
    // No about box is left behind as a child of the window after either run.
    QVERIFY(f->findChildren<zal::report::Tzal_infos *>().isEmpty());
}

void TstReports::recordDialogsReadAndWriteNothing()
{
    MainWindowFixture f;
    QStringList filters;
    QStringList suffixes;
    // Each dialog's filters are joined with '|' into one entry, so a dialog with several filters
    // would not compare equal; rejecting it reads and writes nothing.
    auto answer = [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        filters.append(dialog->nameFilters().join(QLatin1Char('|')));
        suffixes.append(dialog->defaultSuffix());
        dialog->reject();
    };
    // Armed again before each click, since each handler opens its own modal file dialog.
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
