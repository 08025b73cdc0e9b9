// SPDX-License-Identifier: GPL-3.0-or-later
// The compte rendu read back as a reader and an archive would: its text with Poppler, its PDF/A-1b
// conformance with PDFBox Preflight.
#include "popplerread.h"
#include "preflight.h"
#include "recordfixture.h"
#include "report/compterendu.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <memory>

using zal::assessment::PatientRecord;
using zal::assessment::SiteRecord;

namespace {

// A4 portrait in points.
constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;

// The whole text of the document with its line breaks and blanks collapsed into single blanks:
// a line that the layout wrapped reads as one.
QString flowingText(const QStringList &pages)
{
    return pages.join(QLatin1Char(' ')).simplified();
}

// The first of `expected` that is not found in `text` after the one before it; empty when all are
// there in that order.
QString firstMissingInOrder(const QString &text, const QStringList &expected)
{
    qsizetype from = 0;
    for (const QString &piece : expected) {
        const qsizetype at = text.indexOf(piece.simplified(), from);
        if (at < 0)
            return piece;
        from = at + piece.simplified().size();
    }
    return {};
}

// A page's text below the band at its top that names the patient (which ends with the date); the
// whole text when the page has no such band.
QString belowRunningHeader(const QString &page, const PatientRecord &record)
{
    const QString end = QStringLiteral("Date : ") + record.date.toString(u"dd/MM/yyyy");
    const QString flowing = page.simplified();
    if (!flowing.startsWith(QStringLiteral("Nom : ")) || !flowing.contains(end))
        return flowing;
    return flowing.mid(flowing.indexOf(end) + end.size());
}

QStringList bodiesOf(const QStringList &pages, const PatientRecord &record)
{
    QStringList bodies;
    for (const QString &page : pages)
        bodies << belowRunningHeader(page, record);
    return bodies;
}

// Names in the scripts a practice's patients write them in, and the fontconfig pattern (a language
// or characters) that must find a font for each (the Debian package that brings it, installed by
// scripts/install-deps.sh).
struct ScriptName {
    const char *label;
    QString name;
    const char *fontLanguage;
    const char *package;
};
QList<ScriptName> scriptNames()
{
    return {
        { "Latin", QStringLiteral("Anne Lefèvre"), ":lang=fr", "fonts-liberation2" },
        { "Chinese", QStringLiteral("张伟 王芳"), ":lang=zh-cn", "fonts-wqy-zenhei" },
        { "Korean", QStringLiteral("김민준 이서연"), ":lang=ko", "fonts-wqy-zenhei" },
        { "Arabic", QStringLiteral("محمد علي"), ":lang=ar", "fonts-dejavu-core" },
        { "Hebrew", QStringLiteral("דוד לוי"), ":lang=he", "fonts-liberation2" },
        { "emoji", QStringLiteral("Anne 😀 👨👩👧"), ":charset=1f600 1f468", "fonts-symbola" },
        { "mathematical letters", QStringLiteral("𝐀𝐧𝐧𝐞 Lefèvre"), ":charset=1d400",
            "fonts-symbola" },
    };
}

// Whether fontconfig has a font for `pattern`.
bool hasFontFor(const QString &pattern)
{
    QProcess list;
    list.start(QStringLiteral("fc-list"), { pattern });
    return list.waitForFinished(30000) && !list.readAllStandardOutput().trimmed().isEmpty();
}

// What the document must say, in reading order.
QStringList expectedTexts(const PatientRecord &record)
{
    QStringList texts { QStringLiteral("Dépistage des cancers : compte rendu"),
        QStringLiteral("Date : ") + record.date.toString(u"dd/MM/yyyy"),
        QStringLiteral("Nom : ") + record.name,
        QStringLiteral("Sexe : ")
            + (record.woman ? QStringLiteral("Femme") : QStringLiteral("Homme")),
        QStringLiteral("Age : %1 ans").arg(record.age) };
    for (const SiteRecord &site : record.sites) {
        texts << site.title << QStringLiteral("Groupe à risque : ") + site.verdict;
        if (std::any_of(site.strategy.cbegin(), site.strategy.cend(),
                [](const QString &line) { return !line.trimmed().isEmpty(); }))
            texts << QStringLiteral("Stratégie de dépistage :");
        for (const QString &line : site.strategy) {
            if (!line.trimmed().isEmpty())
                texts << line;
        }
        texts << site.decisionNote;
    }
    return texts;
}

// A record whose compte rendu takes several pages: the seven sites three times over.
PatientRecord longRecord()
{
    PatientRecord record = zal::testing::allSevenSites();
    const QList<SiteRecord> once = record.sites;
    for (int copy = 2; copy <= 3; ++copy) {
        for (SiteRecord site : once) {
            site.title += QStringLiteral(" (%1)").arg(copy);
            record.sites.append(site);
        }
    }
    return record;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A PDF/A-1b document that breaks the standard: a page drawn with an opacity below 1.
QByteArray translucentDocument()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setTitle(QStringLiteral("Transparent"));
    writer.setCreator(QStringLiteral("Zal " ZAL_PROJECT_VERSION));
    QPainter painter(&writer);
    painter.setOpacity(0.5);
    painter.setFont(QFont(QStringLiteral("Arial"), 12));
    painter.drawText(QPointF(500, 1000), QStringLiteral("Dépistage des cancers"));
    painter.fillRect(QRectF(500, 1500, 2000, 800), Qt::red);
    painter.end();
    return pdf;
}

} // namespace

