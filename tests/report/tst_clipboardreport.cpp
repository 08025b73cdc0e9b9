// SPDX-License-Identifier: GPL-3.0-or-later
#include "expectedtexts.h"
#include "report/clipboardreport.h"
#include "toolkit/messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

using zal::report::ReportBlock;
using namespace zal::testing::expected;

namespace {

// Blocks as the main window holds them after a few evaluations.
const ReportBlock prostateAverage {
    QStringLiteral("Cancer de la Prostate"),
    QStringLiteral("Groupe à risque moyen"),
    kProsAverageAdvice,
};
// The advice lines come from the shared expected texts, so these blocks carry the same memos the
// expected reports list.
const ReportBlock skinRaised {
    QStringLiteral("Epithéliomas"),
    QStringLiteral("Groupe à risque majoré"),
    kSkinIncreasedAdvice,
};
// An unevaluated site has no advice lines, so its block is only the three heading lines and the
// empty line.
const ReportBlock melanomaUnevaluated { QStringLiteral("Mélanomes"), QStringLiteral("A déterminer"),
    {} };
const ReportBlock mouthNotConcerned { QStringLiteral("Cancer de la bouche et Oropharynx"),
    QStringLiteral("Non concerné"), kNoScreeningAdvice };
const ReportBlock colorectalUnevaluated { QStringLiteral("Cancer Colo-Rectal"),
    QStringLiteral("A déterminer"), {} };
const ReportBlock cervixUnevaluated { QStringLiteral("Cancer Col utérin"),
    QStringLiteral("A déterminer"), {} };
// Two memo parts are joined; the expected woman's text shows an empty line between "Périodicité :
// annuelle" and the mammography lines.
const ReportBlock breastRaised {
    QStringLiteral("Cancer Sein"),
    QStringLiteral("Groupe à rique majoré"),
    kSeinIncreasedAdvice + kSeinIncreasedMammography,
};

} // namespace

// Checks the plain-text report line by line and its CR LF endings. It also checks that copying
// replaces whatever the clipboard held, and that the HTML form reads back as headings, paragraphs
// and lists.
class TestClipboardReport : public QObject {
    Q_OBJECT
private slots:
    void reportText_data();
    void reportText();
    void sameInputSameText();
    void clipboardRoundTrip();
    void clipboardReplacesOtherFormats();
    void reportHtml_data();
    void reportHtml();
    void richClipboardKeepsThePlainTextBytes_data();
    void richClipboardKeepsThePlainTextBytes();
};

