// SPDX-License-Identifier: GPL-3.0-or-later
// The profile refresh, the synthesis navigation and the resets.
#include "expectedtexts.h"
#include "mainwindowfixture.h"

#include "questiontable/layout.h"

#include <QClipboard>
#include <QGroupBox>

#include <set>
#include <string>

using zal::testing::MainWindowFixture;
using zal::testing::expected::kNoScreening;

namespace {
// Qt Test cases that drive the main window through MainWindowFixture and check how the patient's
// age and sex, typed or chosen, update each site's verdict, mirror text, advice lines and which
// questions are enabled. Each test builds its own fixture, so no state carries from one test to
// the next. Data-driven tests pair a `_data` slot, which adds the rows, with the test of the same
// name, which reads them with QFETCH. The reset tests use SpeedButton2 for the open page and
// SpeedButton10 for the whole form. The last test reads the question table's layout and compares
// its gates with the live controls' enabled state.
const QString kNotConcerned = QStringLiteral("Non concerné");
// Verdict texts most checks compare with: in these tests a site the age rules out reads
// kNotConcerned, and one in range but not yet evaluated reads kToBeDetermined.
const QString kToBeDetermined = QStringLiteral("A déterminer");
} // namespace

// QTEST_MAIN runs each private slot as one test; a slot named X_data supplies the rows that X is
// run once for.
class TstProfile : public QObject {
    Q_OBJECT

private slots:
    void ageThresholds_data();
    void ageThresholds();
    void breastQuestionsStayOpenOnceOpened();
    void earlyPregnancySelectedUnder35();
    void switchingSexBothWays();
    void whichVerdictsSurviveARefresh();
    void typing150BringsTheAgeTo120();
    void typing60ForAWomanKeepsTheBreastVerdict();
    void partialAgeIsRaisedWhenFocusLeaves();
    void emptiedAgeThenSexChangeGivesOneBox();
    void unreadableAgeGivesOneBoxPerAction();

    void buttonsShowOnEnteringAPage();
    void buttonsKeepStateWhileThePageStaysActive();
    void pageResets_data();
    void pageResets();
    void prostateResetDoesNothing();
    void resetAllForAMan();
    void resetAllForAWoman();
    void pagesOpenWhatTheLayoutOpens();
};

// Rows sit on each side of every threshold, so the checks expect strict "over": 40 gives over40
// false and 41 gives true; 50 gives over50 false and 51 true. The breast column changes between 24
// and 25 instead.
void TstProfile::ageThresholds_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("over40");
    QTest::addColumn<bool>("over45");
    QTest::addColumn<bool>("over50");
    QTest::addColumn<bool>("over35");
    QTest::addColumn<QString>("breast");
    QTest::addRow("24") << 24 << false << false << false << false << kNotConcerned;
    QTest::addRow("25") << 25 << false << false << false << false << kToBeDetermined;
    QTest::addRow("26") << 26 << false << false << false << false << kToBeDetermined;
    QTest::addRow("34") << 34 << false << false << false << false << kToBeDetermined;
    QTest::addRow("35") << 35 << false << false << false << false << kToBeDetermined;
    QTest::addRow("36") << 36 << false << false << false << true << kToBeDetermined;
    QTest::addRow("40") << 40 << false << false << false << true << kToBeDetermined;
    QTest::addRow("41") << 41 << true << false << false << true << kToBeDetermined;
    QTest::addRow("45") << 45 << true << false << false << true << kToBeDetermined;
    QTest::addRow("46") << 46 << true << true << false << true << kToBeDetermined;
    QTest::addRow("50") << 50 << true << true << false << true << kToBeDetermined;
    QTest::addRow("51") << 51 << true << true << true << true << kToBeDetermined;
}

