// SPDX-License-Identifier: GPL-3.0-or-later
// What each site shows before any evaluation: the site table's policy, which the pages' profile
// refresh and the model of an assessment both apply, for ages on either side of its thresholds.
#include "questiontable/sites.h"
#include "rules/evaluation.h"

#include <QTest>

using namespace Qt::StringLiterals;
using zal::questiontable::SiteId;
using zal::rules::RiskGroup;

namespace {

using Shown = std::optional<RiskGroup>;

// Turns the rule layer's std::string lines into a QStringList so that QCOMPARE can print both
// sides when they differ; an empty vector gives an empty list, which is what the rows' noLines
// expects.
QStringList toStringList(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

// The prostate shows the lines of its evaluation at that age: the rule's own.
QStringList prostateLines(int age)
{
    // Only ageAtMost50 is set and every other answer keeps its default, so the expected lines
    // depend on the age alone: 50 sets the flag to true and 51 sets it to false.
    zal::rules::ProstateAnswers atAge;
    atAge.ageAtMost50 = age <= 50;
    return toStringList(zal::rules::prostate(atAge).advice);
}

} // namespace

class TestDefaultVerdicts : public QObject {
    Q_OBJECT
private slots:
    void refreshOverWhatIsShown_data();
    void refreshOverWhatIsShown();
    void shownOnceTheHeaderIsTyped_data();
    void shownOnceTheHeaderIsTyped();
};

// Each row gives a site, the typed age and what the site showed before, which is nothing or a
// group. kept means refreshedVerdictOf must return no value, so the shown verdict stays. Otherwise
// the row gives the group to show and, when memoReplaced is set, the exact strategy lines that
// replace the memo.
void TestDefaultVerdicts::refreshOverWhatIsShown_data()
{
    QTest::addColumn<SiteId>("site");
    QTest::addColumn<int>("age");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<RiskGroup>("group");
    QTest::addColumn<bool>("memoReplaced");
    QTest::addColumn<QStringList>("strategy");

    // An empty optional stands for a site that has shown no verdict yet, as opposed to one showing
    // NotConcerned or Increased.
    const Shown none;
    const Shown notConcerned = RiskGroup::NotConcerned;
    const Shown increased = RiskGroup::Increased;
    const QStringList noLines;
    const QStringList noScreening { u"Pas de dépistage proposé"_s };
    const RiskGroup nc = RiskGroup::NotConcerned;
    const RiskGroup tbd = RiskGroup::ToBeDetermined;
    // clang-format off
    QTest::addRow("prostate at 50, over an evaluation")
        << SiteId::Prostate << 50 << notConcerned << false << nc << true << prostateLines(50);
    // Both prostate rows expect their strategy from the prostate rule at the same age. Moving from
    // 50 to 51 turns NotConcerned into ToBeDetermined and replaces the memo, even over an earlier
    // evaluation.
    QTest::addRow("prostate at 51, over an evaluation")
        << SiteId::Prostate << 51 << increased << false << tbd << true << prostateLines(51);
    QTest::addRow("skin at 40, nothing shown") << SiteId::Skin << 40 << none << false << nc << false << noLines;
    QTest::addRow("skin at 41, nothing shown") << SiteId::Skin << 41 << none << false << tbd << false << noLines;
    // A verdict already shown on the skin is kept at 30, while nothing shown at 40 or 41 is
    // replaced with a group that depends on the age.
    QTest::addRow("skin at 30, a verdict shown") << SiteId::Skin << 30 << Shown(tbd) << true << tbd << false << noLines;
    QTest::addRow("melanoma at 18, nothing shown") << SiteId::Melanoma << 18 << none << false << tbd << false << noLines;
    // The same melanoma age gives different results: with nothing shown the site gets
    // ToBeDetermined, but an evaluated Increased survives the refresh.
    QTest::addRow("melanoma, evaluated") << SiteId::Melanoma << 18 << increased << true << tbd << false << noLines;
    // Mouth around 50: at 50 even an evaluation is overwritten with NotConcerned, while at 51 an
    // evaluation is kept and a shown "Non concerné" or nothing becomes ToBeDetermined.
    QTest::addRow("mouth at 50, evaluated") << SiteId::Mouth << 50 << increased << false << nc << false << noLines;
    QTest::addRow("mouth at 51, evaluated") << SiteId::Mouth << 51 << increased << true << tbd << false << noLines;
    QTest::addRow("mouth at 51, Non concerné") << SiteId::Mouth << 51 << notConcerned << false << tbd << false << noLines;
    QTest::addRow("mouth at 51, nothing shown") << SiteId::Mouth << 51 << none << false << tbd << false << noLines;
    QTest::addRow("colorectal at 20, nothing shown") << SiteId::Colorectal << 20 << none << false << tbd << false << noLines;
    QTest::addRow("cervix at 30, nothing shown") << SiteId::Cervix << 30 << none << false << tbd << false << noLines;
    // Breast at 24 overrides an evaluation with NotConcerned and the single no-screening line,
    // while at 25 a "Non concerné" already shown is kept rather than refreshed.
    QTest::addRow("breast at 24, evaluated") << SiteId::Breast << 24 << increased << false << nc << true << noScreening;
    QTest::addRow("breast at 25, nothing shown") << SiteId::Breast << 25 << none << false << tbd << false << noLines;
    QTest::addRow("breast at 25, Non concerné left") << SiteId::Breast << 25 << notConcerned << true << tbd << false << noLines;
    // clang-format on
}

void TestDefaultVerdicts::refreshOverWhatIsShown()
{
    QFETCH(SiteId, site);
    QFETCH(int, age);
    QFETCH(Shown, shown);
    QFETCH(bool, kept);
    QFETCH(RiskGroup, group);
    QFETCH(bool, memoReplaced);
    QFETCH(QStringList, strategy);

    const auto refreshed = zal::questiontable::refreshedVerdictOf(
        zal::questiontable::initialAnswers(site), age, shown);
    // kept expects an empty optional, and the early return is needed because the lines below
    // dereference refreshed.
    QCOMPARE(!refreshed.has_value(), kept);
    if (kept)
        return;
    QCOMPARE(refreshed->group, group);
    // An absent strategy means the memo is left as it is, so the lines are compared only when a
    // replacement is expected.
    QCOMPARE(refreshed->strategy.has_value(), memoReplaced);
    if (memoReplaced)
        QCOMPARE(toStringList(*refreshed->strategy), strategy);
}

// A window starts at 50, then the patient's age is typed: what each site shows then.
void TestDefaultVerdicts::shownOnceTheHeaderIsTyped_data()
{
    // Rows give the group and strategy lines that defaultVerdictOf yields for each site at the
    // typed age, starting from the site's initial answers.
    QTest::addColumn<SiteId>("site");
    QTest::addColumn<int>("age");
    QTest::addColumn<RiskGroup>("group");
    QTest::addColumn<QStringList>("strategy");

    const QStringList none;
    const QStringList noScreening { u"Pas de dépistage proposé"_s };
    const RiskGroup nc = RiskGroup::NotConcerned;
    const RiskGroup tbd = RiskGroup::ToBeDetermined;
    // The prostate rows reuse the rule's own advice at that age, so these expectations follow any
    // change to the prostate rule.
    QTest::addRow("prostate at 50") << SiteId::Prostate << 50 << nc << prostateLines(50);
    QTest::addRow("prostate at 51") << SiteId::Prostate << 51 << tbd << prostateLines(51);
    // The first refresh at 50 shows "A déterminer", which a younger age keeps.
    QTest::addRow("skin at 40") << SiteId::Skin << 40 << tbd << none;
    QTest::addRow("skin at 41") << SiteId::Skin << 41 << tbd << none;
    QTest::addRow("melanoma at 18") << SiteId::Melanoma << 18 << tbd << none;
    QTest::addRow("mouth at 50") << SiteId::Mouth << 50 << nc << none;
    QTest::addRow("mouth at 51") << SiteId::Mouth << 51 << tbd << none;
    QTest::addRow("colorectal at 20") << SiteId::Colorectal << 20 << tbd << none;
    QTest::addRow("cervix at 30") << SiteId::Cervix << 30 << tbd << none;
    // The breast switches at 24/25: 24 gives NotConcerned with "Pas de dépistage proposé", while
    // 25 gives ToBeDetermined and no lines.
    QTest::addRow("breast at 24") << SiteId::Breast << 24 << nc << noScreening;
    QTest::addRow("breast at 25") << SiteId::Breast << 25 << tbd << none;
}

void TestDefaultVerdicts::shownOnceTheHeaderIsTyped()
{
    QFETCH(SiteId, site);
    QFETCH(int, age);
    QFETCH(RiskGroup, group);
    QFETCH(QStringList, strategy);

    // Unlike the refresh, defaultVerdictOf always returns a verdict, and its strategy is a plain
    // vector that may be empty.
    const zal::questiontable::DefaultVerdict shown
        = zal::questiontable::defaultVerdictOf(zal::questiontable::initialAnswers(site), age);
    QCOMPARE(shown.group, group);
    QCOMPARE(toStringList(shown.strategy), strategy);
    // Extra check for the prostate rows: the expected lines come from the same rule, so without
    // this the test would also pass if both sides were empty.
    if (site == SiteId::Prostate)
        QVERIFY(!shown.strategy.empty());
}

// QTEST_MAIN builds the application object before running the slots in declaration order, each
// _data slot before its test.
QTEST_MAIN(TestDefaultVerdicts)
#include "tst_defaultverdicts.moc"