// Each row gives the blocks in order and the exact plain text. The lines handed to crlf are the
// report's lines, the empty ones included.
void TestClipboardReport::reportText_data()
{
    QTest::addColumn<QList<ReportBlock>>("blocks");
    QTest::addColumn<QString>("expected");

    // No block gives an empty string, not even a line break.
    QTest::addRow("no site: empty text") << QList<ReportBlock>() << QString();

    // Each block is its title, the verdict line, the strategy heading, its advice lines and one
    // empty line. The blocks follow in the order given.
    QTest::addRow("man: five blocks, mouth before colorectal")
        << QList<ReportBlock> { prostateAverage, skinRaised, melanomaUnevaluated, mouthNotConcerned,
               colorectalUnevaluated }
        << crlf({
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
               QStringLiteral("Groupe à risque : Groupe à risque majoré"),
               QStringLiteral("Stratégie de dépistage : "),
               QStringLiteral("Inspection de la peau"),
               QStringLiteral("Périodicité : annuelle"),
               QStringLiteral("Limite fixée à 70 ans"),
               QStringLiteral("Si dépistage positif : "),
               QStringLiteral(" - si suspicion de lésion évolutive : avis dermato"),
               QStringLiteral(" - si lésion précancéreuse : traitement local"),
               QString(),
               QStringLiteral("Mélanomes"),
               QStringLiteral("Groupe à risque : A déterminer"),
               QStringLiteral("Stratégie de dépistage : "),
               QString(),
               QStringLiteral("Cancer de la bouche et Oropharynx"),
               QStringLiteral("Groupe à risque : Non concerné"),
               QStringLiteral("Stratégie de dépistage : "),
               QStringLiteral("Pas de dépistage proposé"),
               QString(),
               QStringLiteral("Cancer Colo-Rectal"),
               QStringLiteral("Groupe à risque : A déterminer"),
               QStringLiteral("Stratégie de dépistage : "),
               QString(),
           });

    QTest::addRow("woman: six blocks, the breast memo's empty line kept")
        << QList<ReportBlock> { skinRaised, melanomaUnevaluated, mouthNotConcerned,
               colorectalUnevaluated, cervixUnevaluated, breastRaised }
        << crlf({
               QStringLiteral("Epithéliomas"),
               QStringLiteral("Groupe à risque : Groupe à risque majoré"),
               QStringLiteral("Stratégie de dépistage : "),
               QStringLiteral("Inspection de la peau"),
               QStringLiteral("Périodicité : annuelle"),
               QStringLiteral("Limite fixée à 70 ans"),
               QStringLiteral("Si dépistage positif : "),
               QStringLiteral(" - si suspicion de lésion évolutive : avis dermato"),
               QStringLiteral(" - si lésion précancéreuse : traitement local"),
               QString(),
               QStringLiteral("Mélanomes"),
               QStringLiteral("Groupe à risque : A déterminer"),
               QStringLiteral("Stratégie de dépistage : "),
               QString(),
               QStringLiteral("Cancer de la bouche et Oropharynx"),
               QStringLiteral("Groupe à risque : Non concerné"),
               QStringLiteral("Stratégie de dépistage : "),
               QStringLiteral("Pas de dépistage proposé"),
               QString(),
               QStringLiteral("Cancer Colo-Rectal"),
               QStringLiteral("Groupe à risque : A déterminer"),
               QStringLiteral("Stratégie de dépistage : "),
               QString(),
               QStringLiteral("Cancer Col utérin"),
               QStringLiteral("Groupe à risque : A déterminer"),
               QStringLiteral("Stratégie de dépistage : "),
               QString(),
               QStringLiteral("Cancer Sein"),
               QStringLiteral("Groupe à risque : Groupe à rique majoré"),
               QStringLiteral("Stratégie de dépistage : "),
               QStringLiteral("Auto-examen"),
               QStringLiteral("Examen médical"),
               QStringLiteral("Périodicité : annuelle"),
               QString(),
               QStringLiteral("à partir de 40 ans : Mammographie"),
               QStringLiteral("Périodicité : annuelle jusqu'à 50 ans puis 18 mois ou 2 ans "
                              "après 50 ans"),
               QString(),
           });

    // Spelled out in characters: the blanks around the colons and the trailing blank are easy
    // to lose, and so is the CR before each LF.
    QTest::addRow("empty memo: three heading lines then the empty line")
        << QList<ReportBlock> { melanomaUnevaluated }
        << QStringLiteral("Mélanomes\r\nGroupe à risque : A déterminer\r\n"
                          "Stratégie de dépistage : \r\n\r\n");

    // A memo's own empty last line stays, so this block ends with two empty lines while the next
    // block gets only its single one.
    QTest::addRow("memo ending with an empty line: two empty lines, only there")
        << QList<ReportBlock> {
               { QStringLiteral("Cancer Sein"), QStringLiteral("Groupe à rique moyen"),
                 { QStringLiteral("Examen médical"), QString() } },
               mouthNotConcerned,
           }
        << QStringLiteral("Cancer Sein\r\nGroupe à risque : Groupe à rique moyen\r\n"
                          "Stratégie de dépistage : \r\nExamen médical\r\n\r\n\r\n"
                          "Cancer de la bouche et Oropharynx\r\nGroupe à risque : Non concerné\r\n"
                          "Stratégie de dépistage : \r\nPas de dépistage proposé\r\n\r\n");

    // Titles, verdicts and advice are copied verbatim: leading, trailing and doubled blanks all
    // survive.
    QTest::addRow("texts copied as they are: blanks, odd spellings, no trimming")
        << QList<ReportBlock> { { QStringLiteral(" Titre "), QStringLiteral("Non concernée"),
               { QStringLiteral("  deux blancs  "),
                   QStringLiteral("à partir de  35 ans : auto-examen") } } }
        << QStringLiteral(" Titre \r\nGroupe à risque : Non concernée\r\n"
                          "Stratégie de dépistage : \r\n  deux blancs  \r\n"
                          "à partir de  35 ans : auto-examen\r\n\r\n");
}