// For a woman at the row's age: pcb0 is ticked and the numbered pcb boxes are enabled above 40,
// colo_q0 is ticked above 45, and orl_q0, tabac, orl_q5, pros_a2 and the page 1 and page 4
// verdicts follow the over-50 column. sein_q0 follows over35, and the breast verdict and its
// mirror follow the breast column.
void TstProfile::ageThresholds()
{
    QFETCH(int, age);
    QFETCH(bool, over40);
    QFETCH(bool, over45);
    QFETCH(bool, over50);
    QFETCH(bool, over35);
    QFETCH(QString, breast);
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(age);
    QCOMPARE(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb0")->isChecked(), over40);
    for (auto *box : zal::testing::numberedBoxes(f.ui->TabSheet1, "pcb", 1, 8))
        QCOMPARE(box->isEnabled(), over40);
    QCOMPARE(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q0")->isChecked(), over45);
    QCOMPARE(zal::testing::checkBoxNamed(f.ui->TabSheet3, "orl_q0")->isChecked(), over50);
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->isEnabled(), over50);
    QCOMPARE(zal::testing::checkBoxNamed(f.ui->TabSheet3, "orl_q5")->isEnabled(), over50);
    QCOMPARE(f.verdict(4), over50 ? kToBeDetermined : kNotConcerned);
    QCOMPARE(zal::testing::checkBoxNamed(f.ui->TabSheet6, "sein_q0")->isChecked(), over35);
    QCOMPARE(f.verdict(7), breast);
    QCOMPARE(f.mirror(7), breast);
    QCOMPARE(
        zal::testing::findNamed<zal::toolkit::TRadioButton>(*f.ui->ZAL1, "pros_a2")->isChecked(),
        over50);
    QCOMPARE(f.verdict(1), over50 ? kToBeDetermined : kNotConcerned);
    // Panel 1 of the status bar repeats the age, for example "Age : 36 ans" for the row 36.
    QCOMPARE(f.ui->sbar->panelText(1), QStringLiteral("Age : %1 ans").arg(age));
    // Only the 24 row checks advice: the breast page then holds the single no-screening line.
    if (age == 24)
        QCOMPARE(f.advice(7), QStringList { kNoScreening });
    // No row may raise an error box.
    QCOMPARE(f.errorCount(), 0);
}

// The fixture starts at age 50, which opens sein_q1, sein_q3 and sein_q4; lowering the age to 25
// must not grey them out again.
void TstProfile::breastQuestionsStayOpenOnceOpened()
{
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(25);
    // Opened at start by the default age of 50, they stay open.
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet6, "sein_q1")->isEnabled());
    QVERIFY(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q3")->isEnabled()
        && zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q4")->isEnabled());
}

// Under 35, sein_q2 is set to item 1; raising the age to 50 afterwards must not change that
// choice.
void TstProfile::earlyPregnancySelectedUnder35()
{
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(34);
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q2")->itemIndex(), 1);
    f.setAge(50);
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q2")->itemIndex(),
        1); // 35 and over leave it as it was
}

// colo_q2 is ticked first for a man, so the test can check that greying it out later keeps the
// tick.
void TstProfile::switchingSexBothWays()
{
    MainWindowFixture f;
    zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q2")->setChecked(true);
    f.setSex(1);
    QVERIFY(!f.ui->PageControl1->isTabVisible(1));
    QVERIFY(f.ui->PageControl1->isTabVisible(6) && f.ui->PageControl1->isTabVisible(7));
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q2")->isEnabled());
    // siteButtons[0] follows page 1, which a woman lacks, and siteButtons[5] and [6] follow pages
    // 6 and 7, which a man lacks.
    QVERIFY(!f.ui->siteButtons[0]->isEnabled());
    QVERIFY(f.ui->siteButtons[5]->isEnabled() && f.ui->siteButtons[6]->isEnabled());
    // A hidden site's mirror is empty, not kNotConcerned.
    QVERIFY(f.mirror(1).isEmpty());
    QCOMPARE(f.mirror(6), kToBeDetermined);
    QCOMPARE(f.ui->sbar->panelText(0), QStringLiteral("Femme"));

    // Back to a man: colo_q2 is greyed out yet still checked, so greying out a question does not
    // clear its answer.
    f.setSex(0);
    QVERIFY(f.ui->PageControl1->isTabVisible(1));
    QVERIFY(!f.ui->PageControl1->isTabVisible(6) && !f.ui->PageControl1->isTabVisible(7));
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q2")->isEnabled());
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q2")->isChecked());
    QVERIFY(f.ui->siteButtons[0]->isEnabled());
    QVERIFY(!f.ui->siteButtons[5]->isEnabled() && !f.ui->siteButtons[6]->isEnabled());
    QVERIFY(f.mirror(6).isEmpty() && f.mirror(7).isEmpty());
    QCOMPARE(f.mirror(1), kNotConcerned);
    QCOMPARE(f.ui->sbar->panelText(0), QStringLiteral("Homme"));
}

