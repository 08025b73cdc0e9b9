// SPDX-License-Identifier: GPL-3.0-or-later
// The exports from the real window: the PDF compte rendu and the FHIR bundle of what the window
// shows, read back with Poppler, PDFBox Preflight and HL7's schema; the rich clipboard.
#include "fhirchecks.h"
#include "fhirschema.h"
#include "mainwindowfixture.h"
#include "popplerread.h"
#include "preflight.h"
#include "questionnaire/quizdialog.h"
#include "report/clipboardreport.h"
#include "report/exportfile.h"

#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

using zal::questionnaire::QuizDialog;
using zal::testing::MainWindowFixture;
using namespace Qt::StringLiterals;

namespace {

// The patient's record after a Wizard run in which every dialog is validated as it opens, with
// "Kératose solaire" ticked in the first.
void runWizard(MainWindowFixture &f)
{
    f->runWizard([](QuizDialog &dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (auto *keratosis = dialog.findChild<QAbstractButton *>(u"pcb1"_s))
                keratosis->setChecked(true);
            dialog.BitBtn1->click();
        });
    });
}

// Every shown site's title, risk group, strategy lines and decision note, in tab order.
QStringList expectedLines(const MainWindowFixture &f)
{
    QStringList lines;
    for (const zal::pages::Site *site : f->patientSites()) {
        const zal::pages::SitePage *page = f->sitePage(site->id);
        lines << page->title() << u"Groupe à risque : "_s + page->verdict();
        for (const QString &line : page->adviceMemo()->lines()) {
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        lines << page->decisionNote();
    }
    return lines;
}

// The lines in `text` in the order given, each after the one before.
QString missingInOrder(const QString &text, const QStringList &lines)
{
    qsizetype from = 0;
    for (const QString &line : lines) {
        const qsizetype at = text.indexOf(line, from);
        if (at < 0)
            return line;
        from = at + line.size();
    }
    return QString();
}

QStringList verdictsOf(const MainWindowFixture &f)
{
    QStringList verdicts;
    for (const zal::pages::Site &site : zal::pages::sites())
        verdicts << f->sitePage(site.id)->verdict() + u'|' + f->sitePage(site.id)->decisionNote();
    return verdicts;
}

} // namespace

class TstExports : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_folder.isValid()); }
    void cleanup() { zal::report::setSaveFileAsker({}); }
    void menuEntries();
    void compteRenduAndBundleOfThePatient_data();
    void compteRenduAndBundleOfThePatient();
    void clipboardOffersTheSameReportAsHtml();

private:
    QTemporaryDir m_folder;
};

void TstExports::menuEntries()
{
    MainWindowFixture f;
    auto *options = f->findChild<QMenu *>(u"Options1"_s);
    QVERIFY(options);
    QStringList texts;
    for (const QAction *action : options->actions())
        texts << action->text();
    const qsizetype print = texts.indexOf(u"&Imprimer"_s);
    QVERIFY(print >= 0);
    QCOMPARE(texts.mid(print, 3),
        (QStringList { u"&Imprimer"_s, u"Compte rendu P&DF…"_s, u"Export &FHIR…"_s }));
}

void TstExports::compteRenduAndBundleOfThePatient_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("sites");
    QTest::addRow("woman of 60 after the Wizard") << 1 << 60 << 6;
    QTest::addRow("man of 50 after the Wizard") << 0 << 50 << 5;
}

