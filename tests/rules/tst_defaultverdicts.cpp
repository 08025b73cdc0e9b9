// SPDX-License-Identifier: GPL-3.0-or-later
// What each site shows before any evaluation, for a patient of each age on either side of its
// thresholds: the site table's policy, which the pages and the model of an assessment both apply.
#include "questiontable/sites.h"
#include "rules/evaluation.h"

#include <QTest>

using namespace Qt::StringLiterals;
using zal::questiontable::SiteId;
using zal::rules::RiskGroup;

class TestDefaultVerdicts : public QObject {
    Q_OBJECT
private slots:
    void shownBeforeAnyEvaluation_data();
    void shownBeforeAnyEvaluation();
};

void TestDefaultVerdicts::shownBeforeAnyEvaluation_data()
{
    QTest::addColumn<SiteId>("site");
    QTest::addColumn<int>("age");
    QTest::addColumn<RiskGroup>("group");
    QTest::addColumn<QStringList>("strategy");

    const QStringList none;
    const QStringList noScreening { u"Pas de dépistage proposé"_s };
    QTest::addRow("prostate at 50")
        << SiteId::Prostate << 50 << RiskGroup::NotConcerned << QStringList();
    QTest::addRow("prostate at 51")
        << SiteId::Prostate << 51 << RiskGroup::ToBeDetermined << QStringList();
    QTest::addRow("skin at 40") << SiteId::Skin << 40 << RiskGroup::NotConcerned << none;
    QTest::addRow("skin at 41") << SiteId::Skin << 41 << RiskGroup::ToBeDetermined << none;
    QTest::addRow("melanoma at 18") << SiteId::Melanoma << 18 << RiskGroup::ToBeDetermined << none;
    QTest::addRow("mouth at 50") << SiteId::Mouth << 50 << RiskGroup::NotConcerned << none;
    QTest::addRow("mouth at 51") << SiteId::Mouth << 51 << RiskGroup::ToBeDetermined << none;
    QTest::addRow("colorectal at 20")
        << SiteId::Colorectal << 20 << RiskGroup::ToBeDetermined << none;
    QTest::addRow("cervix at 30") << SiteId::Cervix << 30 << RiskGroup::ToBeDetermined << none;
    QTest::addRow("breast at 24") << SiteId::Breast << 24 << RiskGroup::NotConcerned << noScreening;
    QTest::addRow("breast at 25") << SiteId::Breast << 25 << RiskGroup::ToBeDetermined << none;
}

void TestDefaultVerdicts::shownBeforeAnyEvaluation()
{
    QFETCH(SiteId, site);
    QFETCH(int, age);
    QFETCH(RiskGroup, group);
    QFETCH(QStringList, strategy);

    const zal::questiontable::DefaultVerdict shown
        = zal::questiontable::defaultVerdictOf(zal::questiontable::initialAnswers(site), age);
    QCOMPARE(shown.group, group);
    // The prostate shows the lines of its evaluation at that age: the rule's own.
    if (site == SiteId::Prostate) {
        zal::rules::ProstateAnswers atAge;
        atAge.ageAtMost50 = age <= 50;
        QCOMPARE(shown.strategy, zal::rules::prostate(atAge).advice);
        QVERIFY(!shown.strategy.empty());
        return;
    }
    QStringList lines;
    for (const std::string &line : shown.strategy)
        lines << QString::fromStdString(line);
    QCOMPARE(lines, strategy);
}

QTEST_MAIN(TestDefaultVerdicts)
#include "tst_defaultverdicts.moc"