// Verdicts are first evaluated on the prostate, melanoma and mouth pages at 60; each age change
// then shows which verdicts the refresh rebuilds and which it keeps.
void TstProfile::whichVerdictsSurviveARefresh()
{
    MainWindowFixture f;
    f.setAge(60);
    f.openPage(1);
    f.validate();
    QCOMPARE(f.verdict(1), QStringLiteral("Groupe à risque moyen"));
    f.openPage(3);
    f.validate();
    f.openPage(4);
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(1));
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "orl_q2")->item(1));
    f.validate();
    QCOMPARE(f.verdict(4), QStringLiteral("Groupe à risque important"));
    f.ui->PageControl1->setCurrentIndex(0);

    f.setAge(61);
    // The prostate is reset to kToBeDetermined with seven advice lines even though the age still
    // puts it in range.
    QCOMPARE(f.verdict(1), kToBeDetermined); // the prostate is always re-set
    QCOMPARE(f.advice(1).size(), 7);
    QCOMPARE(f.verdict(3), kNotConcerned); // melanoma keeps its verdict
    QCOMPARE(f.verdict(4), QStringLiteral("Groupe à risque important"));
    f.setAge(50);
    // The mouth at 50 or less: "Non concerné" as the age gives it, without the lines of the
    // evaluation it replaces.
    QCOMPARE(f.verdict(4), kNotConcerned);
    // At 50 the mouth falls out of range, and its evaluated lines go with its verdict.
    QCOMPARE(f.advice(4).size(), 0);
    f.setAge(51);
    QCOMPARE(f.verdict(4), kToBeDetermined);
    QCOMPARE(f.verdict(1), kToBeDetermined);
}

// An age above the limit is lowered to 120 as typed, with no error box.
void TstProfile::typing150BringsTheAgeTo120()
{
    MainWindowFixture f;
    f.typeAge(QStringLiteral("150"));
    QCOMPARE(f.ui->p_age->text(), QStringLiteral("120"));
    QCOMPARE(f.ui->sbar->panelText(1), QStringLiteral("Age : 120 ans"));
    QCOMPARE(f.errorCount(), 0);
}

// A partial number is not yet an age: typing "60" must not pass a woman through age 6.
void TstProfile::typing60ForAWomanKeepsTheBreastVerdict()
{
    // The breast page is evaluated first so that a refresh at age 6, below the breast's lower age,
    // would show as a changed verdict or advice.
    MainWindowFixture f;
    f.setSex(1);
    f.openPage(7);
    f.validate();
    const QString evaluated = f.verdict(7);
    QVERIFY(evaluated != kNotConcerned);
    const QStringList lines = f.advice(7);
    f.ui->PageControl1->setCurrentIndex(0);
    f.typeAge(QStringLiteral("60"));
    QCOMPARE(f.verdict(7), evaluated);
    QCOMPARE(f.advice(7), lines);
    // The mouth reads kToBeDetermined, which only an age above 50 gives, so the refresh did run
    // once "60" was complete.
    QCOMPARE(f.verdict(4), kToBeDetermined);
    QCOMPARE(f.ui->sbar->panelText(1), QStringLiteral("Age : 60 ans"));
}