void TstExports::compteRenduAndBundleOfThePatient()
{
    QFETCH(int, sex);
    QFETCH(int, age);
    QFETCH(int, sites);
    MainWindowFixture f;
    f.setSex(sex);
    f.setAge(age);
    f.ui->p_name->setText(u"Dupont <Jeanne> & fils"_s);
    runWizard(f);
    QCOMPARE(f->patientSites().size(), sites);
    const QStringList before = verdictsOf(f);

    const QString tag = sex ? u"woman"_s : u"man"_s;
    const QString pdfPath = m_folder.filePath(tag + u".pdf"_s);
    const QString jsonPath = m_folder.filePath(tag + u".json"_s);
    QString answer;
    zal::report::setSaveFileAsker(
        [&answer](QWidget *, const QString &, const QString &, const QString &) { return answer; });
    answer = pdfPath;
    f->findChild<QAction *>(u"CompteRendu1"_s)->trigger();
    answer = jsonPath;
    f->findChild<QAction *>(u"ExportFhir1"_s)->trigger();
    QCOMPARE(f.errorCount(), 0);
    QCOMPARE(verdictsOf(f), before); // nothing is evaluated or changed

    // The compte rendu: every shown site, in tab order, as the window shows it; valid PDF/A-1b.
    QFile pdfFile(pdfPath);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    const auto document = popplerread::load(pdfFile.readAll());
    QVERIFY(document);
    const QString text = popplerread::pageTexts(*document).join(u'\n');
    const QString missing = missingInOrder(text, expectedLines(f));
    QVERIFY2(missing.isEmpty(), qPrintable(u"not in the compte rendu, in order: "_s + missing));
    QString problem;
    const auto verdicts = preflight::validate({ pdfPath }, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(verdicts.value(pdfPath).valid, qPrintable(verdicts.value(pdfPath).errors.join(u'\n')));

    // The bundle: schema-valid, sound, a risk assessment per evaluated site, every answer.
    const auto schema = fhirschema::validate({ jsonPath }, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(schema.value(jsonPath).isEmpty(), qPrintable(schema.value(jsonPath)));
    QFile jsonFile(jsonPath);
    QVERIFY(jsonFile.open(QIODevice::ReadOnly));
    const QJsonObject bundle = QJsonDocument::fromJson(jsonFile.readAll()).object();
    QVERIFY2(fhirchecks::bundleProblems(bundle).isEmpty(),
        qPrintable(fhirchecks::bundleProblems(bundle).join(u'\n')));
    int assessments = 0;
    const QByteArray json = QJsonDocument(bundle).toJson();
    for (const QJsonValue &entry : bundle.value(u"entry"_s).toArray()) {
        if (entry[u"resource"_s][u"resourceType"_s] == u"RiskAssessment"_s
            && entry[u"resource"_s][u"status"_s] == u"final"_s)
            ++assessments;
    }
    int evaluated = 0;
    for (const zal::pages::Site *site : f->patientSites()) {
        evaluated += f->sitePage(site->id)->isEvaluated();
        for (const QAbstractButton *box :
            f->sitePage(site->id)->findChildren<zal::toolkit::TCheckBox *>()) {
            if (!box->isHidden())
                QVERIFY2(json.contains("\"" + box->objectName().toUtf8() + "\""),
                    qPrintable(box->objectName()));
        }
    }
    QCOMPARE(assessments, evaluated);
    QVERIFY(evaluated >= sites - 1); // the Wizard asks a man of 50 no mouth question

    // Opened again, the bundle decides every site the way it was decided: the questionnaire's
    // sites as the questionnaire does (the age itself named), and no group differs.
    const auto patientVerdicts = [](const MainWindowFixture &window) {
        QStringList verdicts;
        for (const zal::pages::Site *site : window->patientSites()) {
            const zal::pages::SitePage *page = window->sitePage(site->id);
            verdicts << page->verdict() + u'|' + page->decisionNote();
        }
        return verdicts;
    };
    const QStringList shown = patientVerdicts(f);
    MainWindowFixture reopened;
    QVERIFY(reopened->openBundle(jsonPath));
    QCOMPARE(reopened.messages.size(), 0);
    QCOMPARE(patientVerdicts(reopened), shown);
}

void TstExports::clipboardOffersTheSameReportAsHtml()
{
    MainWindowFixture f;
    f.setSex(1);
    f.openPage(2);
    f.validate();
    f.ui->Pressepapier1->trigger();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasHtml());
    QList<zal::report::ReportBlock> blocks;
    for (const zal::pages::Site *site : f->patientSites()) {
        const zal::pages::SitePage *page = f->sitePage(site->id);
        blocks.append({ page->title(), page->verdict(), page->adviceMemo()->lines() });
    }
    QCOMPARE(data->text(), zal::report::clipboardReport(blocks)); // today's bytes
    QVERIFY(data->html().contains(u"Epithéliomas"_s));
}

QTEST_MAIN(TstExports)
#include "tst_exports.moc"
