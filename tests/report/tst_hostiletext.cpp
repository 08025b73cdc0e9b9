// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from outside that look like placeholders or markup ("%1", "<b>", "&amp;") in every field,
// read back from every place they reach: the compte rendu's text, the FHIR bundle, the clipboard's
// text and HTML, the error box as the user sees it, and the names of handed-back files.
#include "exchange/exchange.h"
#include "exchange/fhirwriter.h"
#include "popplerread.h"
#include "recordfixture.h"
#include "report/clipboardreport.h"
#include "report/compterendu.h"
#include "report/handback.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using zal::assessment::PatientRecord;

namespace {

void hostileRows()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("%1") << QStringLiteral("%1");
    QTest::newRow("%2") << QStringLiteral("%2");
    QTest::newRow("%5") << QStringLiteral("%5");
    QTest::newRow("%9") << QStringLiteral("%9");
    QTest::newRow("name with %1 %2") << QStringLiteral("Jean %1 %2");
    QTest::newRow("%1 to %9") << QStringLiteral("%1%2%3%4%5%6%7%8%9");
    QTest::newRow("<b>") << QStringLiteral("<b>gras</b>");
    QTest::newRow("&amp;") << QStringLiteral("A &amp; B");
    QTest::newRow("mixed") << QStringLiteral("<i>%1</i> &lt;%2&gt;");
}

// The record of a woman of 52 whose name and identifier are both `text`.
PatientRecord recordNamed(const QString &text)
{
    PatientRecord record = zal::testing::womanOf60(text);
    record.age = 52;
    record.recordId = text;
    return record;
}

// `text` without its right-to-left letters and bidirectional marks.
QString leftToRightPart(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        if (direction != QChar::DirR && direction != QChar::DirAL
            && c.category() != QChar::Other_Format)
            kept += c;
    }
    return kept;
}

QString pdfText(const QByteArray &pdf)
{
    const std::unique_ptr<Poppler::Document> document = popplerread::load(pdf);
    if (!document)
        return {};
    return popplerread::pageTexts(*document).join(u'\n');
}

// What a screen reader and the eye get of the box's text: Qt renders a rich text box as HTML.
QString shownText(const QMessageBox &box)
{
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return {};
    if (label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
        return label->text();
    QTextDocument rendered;
    rendered.setHtml(label->text());
    return rendered.toPlainText();
}

// The text of the next box shown, read off the live box, which is then closed.
class BoxReader : public QObject {
public:
    QString text;
    void arm()
    {
        QTimer::singleShot(0, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                arm();
                return;
            }
            text = shownText(*box);
            box->accept();
        });
    }
};

} // namespace

class TestHostileText : public QObject {
    Q_OBJECT

private slots:
    void compteRenduShowsTheTextAsGiven_data() { hostileRows(); }
    void compteRenduShowsTheTextAsGiven()
    {
        QFETCH(QString, text);
        const QString read = pdfText(zal::report::compteRenduPdf(recordNamed(text)));
        const QStringList lines = read.split(u'\n');
        QVERIFY2(lines.contains(QStringLiteral("Nom : ") + text), qPrintable(read));
        QVERIFY2(lines.contains(QStringLiteral("Identifiant : ") + text), qPrintable(read));
        QVERIFY2(lines.contains(QStringLiteral("Age : 52 ans")), qPrintable(read));
        QVERIFY2(lines.contains(QStringLiteral("Sexe : Femme")), qPrintable(read));
    }

