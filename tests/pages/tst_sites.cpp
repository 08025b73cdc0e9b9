// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the seven sites: the sexes it gives each site, and the pages it makes.
#include "pages/sites.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace zal::pages;

class TestSites : public QObject {
    Q_OBJECT

private slots:
    void sitesOfASex_data();
    void sitesOfASex();
    void tableIsInTabOrderWithUniqueNames();
    void pagesAreMadeWithTheirNamesAndTitles();
    void siteAtPage();
};

void TestSites::sitesOfASex_data()
{
    QTest::addColumn<bool>("woman");
    QTest::addColumn<QStringList>("keys");
    QTest::addRow("man") << false
                         << QStringList { u"prostate"_s, u"skin"_s, u"melanoma"_s, u"mouth"_s,
                                u"colorectal"_s };
    QTest::addRow("woman") << true
                           << QStringList { u"skin"_s, u"melanoma"_s, u"mouth"_s, u"colorectal"_s,
                                  u"cervix"_s, u"breast"_s };
}

void TestSites::sitesOfASex()
{
    QFETCH(bool, woman);
    QFETCH(QStringList, keys);
    QStringList shown;
    for (const Site &site : sites()) {
        if (appliesTo(site, woman))
            shown << QString::fromLatin1(site.key);
    }
    QCOMPARE(shown, keys);
}

void TestSites::tableIsInTabOrderWithUniqueNames()
{
    QCOMPARE(int(sites().size()), kSiteCount);
    QSet<QString> names;
    int expectedPage = 1;
    for (const Site &site : sites()) {
        QCOMPARE(site.pageIndex(), expectedPage++);
        QCOMPARE(&zal::pages::site(site.id), &site);
        for (const char *name : { site.pageName, site.buttonName, site.mirrorName, site.key }) {
            QVERIFY2(!names.contains(QString::fromLatin1(name)), name);
            names.insert(QString::fromLatin1(name));
        }
    }
}

void TestSites::pagesAreMadeWithTheirNamesAndTitles()
{
    QWidget parent;
    const QStringList titles = { u"Cancer de la Prostate"_s, u"Epithéliomas"_s, u"Mélanomes"_s,
        u"Cancer de la bouche et Oropharynx"_s, u"Cancer Colo-Rectal"_s, u"Cancer Col utérin"_s,
        u"Cancer Sein"_s };
    for (const Site &site : sites()) {
        SitePage *page = makePage(site, {}, &parent);
        QCOMPARE(page->objectName(), QString::fromLatin1(site.pageName));
        QCOMPARE(page->title(), titles.at(site.pageIndex() - 1));
        QVERIFY(!page->isEvaluated());
    }
}

void TestSites::siteAtPage()
{
    QVERIFY(!zal::pages::siteAtPage(0)); // the synthesis
    QVERIFY(!zal::pages::siteAtPage(8));
    QCOMPARE(zal::pages::siteAtPage(7)->id, SiteId::Breast);
    QCOMPARE(zal::pages::siteAtPage(1)->id, SiteId::Prostate);
}

QTEST_MAIN(TestSites)
#include "tst_sites.moc"