class TestCompteRendu : public QObject {
    Q_OBJECT
private slots:
    void documentHoldsTheRecord_data();
    void documentHoldsTheRecord();
    void everyPageHasItsFooter();
    void everyPageNamesThePatient_data();
    void everyPageNamesThePatient();
    void namesInEveryScriptPrintedWholeOrSaid_data();
    void namesInEveryScriptPrintedWholeOrSaid();
    void characterNoFontDrawsIsNamed();
    void anyNameGivesAReadableDocument_data();
    void anyNameGivesAReadableDocument();
    void htmlEscapesEveryText();
    void preflightAcceptsEveryDocumentAndRejectsTransparency();
};

void TestCompteRendu::documentHoldsTheRecord_data()
{
    QTest::addColumn<PatientRecord>("record");
    QTest::addColumn<QStringList>("absentTitles");
    QTest::addRow("woman of 60: her six sites")
        << zal::testing::womanOf60() << QStringList { QStringLiteral("Cancer de la Prostate") };
    QTest::addRow("man of 50: his five sites, the mouth not evaluated")
        << zal::testing::manOf50()
        << QStringList { QStringLiteral("Cancer Col utérin"), QStringLiteral("Cancer Sein") };
}

void TestCompteRendu::documentHoldsTheRecord()
{
    QFETCH(PatientRecord, record);
    QFETCH(QStringList, absentTitles);

    const std::unique_ptr<Poppler::Document> document
        = popplerread::load(zal::report::compteRenduPdf(record));
    QVERIFY(document);
    QCOMPARE(document->info(QStringLiteral("Title")),
        QStringLiteral("Dépistage des cancers : compte rendu"));
    QCOMPARE(document->info(QStringLiteral("Creator")), QStringLiteral("Zal " ZAL_PROJECT_VERSION));
    QVERIFY(document->numPages() >= 1);
    for (int i = 0; i < document->numPages(); ++i) {
        const QSizeF size = document->page(i)->pageSizeF();
        QVERIFY2(qAbs(size.width() - kA4Width) < 1 && qAbs(size.height() - kA4Height) < 1,
            qPrintable(QStringLiteral("page %1: %2 x %3 pt")
                           .arg(i + 1)
                           .arg(size.width())
                           .arg(size.height())));
    }
    // Real text in embedded fonts: the paper reads the same on any machine.
    const QList<Poppler::FontInfo> fonts = document->fonts();
    QVERIFY(!fonts.isEmpty());
    for (const Poppler::FontInfo &font : fonts)
        QVERIFY2(font.isEmbedded(), qPrintable(font.name()));

    const QString text = flowingText(bodiesOf(popplerread::pageTexts(*document), record));
    const QString missing = firstMissingInOrder(text, expectedTexts(record));
    QVERIFY2(missing.isEmpty(),
        qPrintable(QStringLiteral("missing or out of order: «%1» in\n%2").arg(missing, text)));
    QVERIFY(text.contains(QStringLiteral("Pas encore évalué")) == !record.woman);
    // No heading stands empty: a site without strategy lines (left unevaluated) has none.
    const auto withStrategy = std::count_if(record.sites.cbegin(), record.sites.cend(),
        [](const SiteRecord &site) { return !site.strategy.join(QString()).trimmed().isEmpty(); });
    QCOMPARE(text.count(QStringLiteral("Stratégie de dépistage :")), withStrategy);
    for (const QString &title : absentTitles)
        QVERIFY2(!text.contains(title), qPrintable(title));
}

