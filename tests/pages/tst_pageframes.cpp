// SPDX-License-Identifier: GPL-3.0-or-later
// The frames the Questionnaire nests a site's questions in are the page's own: each group box of
// the layout is on its page under the same caption and holds the same questions, and no question
// of a page sits in a frame the Questionnaire does not name.
#include "exchange/siteanswers.h"
#include "pages/sites.h"
#include "questiontable/layout.h"

#include <QGroupBox>
#include <QTest>

using namespace zal;

class TestPageFrames : public QObject {
    Q_OBJECT

private slots:
    void framesAreThePages_data();
    void framesAreThePages();
};

void TestPageFrames::framesAreThePages_data()
{
    QTest::addColumn<int>("site");
    for (const exchange::Site site : exchange::allSites())
        QTest::newRow(exchange::siteKey(site)) << int(site);
}

void TestPageFrames::framesAreThePages()
{
    QFETCH(int, site);
    const exchange::Site exchanged = exchange::Site(site);
    // One site table: the exchange's site is the page's.
    const pages::Site *shown = &pages::site(exchanged);
    QWidget parent;
    pages::SitePage *page = pages::makePage(*shown, {}, &parent);

    for (const questiontable::layout::Frame &frame : questiontable::layout::frames()) {
        if (frame.site != exchanged)
            continue;
        auto *box = page->findChild<QGroupBox *>(QLatin1String(frame.name));
        QVERIFY2(box, frame.name);
        QCOMPARE(box->title(), QString::fromUtf8(frame.caption));
        for (const char *question : frame.questions) {
            QWidget *control = page->findChild<QWidget *>(QLatin1String(question));
            QVERIFY2(control, question);
            QCOMPARE(control->parentWidget(), box);
        }
    }
    // Every question of the page framed on the page is framed in the Questionnaire too.
    for (const questiontable::AnswerRow &row : page->answerRows()) {
        QWidget *control = page->findChild<QWidget *>(QLatin1String(row.name));
        QVERIFY2(control, row.name);
        const auto *box = qobject_cast<QGroupBox *>(control->parentWidget());
        const questiontable::layout::Frame *frame
            = questiontable::layout::frameOf(exchanged, row.name);
        if (!box) {
            QVERIFY2(!frame, row.name);
            continue;
        }
        QVERIFY2(frame,
            qPrintable(QLatin1String(row.name) + QStringLiteral(" in ") + box->objectName()));
        QCOMPARE(box->objectName(), QLatin1String(frame->name));
    }
}

QTEST_MAIN(TestPageFrames)
#include "tst_pageframes.moc"