// A partial age waits for the focus to leave: the status bar still shows the starting 50, then the
// age is raised to 18 and pcb0, an over-40 box, ends up unticked.
void TstProfile::partialAgeIsRaisedWhenFocusLeaves()
{
    MainWindowFixture f;
    f.typeAge(QStringLiteral("6"));
    QCOMPARE(f.ui->sbar->panelText(1), QStringLiteral("Age : 50 ans")); // not refreshed yet
    f.ui->p_name->setFocus();
    QTRY_COMPARE(f.ui->p_age->text(), QStringLiteral("18"));
    QCOMPARE(f.ui->sbar->panelText(1), QStringLiteral("Age : 18 ans"));
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb0")->isChecked());
}

// An emptied age gives no box while typing; the next sex change gives exactly one box, with this
// text and the title "ZAL".
void TstProfile::emptiedAgeThenSexChangeGivesOneBox()
{
    MainWindowFixture f;
    f.typeAge(QString());
    QCOMPARE(f.errorCount(), 0);
    f.setSex(1);
    QCOMPARE(f.errorCount(), 1);
    QCOMPARE(f.messages.last().text,
        QStringLiteral("L'âge du patient manque : tapez-le dans l'en-tête."));
    QCOMPARE(f.messages.last().title, QStringLiteral("ZAL"));
    // sexeClick's own steps are done, the tabs following the sex among them; the refresh is not.
    QVERIFY(!f.ui->siteButtons[0]->isEnabled());
    // A woman's empty mirror for page 1 shows the sex change took effect even though the refresh
    // stopped at the missing age.
    QVERIFY(f.mirror(1).isEmpty());
    QVERIFY(!f.ui->PageControl1->isTabVisible(1));
    QVERIFY(f.ui->PageControl1->isTabVisible(6));
    QVERIFY(f.ui->PageControl1->isTabVisible(7));
}

// Letters are refused silently when typed, while pasted letters stay in the field and give one
// box; leaving the field and repainting must not add a second box.
void TstProfile::unreadableAgeGivesOneBoxPerAction()
{
    MainWindowFixture f;
    f.typeAge(QStringLiteral("abc"));
    QCOMPARE(f.errorCount(), 0); // typed letters are refused, without a box
    QCOMPARE(f.ui->p_age->text(), QString());
    f.ui->p_age->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(f.ui->p_age, Qt::Key_V, Qt::ControlModifier); // pasted letters are not
    QCOMPARE(f.errorCount(), 1);
    f.ui->p_name->setFocus();
    QCOMPARE(f.ui->p_age->text(), QStringLiteral("abc"));
    QCOMPARE(f.errorCount(), 1);
    f->repaint();
    QApplication::processEvents();
    QCOMPARE(f.errorCount(), 1); // painting never refreshes
}

// At 50 the mouth is out of range, so neither page button shows; a page in range shows both, and
// the synthesis page hides them again.
void TstProfile::buttonsShowOnEnteringAPage()
{
    MainWindowFixture f;
    f.openPage(4); // mouth at 50: "Non concerné"
    QVERIFY(!f.ui->SpeedButton1->isVisible() && !f.ui->SpeedButton2->isVisible());
    f.openPage(2);
    QVERIFY(f.ui->SpeedButton1->isVisible() && f.ui->SpeedButton2->isVisible());
    f.ui->PageControl1->setCurrentIndex(0);
    QVERIFY(!f.ui->SpeedButton1->isVisible() && !f.ui->SpeedButton2->isVisible());
    // Switching the tab directly, without the fixture's openPage, must show the buttons in the
    // same way.
    f.ui->PageControl1->setCurrentIndex(3); // as a user selecting the tab
    QVERIFY(f.ui->SpeedButton1->isVisible());
}

