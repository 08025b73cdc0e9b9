// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the seven sites: the sexes it gives each site, and the pages it makes.
#include "pages/sitepage.h"
#include "pages/sites.h"
#include "questiontable/sitetables.h"

#include <QSet>
#include <QTest>
#include <random>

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
    void questionsInRecordOrder_data();
    void questionsInRecordOrder();
    void questionsClosedBeforeTheFirstProfile_data();
    void questionsClosedBeforeTheFirstProfile();
    void answersKeptThroughEveryChange_data();
    void answersKeptThroughEveryChange();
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
            shown << QString::fromLatin1(site.key());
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
        for (const char *name : { site.pageName, site.buttonName, site.mirrorName, site.key() }) {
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

// The order in which the record lists a page's answers: the page read from top to bottom, the
// age box first. A hidden control (the mouth page's smoker box) is no question.
void TestSites::questionsInRecordOrder_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QStringList>("names");
    QTest::addRow("prostate") << 1 << QStringList { u"pros_a1"_s, u"pros_a2"_s, u"pros_a3"_s };
    QTest::addRow("skin") << 2
                          << QStringList { u"pcb0"_s, u"pcb1"_s, u"pcb2"_s, u"pcb3"_s, u"pcb7"_s,
                                 u"pcb8"_s, u"pcb4"_s, u"pcb5"_s, u"pcb6"_s };
    QTest::addRow("melanoma") << 3
                              << QStringList { u"mela1"_s, u"mela2"_s, u"mela3"_s, u"mela5"_s,
                                     u"mela6"_s, u"mela4"_s };
    QTest::addRow("mouth") << 4
                           << QStringList { u"orl_q0"_s, u"tabac"_s, u"orl_q2"_s, u"orl_q3"_s,
                                  u"orl_q4"_s, u"orl_q5"_s };
    QTest::addRow("colorectal") << 5
                                << QStringList { u"colo_q0"_s, u"colo_q1"_s, u"colo_q2"_s,
                                       u"colo_q3"_s, u"colo_q4"_s, u"colo_q5"_s, u"colo_q6"_s,
                                       u"colo_q7"_s, u"colo_q8"_s, u"colo_q9"_s };
    QTest::addRow("cervix") << 6
                            << QStringList { u"ut_q1"_s, u"ut_q2"_s, u"ut_q3"_s, u"ut_q4"_s,
                                   u"ut_q5"_s, u"ut_q6"_s };
    QTest::addRow("breast") << 7
                            << QStringList { u"sein_q0"_s, u"sein_q1"_s, u"sein_q2"_s, u"sein_q3"_s,
                                   u"sein_q4"_s };
}

void TestSites::questionsInRecordOrder()
{
    QFETCH(int, pageIndex);
    QFETCH(QStringList, names);
    QWidget parent;
    SitePage *page = makePage(*zal::pages::siteAtPage(pageIndex), {}, &parent);
    QStringList asked;
    for (const zal::questiontable::AnswerRow &row : page->answerRows()) {
        const auto *question = page->findChild<QWidget *>(QString::fromLatin1(row.name));
        QVERIFY2(question, row.name);
        QVERIFY2(question->isVisibleTo(page), qPrintable(question->objectName()));
        asked << question->objectName();
    }
    QCOMPARE(asked, names);
}

// A page as built, before the first profile refresh tells it the patient: the questions the sex
// or the age opens are greyed out, and so are the follow-ups of its unticked boxes. Read off the
// live controls of every question the page asks.
void TestSites::questionsClosedBeforeTheFirstProfile_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QStringList>("closed");
    QTest::addRow("prostate") << 1 << QStringList { u"pros_a3"_s };
    QTest::addRow("skin") << 2
                          << QStringList { u"pcb1"_s, u"pcb2"_s, u"pcb3"_s, u"pcb7"_s, u"pcb8"_s,
                                 u"pcb4"_s, u"pcb5"_s, u"pcb6"_s };
    QTest::addRow("melanoma") << 3 << QStringList {};
    QTest::addRow("mouth") << 4
                           << QStringList { u"tabac"_s, u"orl_q2"_s, u"orl_q3"_s, u"orl_q4"_s,
                                  u"orl_q5"_s };
    QTest::addRow("colorectal") << 5 << QStringList { u"colo_q2"_s };
    QTest::addRow("cervix") << 6 << QStringList { u"ut_q2"_s, u"ut_q3"_s, u"ut_q4"_s };
    QTest::addRow("breast") << 7
                            << QStringList { u"sein_q1"_s, u"sein_q2"_s, u"sein_q3"_s,
                                   u"sein_q4"_s };
}