void TestCompteRendu::everyPageHasItsFooter()
{
    const PatientRecord record = longRecord();
    const std::unique_ptr<Poppler::Document> document
        = popplerread::load(zal::report::compteRenduPdf(record));
    QVERIFY(document);
    const QStringList pages = popplerread::pageTexts(*document);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString page = pages.at(i).simplified();
        const QString footer = QStringLiteral("page %1 / %2").arg(i + 1).arg(pages.size());
        QVERIFY2(page.contains(QStringLiteral("Zal " ZAL_PROJECT_VERSION))
                && page.contains(QStringLiteral("13/12/2026")) && page.contains(footer),
            qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(page.right(200))));
        // The footer is drawn once per page, below the text.
        QCOMPARE(page.count(QStringLiteral("Zal " ZAL_PROJECT_VERSION)), 1);
        // Each site fits on a page, so none runs over a page end: every heading on this page has
        // its decision note on it too.
        QCOMPARE(page.count(QStringLiteral("Groupe à risque : ")),
            page.count(QStringLiteral("Décidé par : "))
                + page.count(QStringLiteral("Pas encore évalué")));
    }
    // Nothing lost or repeated where a page ends.
    const QString missing
        = firstMissingInOrder(flowingText(bodiesOf(pages, record)), expectedTexts(record));
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestCompteRendu::everyPageNamesThePatient_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("recordId");
    QTest::addRow("with a record id") << QStringLiteral("Anne Lefèvre") << QStringLiteral("D4711");
    QTest::addRow("without one") << QStringLiteral("Paul Martin") << QString();
}

// A compte rendu of several pages, read page by page: each one begins by naming the patient
// (name, record id when there is one, date), as a medical record's pages do.
void TestCompteRendu::everyPageNamesThePatient()
{
    QFETCH(QString, name);
    QFETCH(QString, recordId);
    PatientRecord record = longRecord();
    record.name = name;
    record.recordId = recordId;
    const std::unique_ptr<Poppler::Document> document
        = popplerread::load(zal::report::compteRenduPdf(record));
    QVERIFY(document);
    const QStringList pages = popplerread::pageTexts(*document);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    const QString date = QStringLiteral("Date : ") + record.date.toString(u"dd/MM/yyyy");
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString page = pages.at(i).simplified();
        const QString head = page.left(page.indexOf(date) + date.size());
        QVERIFY2(head.startsWith(QStringLiteral("Nom : ") + name) && head.endsWith(date),
            qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(page.left(200))));
        QCOMPARE(head.contains(QStringLiteral("Identifiant : ") + recordId), !recordId.isEmpty());
        QVERIFY(!head.contains(QStringLiteral("Dépistage des cancers")));
    }
}

void TestCompteRendu::namesInEveryScriptPrintedWholeOrSaid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fontLanguage");
    QTest::addColumn<QString>("package");
    for (const ScriptName &script : scriptNames())
        QTest::addRow("%s", script.label) << script.name << QString::fromLatin1(script.fontLanguage)
                                          << QString::fromLatin1(script.package);
}