// After validating melanoma, SpeedButton1 stays visible; opening the same page again then hides
// it.
void TstProfile::buttonsKeepStateWhileThePageStaysActive()
{
    MainWindowFixture f;
    f.openPage(3);
    f.validate(); // melanoma, nothing ticked: "Non concerné"
    QCOMPARE(f.verdict(3), kNotConcerned);
    QVERIFY(f.ui->SpeedButton1->isVisible());
    f.openPage(3);
    QVERIFY(!f.ui->SpeedButton1->isVisible());
}

// Page indices 2 to 7 for a woman; the prostate, page 1, behaves differently and has its own test.
void TstProfile::pageResets_data()
{
    QTest::addColumn<int>("page");
    QTest::addRow("skin") << 2;
    QTest::addRow("melanoma") << 3;
    QTest::addRow("mouth") << 4;
    QTest::addRow("colorectal") << 5;
    QTest::addRow("cervix") << 6;
    QTest::addRow("breast") << 7;
}

// Answers are set on every page at 60, so validating any page gives a verdict other than
// kToBeDetermined; SpeedButton2 must then bring back that page's verdict and mirror, empty its
// advice, and clear its answers as the switch checks page by page.
void TstProfile::pageResets()
{
    QFETCH(int, page);
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(60);
    // A const reference to the ui still lets the setters run, because its members are pointers to
    // the controls.
    const auto &w = *f.ui;
    zal::testing::checkBoxNamed(w.TabSheet1, "pcb2")->setChecked(true);
    zal::testing::checkBoxNamed(w.TabSheet2, "mela1")->setChecked(true);
    zal::testing::radioGroupNamed(w.TabSheet3, "tabac")->setItemIndex(1);
    zal::testing::radioGroupNamed(w.TabSheet3, "orl_q2")->setItemIndex(1);
    zal::testing::checkBoxNamed(w.TabSheet3, "orl_q4")->setChecked(true);
    zal::testing::checkBoxNamed(w.TabSheet4, "colo_q9")->setChecked(true);
    zal::testing::checkBoxNamed(w.TabSheet5, "ut_q1")->setChecked(true);
    zal::testing::radioGroupNamed(w.TabSheet5, "ut_q2")->setItemIndex(1);
    zal::testing::checkBoxNamed(w.TabSheet6, "sein_q1")->setChecked(true);
    zal::testing::radioGroupNamed(w.TabSheet6, "sein_q3")->setItemIndex(2);
    zal::testing::radioGroupNamed(w.TabSheet6, "sein_q4")->setItemIndex(3);
    f.openPage(page);
    f.validate();
    QVERIFY(f.verdict(page) != kToBeDetermined);
    f.click(w.SpeedButton2);
    QCOMPARE(f.verdict(page), kToBeDetermined);
    QVERIFY(f.advice(page).isEmpty());
    QCOMPARE(f.mirror(page), kToBeDetermined);
    switch (page) {
    case 2:
        QVERIFY(!zal::testing::checkBoxNamed(w.TabSheet1, "pcb2")->isChecked());
        // pcb0 comes back ticked because at 60 the over-40 default applies again.
        QVERIFY(zal::testing::checkBoxNamed(w.TabSheet1, "pcb0")->isChecked());
        break;
    case 3:
        QVERIFY(!zal::testing::checkBoxNamed(w.TabSheet2, "mela1")->isChecked());
        break;
    case 4:
        QCOMPARE(zal::testing::radioGroupNamed(w.TabSheet3, "tabac")->itemIndex(), -1);
        QCOMPARE(zal::testing::radioGroupNamed(w.TabSheet3, "orl_q2")->itemIndex(), -1);
        QVERIFY(!zal::testing::checkBoxNamed(w.TabSheet3, "orl_q4")->isChecked());
        QVERIFY(zal::testing::checkBoxNamed(w.TabSheet3, "orl_q1")
                    ->isChecked()); // clearing runs no handler
        break;
    case 5:
        QVERIFY(!zal::testing::checkBoxNamed(w.TabSheet4, "colo_q9")->isChecked());
        // colo_q0 comes back ticked because 60 is above 45.
        QVERIFY(zal::testing::checkBoxNamed(w.TabSheet4, "colo_q0")->isChecked());
        break;
    case 6:
        QVERIFY(!zal::testing::checkBoxNamed(w.TabSheet5, "ut_q1")->isChecked());
        QCOMPARE(zal::testing::radioGroupNamed(w.TabSheet5, "ut_q2")->itemIndex(), 0);
        QVERIFY(!zal::testing::radioGroupNamed(w.TabSheet5, "ut_q2")->isEnabled());
        break;
    case 7:
        QVERIFY(!zal::testing::checkBoxNamed(w.TabSheet6, "sein_q1")->isChecked());
        QCOMPARE(zal::testing::radioGroupNamed(w.TabSheet6, "sein_q2")->itemIndex(), -1);
        QVERIFY(!zal::testing::radioGroupNamed(w.TabSheet6, "sein_q2")->isEnabled());
        QCOMPARE(zal::testing::radioGroupNamed(w.TabSheet6, "sein_q3")->itemIndex(), 0);
        QCOMPARE(zal::testing::radioGroupNamed(w.TabSheet6, "sein_q4")->itemIndex(), 0);
        break;
    }
}