    // An id is printed as it is written: a right-to-left letter reorders none of its digits.
    void idPrintedInItsLogicalOrder_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("Hebrew letter first") << QStringLiteral("\u05D012 34");
        QTest::newRow("Arabic letters inside") << QStringLiteral("12 \u0627\u0628 34");
        QTest::newRow("Hebrew letters between digits") << QStringLiteral("5 \u05D0\u05D1 6-7");
        QTest::newRow("Latin") << QStringLiteral("D-47 11");
    }
    void idPrintedInItsLogicalOrder()
    {
        QFETCH(QString, id);
        PatientRecord record = zal::testing::womanOf60();
        record.recordId = id;
        const QString read = pdfText(zal::report::compteRenduPdf(record));
        const QStringList lines = read.split(u'\n');
        const auto line = std::find_if(lines.cbegin(), lines.cend(),
            [](const QString &text) { return text.startsWith(QStringLiteral("Identifiant : ")); });
        QVERIFY2(line != lines.cend(), qPrintable(read));
        // The reader marks and turns around right-to-left letters by its own rules: the rest of
        // the id, its digits, blanks and Latin letters, must come in the order typed.
        QCOMPARE(leftToRightPart(line->mid(14)), leftToRightPart(id));
    }

    void fhirBundleHoldsTheTextAsGiven_data() { hostileRows(); }
    void fhirBundleHoldsTheTextAsGiven()
    {
        QFETCH(QString, text);
        const QJsonObject bundle
            = QJsonDocument::fromJson(zal::exchange::fhirJson(recordNamed(text))).object();
        QJsonObject patient;
        for (const QJsonValue &entry : bundle.value(QStringLiteral("entry")).toArray()) {
            const QJsonObject resource = entry[QStringLiteral("resource")].toObject();
            if (resource.value(QStringLiteral("resourceType")) == QStringLiteral("Patient"))
                patient = resource;
        }
        QCOMPARE(patient[QStringLiteral("name")][0][QStringLiteral("text")].toString(), text);
        QCOMPARE(
            patient[QStringLiteral("identifier")][0][QStringLiteral("value")].toString(), text);
    }

    void clipboardHoldsTheTextAsGiven_data() { hostileRows(); }
    void clipboardHoldsTheTextAsGiven()
    {
        QFETCH(QString, text);
        const QList<zal::report::ReportBlock> blocks { { text, text + QStringLiteral(" verdict"),
            { text, QString(), QStringLiteral("- ") + text } } };
        QVERIFY(zal::report::putReportOnClipboard(blocks));
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const QString expected = text + QStringLiteral("\r\nGroupe à risque : ") + text
            + QStringLiteral(" verdict\r\nStratégie de dépistage : \r\n") + text
            + QStringLiteral("\r\n\r\n- ") + text + QStringLiteral("\r\n\r\n");
        QCOMPARE(data->text(), expected);
        QTextDocument html;
        html.setHtml(data->html());
        const QStringList lines = html.toPlainText().split(u'\n');
        QCOMPARE(lines.value(0), text);
        QCOMPARE(lines.value(1),
            QStringLiteral("Groupe à risque : ") + text + QStringLiteral(" verdict"));
        QVERIFY2(lines.contains(text), qPrintable(lines.join(u'|')));
        QVERIFY2(lines.contains(QStringLiteral("- ") + text), qPrintable(lines.join(u'|')));
    }

    // A folder named with the text, which does not exist: the box names it as it is.
    void errorBoxShowsTheTextAsGiven_data() { hostileRows(); }
    void errorBoxShowsTheTextAsGiven()
    {
        QFETCH(QString, text);
        QTemporaryDir root;
        const QString folder = QDir(root.path()).filePath(text);
        BoxReader reader;
        reader.arm();
        QVERIFY(!zal::report::handBackOrSay(folder, QStringLiteral("x"),
            { { QStringLiteral("pdf"), "%PDF" }, { QStringLiteral("json"), "{}" } }));
        const QString expected = QStringLiteral("Rien n'a été enregistré dans le dossier « ")
            + QDir::toNativeSeparators(QDir(folder).absolutePath())
            + QStringLiteral(" » : il n'existe pas.");
        QCOMPARE(reader.text, expected);
    }

    // Named twice from the same text: the second pair is numbered, the name kept as it is.
    void handedBackNamesKeepTheText_data() { hostileRows(); }
    void handedBackNamesKeepTheText()
    {
        QFETCH(QString, text);
        QTemporaryDir folder;
        const QString stem = zal::exchange::safeFileStem(text, QDate(2026, 12, 13));
        QVERIFY(!stem.contains(u'<') && !stem.contains(u'>'));
        const std::vector<zal::report::HandBackFile> files { { QStringLiteral("pdf"), "%PDF" },
            { QStringLiteral("json"), "{}" } };
        const auto first = zal::report::handBack(folder.path(), stem, files);
        const auto second = zal::report::handBack(folder.path(), stem, files);
        QVERIFY2(first.ok() && second.ok(), qPrintable(first.failure + second.failure));
        QCOMPARE(QFileInfo(first.paths.value(0)).fileName(), stem + QStringLiteral(".pdf"));
        QCOMPARE(QFileInfo(second.paths.value(1)).fileName(), stem + QStringLiteral(" (2).json"));
    }
};

QTEST_MAIN(TestHostileText)
#include "tst_hostiletext.moc"