void TestClipboardReport::reportText()
{
    QFETCH(QList<ReportBlock>, blocks);
    QFETCH(QString, expected);

    const QString text = zal::report::clipboardReport(blocks);

    QCOMPARE(text, expected);
    // No lone LF anywhere: every line break is CR LF.
    QCOMPARE(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    QCOMPARE(text.count(QLatin1Char('\r')), text.count(QStringLiteral("\r\n")));
    // Skipped when there is no block, whose text is empty.
    if (!blocks.isEmpty()) {
        // The report ends with the last block's empty line.
        QVERIFY(text.endsWith(QStringLiteral("\r\n\r\n")));
    }
}

// Two calls on the same blocks give the same text, and the verdict prefix appears once per block,
// so nothing carries over between calls.
void TestClipboardReport::sameInputSameText()
{
    const QList<ReportBlock> blocks { skinRaised, breastRaised };
    const QString first = zal::report::clipboardReport(blocks);
    const QString second = zal::report::clipboardReport(blocks);
    QCOMPARE(second, first);
    QCOMPARE(first.count(QStringLiteral("Groupe à risque : ")), 2);
}

void TestClipboardReport::clipboardRoundTrip()
{
    QList<zal::toolkit::MessageRecord> messages;
    zal::toolkit::setMessageInterceptor(
        [&messages](const zal::toolkit::MessageRecord &record) { messages.append(record); });

    // Seeds the clipboard so the comparison below proves the report replaced earlier text.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    const QString text = zal::report::clipboardReport({ melanomaUnevaluated, breastRaised });

    QVERIFY(zal::report::putOnClipboard(text));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    // Copying again without changes leaves the same text, not two reports.
    QVERIFY(zal::report::putOnClipboard(
        zal::report::clipboardReport({ melanomaUnevaluated, breastRaised })));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    // A successful copy raises no message through the interceptor.
    QVERIFY(messages.isEmpty());
    // Cleared before returning so the interceptor does not outlive the local list its lambda
    // refers to.
    zal::toolkit::setMessageInterceptor({});
}

void TestClipboardReport::clipboardReplacesOtherFormats()
{
    // The clipboard takes ownership of this QMimeData, so it is not deleted here.
    auto *previous = new QMimeData;
    previous->setHtml(QStringLiteral("<b>ancien</b>"));
    previous->setText(QStringLiteral("ancien"));
    QGuiApplication::clipboard()->setMimeData(previous);

    QVERIFY(zal::report::putOnClipboard(QStringLiteral("Mélanomes\r\n")));

    const QMimeData *now = QGuiApplication::clipboard()->mimeData();
    QVERIFY(now);
    QCOMPARE(now->text(), QStringLiteral("Mélanomes\r\n"));
    // Putting plain text drops the earlier HTML format as well, not just the earlier text.
    QVERIFY(!now->hasHtml());
}

// Only the blocks are given; reportHtml derives the expected headings, paragraphs and lists from
// them.
void TestClipboardReport::reportHtml_data()
{
    QTest::addColumn<QList<ReportBlock>>("blocks");
    QTest::addRow("no site") << QList<ReportBlock>();
    QTest::addRow("man: five blocks, one with an empty memo")
        << QList<ReportBlock> { prostateAverage, skinRaised, melanomaUnevaluated, mouthNotConcerned,
               colorectalUnevaluated };
    QTest::addRow("woman: the breast memo's empty line")
        << QList<ReportBlock> { skinRaised, cervixUnevaluated, breastRaised };
    // Tags, ampersands and quotes must reach the reader as literal text, and the two consecutive
    // empty advice lines end a single list. The expected lists are ["  deux blancs", "<li>pas un
    // item</li>"] and ["&amp;"].
    QTest::addRow("markup and blanks in the texts") << QList<ReportBlock> {
        { QStringLiteral("<h1>Titre</h1> & \"co\""), QStringLiteral("a < b"),
            { QStringLiteral("  deux blancs"), QStringLiteral("<li>pas un item</li>"), QString(),
                QString(), QStringLiteral("&amp;") } }
    };
}

// The HTML read back as a rich-text receiver reads it: headings, paragraphs, list items.
void TestClipboardReport::reportHtml()
{
    QFETCH(QList<ReportBlock>, blocks);
    QTextDocument document;
    document.setHtml(zal::report::clipboardReportHtml(blocks));

    QStringList headings;
    QStringList paragraphs;
    QList<QStringList> lists; // each list's items, in order
    const QTextList *currentList = nullptr;
    // Sorts the blocks into level-2 headings, list items grouped by the QTextList they belong to,
    // and other non-empty blocks as paragraphs; empty blocks are skipped.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2) {
            headings.append(block.text());
        } else if (QTextList *list = block.textList()) {
            // A different list object starts a new group, so two adjacent lists stay apart.
            if (list != currentList)
                lists.append(QStringList());
            lists.last().append(block.text());
            currentList = list;
            // Skips the reset below so that the next item of the same list joins this group.
            continue;
        } else if (!block.text().isEmpty()) {
            paragraphs.append(block.text());
        }
        // Any non-list block, an empty one too, ends the current list group.
        currentList = nullptr;
    }

    QStringList expectedHeadings;
    QStringList expectedParagraphs;
    QList<QStringList> expectedLists;
    for (const ReportBlock &block : blocks) {
        expectedHeadings.append(block.title);
        // Two paragraphs per block: the verdict line, and the strategy heading with its trailing
        // blank, which the HTML must keep.
        expectedParagraphs << QStringLiteral("Groupe à risque : ") + block.verdict
                           << QStringLiteral("Stratégie de dépistage : ");
        // An empty line ends a list; the lines after it make another.
        QStringList current;
        // Several empty lines in a row, or empty lines at either end, make no empty list, since an
        // empty current is never appended.
        for (const QString &line : block.advice) {
            if (!line.isEmpty()) {
                current.append(line);
            } else if (!current.isEmpty()) {
                expectedLists.append(current);
                current.clear();
            }
        }
        if (!current.isEmpty())
            expectedLists.append(current);
    }
    QCOMPARE(headings, expectedHeadings);
    QCOMPARE(paragraphs, expectedParagraphs);
    QCOMPARE(lists, expectedLists);
}