// On the prostate page the reset clears the ticked answer but leaves the verdict as validated.
void TstProfile::prostateResetDoesNothing()
{
    MainWindowFixture f;
    f.setAge(60);
    f.openPage(1);
    f.click(zal::testing::checkBoxNamed(f.ui->ZAL1, "pros_a3"));
    f.validate();
    const QString verdict = f.verdict(1);
    f.click(f.ui->SpeedButton2);
    QCOMPARE(f.verdict(1), verdict);
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->ZAL1, "pros_a3")->isChecked());
}

// A woman's answers are set before switching to a man; the whole-form reset then clears the name,
// melanoma's answers and verdict, and brings back the age 50 and the man, but leaves the hidden
// woman pages' answers untouched.
void TstProfile::resetAllForAMan()
{
    MainWindowFixture f;
    f.setSex(1);
    zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q1")->setChecked(true);
    zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q3")->setItemIndex(1);
    f.setSex(0);
    f.ui->p_name->setText(QStringLiteral("Martin"));
    zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela5")->setChecked(true);
    f.openPage(3);
    f.validate();
    f.ui->PageControl1->setCurrentIndex(0);
    f.click(f.ui->SpeedButton10);
    QVERIFY(f.ui->p_name->text().isEmpty());
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela5")->isChecked());
    QCOMPARE(f.verdict(3), kToBeDetermined);
    // Melanoma's verdict is reset to kToBeDetermined, and the mouth reads kNotConcerned because
    // the reset's age of 50 is out of its range.
    QCOMPARE(f.verdict(4), kNotConcerned); // the refresh re-applies the defaults at 50
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q1")->isChecked());
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q3")->itemIndex(), 1);
    QCOMPARE(f.ui->p_age->text(), QStringLiteral("50"));
    QCOMPARE(f.ui->sexe->itemIndex(), 0);
}

// For a woman the same button clears the cervix and breast answers, resets the cervix verdict and
// mirror, and keeps the sex as woman.
void TstProfile::resetAllForAWoman()
{
    MainWindowFixture f;
    f.setSex(1);
    zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q1")->setChecked(true);
    zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q3")->setItemIndex(1);
    f.openPage(6);
    f.validate();
    f.ui->PageControl1->setCurrentIndex(0);
    f.click(f.ui->SpeedButton10);
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q1")->isChecked());
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q3")->itemIndex(), 0);
    QCOMPARE(f.verdict(6), kToBeDetermined);
    QCOMPARE(f.mirror(6), kToBeDetermined);
    QCOMPARE(f.ui->sexe->itemIndex(), 1);
}