// A name in any script is drawn in an embedded font and read back from the document's text (as
// pdftotext reads it, through Poppler); a character the PDF writer draws but leaves out of the
// text (outside the Basic Multilingual Plane) is named by its code point, never lost without a
// word; nothing is drawn as a box or U+FFFD.
void TestCompteRendu::namesInEveryScriptPrintedWholeOrSaid()
{
    QFETCH(QString, name);
    QFETCH(QString, fontLanguage);
    QFETCH(QString, package);
    QVERIFY2(hasFontFor(fontLanguage),
        qPrintable(QStringLiteral("no font for %1: install the Debian package %2")
                       .arg(fontLanguage, package)));
    const PatientRecord record = zal::testing::womanOf60(name);
    const std::unique_ptr<Poppler::Document> document
        = popplerread::load(zal::report::compteRenduPdf(record));
    QVERIFY(document);
    for (const Poppler::FontInfo &font : document->fonts())
        QVERIFY2(font.isEmbedded(), qPrintable(font.name()));
    // Arabic comes back in its presentation forms, the shaped letters drawn: compatibility
    // equivalents of the letters written, as a search folds them.
    const QString text = flowingText(bodiesOf(popplerread::pageTexts(*document), record))
                             .normalized(QString::NormalizationForm_KC);
    QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(text.left(300)));
    QVERIFY2(!text.contains(QStringLiteral("[U+")), qPrintable(text.left(300)));
    QStringList unsearchable;
    for (const uint code : name.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        if (code > 0xFFFF) {
            unsearchable << QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
            continue;
        }
        QVERIFY2(text.contains(character),
            qPrintable(
                QStringLiteral("U+%1 missing from: %2").arg(code, 4, 16).arg(text.left(300))));
    }
    const bool leftToRight = !name.isRightToLeft();
    if (leftToRight && unsearchable.isEmpty())
        QVERIFY2(text.contains(QStringLiteral("Nom : ") + name), qPrintable(text.left(300)));
    for (const QString &code : unsearchable)
        QVERIFY2(text.contains(code),
            qPrintable(code + QStringLiteral(" not named in: ") + text.left(400)));
    QCOMPARE(text.contains(QStringLiteral("la recherche dans ce document ne les retrouve pas")),
        !unsearchable.isEmpty());
}

// A character no installed font draws (a private-use one) is written by its code point where it
// stands, and the physician is told why; the rest of the name is printed as it is.
void TestCompteRendu::characterNoFontDrawsIsNamed()
{
    const PatientRecord record
        = zal::testing::womanOf60(QStringLiteral("Anne ") + QChar(0xE000) + QStringLiteral("Roy"));
    const std::unique_ptr<Poppler::Document> document
        = popplerread::load(zal::report::compteRenduPdf(record));
    QVERIFY(document);
    const QString text = flowingText(bodiesOf(popplerread::pageTexts(*document), record));
    QVERIFY2(text.contains(QStringLiteral("Nom : Anne [U+E000]Roy")), qPrintable(text.left(300)));
    QVERIFY2(text.contains(QStringLiteral("Aucune police installée ne dessine ces caractères du "
                                          "patient, écrits ici par leur code : U+E000.")),
        qPrintable(text.left(400)));
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
}

void TestCompteRendu::anyNameGivesAReadableDocument_data()
{
    QTest::addColumn<QString>("name");
    for (const zal::testing::BadName &bad : zal::testing::badNames())
        QTest::addRow("%s", bad.label) << bad.name;
}

void TestCompteRendu::anyNameGivesAReadableDocument()
{
    QFETCH(QString, name);
    const PatientRecord record = zal::testing::womanOf60(name);
    const std::unique_ptr<Poppler::Document> document
        = popplerread::load(zal::report::compteRenduPdf(record));
    QVERIFY(document);
    // The longest name fills a few pages, never an endless run of them.
    QVERIFY2(document->numPages() >= 1 && document->numPages() <= 20,
        qPrintable(QString::number(document->numPages())));

    const QStringList pages = popplerread::pageTexts(*document);
    const QString text = flowingText(bodiesOf(pages, record));
    // The name as written, its markup shown and not obeyed; the rest of the document after it.
    QString shown;
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Surrogate)
            shown += c;
    }
    if (name.size() == 32767) {
        QCOMPARE(text.count(QLatin1Char('X')), 32767); // broken over lines, not cut
    } else if (!shown.contains(QChar(0x200D)) && !shown.isRightToLeft()) {
        QVERIFY2(text.contains(QStringLiteral("Nom : ") + shown.simplified()),
            qPrintable(text.left(300)));
    }
    QVERIFY(firstMissingInOrder(text, expectedTexts(zal::testing::womanOf60(QString())).mid(5))
                .isEmpty());
    QVERIFY(pages.last().contains(QStringLiteral("page %1 / %1").arg(pages.size())));
}