void TestClipboardReport::richClipboardKeepsThePlainTextBytes_data()
{
    QTest::addColumn<QList<ReportBlock>>("blocks");
    QTest::addRow("man") << QList<ReportBlock> { prostateAverage, skinRaised, melanomaUnevaluated,
        mouthNotConcerned, colorectalUnevaluated };
    QTest::addRow("woman") << QList<ReportBlock> { skinRaised, melanomaUnevaluated,
        mouthNotConcerned, colorectalUnevaluated, cervixUnevaluated, breastRaised };
    QTest::addRow("no site") << QList<ReportBlock>();
}

void TestClipboardReport::richClipboardKeepsThePlainTextBytes()
{
    QFETCH(QList<ReportBlock>, blocks);
    QList<zal::toolkit::MessageRecord> messages;
    zal::toolkit::setMessageInterceptor(
        [&messages](const zal::toolkit::MessageRecord &record) { messages.append(record); });
    QClipboard *clipboard = QGuiApplication::clipboard();

    // The plain text alone, as the clipboard held it before it had HTML too.
    QVERIFY(zal::report::putOnClipboard(zal::report::clipboardReport(blocks)));
    const QByteArray plainBefore = clipboard->mimeData()->data(QStringLiteral("text/plain"));

    // An unrelated format is set before the rich copy so the check below proves the copy removes
    // it.
    auto *previous = new QMimeData;
    previous->setData(QStringLiteral("application/x-other"), "ancien");
    clipboard->setMimeData(previous);
    QVERIFY(zal::report::putReportOnClipboard(blocks));

    const QMimeData *now = clipboard->mimeData();
    QVERIFY(now);
    // The rich copy stores the same text/plain bytes as the plain copy, alongside HTML equal to
    // clipboardReportHtml.
    QCOMPARE(now->data(QStringLiteral("text/plain")), plainBefore);
    QCOMPARE(now->text(), zal::report::clipboardReport(blocks));
    QVERIFY(now->hasHtml());
    QCOMPARE(now->html(), zal::report::clipboardReportHtml(blocks));
    QVERIFY(!now->hasFormat(QStringLiteral("application/x-other"))); // one report, replacing all
    QVERIFY(messages.isEmpty());
    zal::toolkit::setMessageInterceptor({});
}

// QTEST_MAIN starts a graphical application, which the clipboard needs; the no-application test
// uses QTEST_GUILESS_MAIN for the opposite case.
QTEST_MAIN(TestClipboardReport)
#include "tst_clipboardreport.moc"