void TestSites::questionsClosedBeforeTheFirstProfile()
{
    QFETCH(int, pageIndex);
    QFETCH(QStringList, closed);
    QWidget parent;
    SitePage *page = makePage(*zal::pages::siteAtPage(pageIndex), {}, &parent);
    QStringList greyed;
    int asked = 0;
    for (const zal::questiontable::AnswerRow &row : page->answerRows()) {
        const auto *question = page->findChild<QWidget *>(QString::fromLatin1(row.name));
        QVERIFY2(question, row.name);
        ++asked;
        if (!question->isEnabled())
            greyed << question->objectName();
    }
    QVERIFY(asked > closed.size());
    QCOMPARE(greyed, closed);
}

namespace {

// A row as "name=value": ticked or not, or the item chosen (-1: none).
QString rowText(const char *name, const QString &value)
{
    return QString::fromLatin1(name) + u'=' + value;
}

// What the site's kept answers say of each question of the page.
QStringList keptAnswers(const zal::assessment::SiteState &state)
{
    return zal::questiontable::withTable(state.answers, [](const auto &held, auto table) {
        QStringList rows;
        for (const zal::questiontable::AnswerRow &row : zal::questiontable::answerRows(table, held))
            rows << rowText(row.name,
                row.kind == zal::questiontable::AnswerRow::Kind::Choice
                    ? QString::number(row.index)
                    : (row.checked ? u"true"_s : u"false"_s));
        return rows;
    });
}

// The same questions as their controls show them.
QStringList shownAnswers(const SitePage &page)
{
    QStringList rows;
    for (const zal::questiontable::AnswerRow &row : page.answerRows()) {
        const QString name = QString::fromLatin1(row.name);
        if (const auto *group = page.findChild<zal::toolkit::TRadioGroup *>(name))
            rows << rowText(row.name, QString::number(group->itemIndex()));
        else if (const auto *box = page.findChild<QAbstractButton *>(name))
            rows << rowText(row.name, box->isChecked() ? u"true"_s : u"false"_s);
    }
    return rows;
}

} // namespace

// A page keeps its site's answers as its controls show them whatever changes them: a click on a
// box or an item, a follow-up opened or cleared by its box, the page's reset (which clears the
// radio groups), the page as built again, the profile refresh at any age and sex. Nothing reads
// the controls back: the kept answers are what a record is written from.
void TestSites::answersKeptThroughEveryChange_data()
{
    QTest::addColumn<int>("pageIndex");
    for (const Site &site : sites())
        QTest::newRow(site.key()) << site.pageIndex();
}

void TestSites::answersKeptThroughEveryChange()
{
    QFETCH(int, pageIndex);
    QWidget parent;
    SitePage *page = makePage(*zal::pages::siteAtPage(pageIndex), {}, &parent);
    parent.show(); // clicked as a user would
    zal::assessment::SiteState state;
    state.answers = zal::questiontable::initialAnswers(zal::pages::siteAtPage(pageIndex)->id);
    page->showIn(state);
    QCOMPARE(keptAnswers(state), shownAnswers(*page));

    std::mt19937 rng(20261214 + pageIndex);
    const auto pick = [&rng](int count) { return int(rng() % unsigned(count)); };
    QList<QAbstractButton *> buttons;
    for (const zal::questiontable::AnswerRow &row : page->answerRows()) {
        const QString name = QString::fromLatin1(row.name);
        if (auto *group = page->findChild<zal::toolkit::TRadioGroup *>(name)) {
            for (int item = 0; item < group->count(); ++item)
                buttons << group->item(item);
        } else if (auto *box = page->findChild<QAbstractButton *>(name)) {
            buttons << box;
        }
    }
    QStringList done;
    for (int step = 0; step < 400; ++step) {
        switch (pick(12)) {
        case 0:
            page->reset(std::nullopt);
            done << u"reset"_s;
            break;
        case 1:
            page->clear();
            done << u"as built"_s;
            break;
        case 2: {
            const Profile profile { 18 + pick(80), pick(2) == 1 };
            page->applyProfile(profile);
            done << u"profile %1"_s.arg(profile.age);
            break;
        }
        default: {
            QAbstractButton *button = buttons.at(pick(int(buttons.size())));
            if (!button->isEnabled())
                continue;
            QTest::mouseClick(button, Qt::LeftButton);
            done << u"click %1"_s.arg(
                button->objectName().isEmpty() ? button->text() : button->objectName());
            break;
        }
        }
        QVERIFY2(keptAnswers(state) == shownAnswers(*page),
            qPrintable(done.join(u", "_s) + u"\nkept:  "_s + keptAnswers(state).join(u' ')
                + u"\nshown: "_s + shownAnswers(*page).join(u' ')));
    }
}

QTEST_MAIN(TestSites)
#include "tst_sites.moc"