void TestCompteRendu::htmlEscapesEveryText()
{
    PatientRecord record = zal::testing::womanOf60(QStringLiteral("<i>Nom</i> & \"co\""));
    SiteRecord &site = record.sites.first();
    site.title = QStringLiteral("<h1>Titre</h1>");
    site.verdict = QStringLiteral("a < b > c");
    site.strategy = { QStringLiteral("<br/>ligne"), QStringLiteral("  deux blancs &nbsp;") };
    site.decisionNote = QStringLiteral("Décidé par : <x> ; &amp;");

    QTextDocument document;
    document.setHtml(zal::report::compteRenduHtml(record));
    const QString plain = document.toPlainText();
    for (const QString &raw : { record.name, site.title, site.verdict, site.strategy.at(0),
             site.strategy.at(1), site.decisionNote })
        QVERIFY2(plain.contains(raw), qPrintable(raw));
    // Markup in a text adds no element: the headings are the document's and the sites' only.
    QCOMPARE(zal::report::compteRenduHtml(record).count(QStringLiteral("<h1>")), 1);
}

void TestCompteRendu::preflightAcceptsEveryDocumentAndRejectsTransparency()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QMap<QString, QByteArray> documents;
    documents.insert(
        QStringLiteral("woman-60.pdf"), zal::report::compteRenduPdf(zal::testing::womanOf60()));
    documents.insert(
        QStringLiteral("man-50.pdf"), zal::report::compteRenduPdf(zal::testing::manOf50()));
    documents.insert(
        QStringLiteral("several-pages.pdf"), zal::report::compteRenduPdf(longRecord()));
    PatientRecord empty;
    empty.name.clear();
    documents.insert(QStringLiteral("no-site.pdf"), zal::report::compteRenduPdf(empty));
    for (const ScriptName &script : scriptNames())
        documents.insert(QStringLiteral("script-%1.pdf").arg(QLatin1String(script.label)),
            zal::report::compteRenduPdf(zal::testing::womanOf60(script.name)));
    const QList<zal::testing::BadName> bad = zal::testing::badNames();
    for (qsizetype i = 0; i < bad.size(); ++i)
        documents.insert(QStringLiteral("bad-name-%1.pdf").arg(i),
            zal::report::compteRenduPdf(zal::testing::womanOf60(bad.at(i).name)));
    const QString rejected = folder.filePath(QStringLiteral("translucent.pdf"));
    QVERIFY(writeFile(rejected, translucentDocument()));

    QStringList files { rejected };
    for (auto it = documents.cbegin(); it != documents.cend(); ++it) {
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
        files.append(folder.filePath(it.key()));
        QVERIFY(writeFile(files.last(), it.value()));
    }

    QString problem;
    const QMap<QString, preflight::Verdict> verdicts = preflight::validate(files, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    for (const QString &file : files) {
        if (file == rejected)
            continue;
        const preflight::Verdict verdict = verdicts.value(file);
        QVERIFY2(verdict.valid,
            qPrintable(file + QStringLiteral(":\n") + verdict.errors.join(QLatin1Char('\n'))));
    }
    // The validator sees what breaks PDF/A-1: the same writer, drawing with an opacity.
    const preflight::Verdict translucent = verdicts.value(rejected);
    QVERIFY(!translucent.valid);
    QVERIFY2(translucent.errors.join(QLatin1Char('\n')).contains(QStringLiteral("Transparency")),
        qPrintable(translucent.errors.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestCompteRendu)
#include "tst_compterendu.moc"