// Every question or frame a page greys out opens as the question table's layout says, whatever
// decides it (the sex, the age, a box ticked): the pages, the Questionnaire and the reader of a
// record system's answers apply the same table. Read off the live controls, ages ascending.
void TstProfile::pagesOpenWhatTheLayoutOpens()
{
    namespace layout = zal::questiontable::layout;
    // The breast's questions stay open once an age opened them (the window starts at 50).
    const auto staysOpen = [](std::string_view name) {
        // The names that stay open once opened, so a lower age later must still find them enabled,
        // as breastQuestionsStayOpenOnceOpened checks.
        return name == "sein_q1" || name == "sein_q3" || name == "sein_q4";
    };
    // Each sex gets a fresh fixture, so the set of opened names starts empty for each.
    for (const bool woman : { false, true }) {
        MainWindowFixture f;
        f.setSex(woman ? 1 : 0);
        std::set<std::string> opened;
        // 50 matches the starting age, and each later age crosses one more threshold: 20 is under
        // 25, 26 over 25, 36 over 35, then 41, 46, 51 and 77.
        for (const int age : { 50, 20, 26, 36, 41, 46, 51, 77 }) {
            f.setAge(age);
            for (QWidget *control : f->findChildren<QWidget *>()) {
                const std::string name = control->objectName().toStdString();
                const layout::Gate gate = layout::gateOf(name);
                // Unnamed controls and those the layout never gates are skipped.
                if (name.empty() || gate.kind == layout::Gate::Kind::Always)
                    continue;
                // Looks the box up by name in the control's window; a box it cannot find counts as
                // unticked.
                const auto ticked = [&](std::string_view box) {
                    auto *button = control->window()->findChild<QAbstractButton *>(
                        QString::fromLatin1(box.data(), qsizetype(box.size())));
                    return button && button->isChecked();
                };
                bool open = layout::opens(gate, woman, age, ticked);
                // `opened` outlives each age step, so a staysOpen name opened at 50 is still
                // expected open at 20.
                if (staysOpen(name) && opened.contains(name))
                    open = true;
                if (open)
                    opened.insert(name);
                // A frame is open when the questions it holds are, whichever of them greys out.
                bool shownOpen = control->isEnabled();
                // A group box counts as open only if it and every named direct child are enabled;
                // unnamed children do not count.
                if (qobject_cast<QGroupBox *>(control)) {
                    for (const QWidget *question :
                        control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                        if (!question->objectName().isEmpty())
                            shownOpen = shownOpen && question->isEnabled();
                    }
                }
                // On failure the message gives the sex, the age, the control's name and the state
                // shown.
                QVERIFY2(shownOpen == open,
                    qPrintable(
                        QStringLiteral("%1, %2 ans, %3 %4")
                            .arg(woman ? QStringLiteral("femme") : QStringLiteral("homme"))
                            .arg(age)
                            .arg(control->objectName(),
                                shownOpen ? QStringLiteral("ouvert") : QStringLiteral("fermé"))));
            }
            // The follow-ups open once their box is ticked, and close again with it.
            const std::pair<const char *, int> boxes[] = { { "ut_q1", 6 }, { "sein_q1", 7 } };
            // Only for a woman, and only when the box is enabled at this age; `!woman`
            // short-circuits before the button is used.
            for (const auto &[box, page] : boxes) {
                auto *button = f->findChild<QAbstractButton *>(QLatin1String(box));
                if (!woman || !button->isEnabled())
                    continue;
                f.openPage(page);
                // Two clicks tick and then untick the box, leaving it as it was; after each click
                // every follow-up's enabled state must equal the box's checked state.
                for (int click = 0; click < 2; ++click) {
                    MainWindowFixture::click(button);
                    for (const char *followUp : layout::followUpsOf(box))
                        QCOMPARE(f->findChild<QWidget *>(QLatin1String(followUp))->isEnabled(),
                            button->isChecked());
                }
            }
        }
    }
}

// QTEST_MAIN supplies main, which runs every slot; the moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TstProfile)
#include "tst_profile.moc"
