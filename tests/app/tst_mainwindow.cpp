// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at start-up and the evaluation of each site page through its real controls.
#include "mainwindowfixture.h"

#include <QDateEdit>
#include <QMenuBar>

using zal::testing::MainWindowFixture;

namespace {
// The verdict text a page shows when its site does not apply; the same text is expected from the
// page itself (verdict) and from its mirror (mirror), so one constant serves both checks.
const QString kNotConcerned = QStringLiteral("Non concerné");
// The exact advice for the prostate at average risk, in order and with the leading spaces of the
// dash lines; the list is compared whole after each "Valider", so any line added twice or lost
// would fail.
const QStringList kProstateAverageLines = { QStringLiteral("Toucher Rectal"),
    QStringLiteral("Périodicité : annuel"), QStringLiteral("Limite Sup fixée à 70 ans"),
    QStringLiteral("Si TR suspect :"), QStringLiteral(" - Dosage PSA"),
    QStringLiteral(" - Echo transrectale"), QStringLiteral(" - Avis Uro") };
} // namespace

// Each slot builds its own MainWindowFixture, so no window state carries from one test to the
// next; the tests drive the window through the fixture's helpers (setAge, setSex, openPage, click,
// validate) and read results back as verdict, advice and mirror per page index.
class TstMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpState();
    void menuEntries();
    void windowIsFixed();

    void prostateAverageRiskAfterValider();
    void prostateAgeButtonsFollowTheAge();

    void skinPageEvaluatesFactors();
    void skinAgeBoxCannotBeClicked();
    void unreadableAgeValiderChangesNothing_data();
    void unreadableAgeValiderChangesNothing();
    void melanomaPageEvaluatesFindings();
    void mouthPageEvaluatesAnswers();
    void mouthUnansweredDoesNothing();
    void mouthEmptiedAgeChangesNothing();
    void mouthTobaccoMirrorFollowsLastAnswer();
    void colorectalPageEvaluatesHistory();
    void colorectalEmptiedAgeChangesNothing();
    void colorectalGynaecologicalBoxKeptForAMan();
    void cervixPageEvaluatesAndKeepsGreyedAnswers();
    void breastPageEvaluatesAndForcesEarlyPregnancy();
    void validerTwiceNeverDoublesLines_data();
    void validerTwiceNeverDoublesLines();
};

void TstMainWindow::startUpState()
{
    MainWindowFixture f;
    // The expected title is built by literal concatenation, so ZAL_PROJECT_VERSION must expand to
    // a string literal for this to compile.
    QCOMPARE(f->windowTitle(), QStringLiteral("Zal " ZAL_PROJECT_VERSION));
    QCOMPARE(f.ui->PageControl1->currentIndex(), 0);
    // Eight tabs: the synthesis at index 0 and seven site pages at 1 to 7, the indexes that
    // verdict, advice, mirror and openPage take throughout these tests.
    QCOMPARE(f.ui->PageControl1->count(), 8);
    // Both speed buttons are hidden on the synthesis page; prostateAverageRiskAfterValider shows
    // SpeedButton1 appearing once a site page is opened.
    QVERIFY(!f.ui->SpeedButton1->isVisible());
    QVERIFY(!f.ui->SpeedButton2->isVisible());
    QCOMPARE(f.ui->DateTimePicker1->date(), QDate::currentDate());
    QVERIFY(f.ui->p_name->text().isEmpty());
    // Sex item 0 is the default, and the status bar's first panel names it "Homme"; the second
    // panel repeats the default age of 50.
    QCOMPARE(f.ui->sexe->itemIndex(), 0);
    QCOMPARE(f.ui->p_age->text(), QStringLiteral("50"));
    QCOMPARE(f.ui->sbar->panelText(0), QStringLiteral("Homme"));
    QCOMPARE(f.ui->sbar->panelText(1), QStringLiteral("Age : 50 ans"));

    const QStringList tabs = { QStringLiteral("S&ynthèse"), QStringLiteral("&Prostate"),
        QStringLiteral("&Epithéliomas"), QStringLiteral("&Mélanomes"),
        QStringLiteral("&Bouche et OroPharynx"), QStringLiteral("&Colo - Rectal"),
        QStringLiteral("Col &utérus"), QStringLiteral("&Sein") };
    for (int i = 0; i < tabs.size(); ++i)
        QCOMPARE(f.ui->PageControl1->tabText(i), tabs.at(i));
    // For a man the cervix (6) and breast (7) tabs are hidden while the prostate (1) is shown;
    // tests of pages 6 and 7 first call setSex(1).
    QVERIFY(f.ui->PageControl1->isTabVisible(1));
    QVERIFY(!f.ui->PageControl1->isTabVisible(6));
    QVERIFY(!f.ui->PageControl1->isTabVisible(7));

    // The first refresh's defaults for a man of 50.
    QCOMPARE(f.verdict(1), kNotConcerned);
    QCOMPARE(f.verdict(2), QStringLiteral("A déterminer"));
    QCOMPARE(f.verdict(3), QStringLiteral("A déterminer"));
    QCOMPARE(f.verdict(4), kNotConcerned);
    QCOMPARE(f.verdict(5), QStringLiteral("A déterminer"));
    QCOMPARE(f.verdict(6), QStringLiteral("A déterminer"));
    QCOMPARE(f.verdict(7), QStringLiteral("A déterminer"));
    // The mirrors of the hidden pages 6 and 7 stay empty rather than showing a verdict.
    QCOMPARE(f.mirror(1), kNotConcerned);
    QVERIFY(f.mirror(6).isEmpty() && f.mirror(7).isEmpty());
    // At 50, pcb0 is ticked and pcb1 enabled; skinAgeBoxCannotBeClicked shows both follow the age,
    // since at 30 pcb0 cannot be ticked and pcb1 is greyed.
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb0")->isChecked()
        && zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1")->isEnabled());
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q0")->isChecked());
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet6, "sein_q0")->isChecked()
        && zal::testing::checkBoxNamed(f.ui->TabSheet6, "sein_q1")->isEnabled());
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet3, "orl_q0")->isChecked()
        && !zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->isEnabled());
    // siteButtons are indexed from the first site page, so buttons 5 and 6 belong to the hidden
    // pages 6 and 7, just as mirrors[1] belongs to page 2 in skinPageEvaluatesFactors.
    QVERIFY(f.ui->siteButtons[0]->isEnabled());
    QVERIFY(!f.ui->siteButtons[5]->isEnabled() && !f.ui->siteButtons[6]->isEnabled());
    QVERIFY(f.messages.isEmpty());
}

void TstMainWindow::menuEntries()
{
    MainWindowFixture f;
    // Loading and saving are disabled, yet their file dialogs are still configured: suffix "zal",
    // filter "ZAL (*.zal)" and a starting folder ending in '/'.
    QVERIFY(!f.ui->Charger1->isEnabled());
    QVERIFY(!f.ui->Sauver1->isEnabled());
    for (QAction *action :
        { f.ui->Pressepapier1, f.ui->Imprimer1, f.ui->Quitter1, f.ui->Aide1, f.ui->Infos1 })
        QVERIFY(action->isEnabled());
    QCOMPARE(f.ui->Charger1->text(), QStringLiteral("&Charger"));
    QCOMPARE(f.ui->Sauver1->text(), QStringLiteral("&Enregistrer"));
    QCOMPARE(f->openDialogSettings().defaultSuffix, QStringLiteral("zal"));
    QCOMPARE(f->saveDialogSettings().filter, QStringLiteral("ZAL (*.zal)"));
    QVERIFY(f->openDialogSettings().initialDir.endsWith(QLatin1Char('/')));
    QVERIFY(f->isVisible());
    // Quitter is checked by the window becoming hidden, not by the application exiting, so the
    // test process keeps running.
    f.ui->Quitter1->trigger();
    QVERIFY(!f->isVisible());
}

void TstMainWindow::windowIsFixed()
{
    MainWindowFixture f;
    // The central widget has a fixed 667 by 394 size, and equal minimum and maximum sizes with no
    // maximize button keep the window from being resized.
    QCOMPARE(f->centralWidget()->size(), QSize(667, 394));
    QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(f->minimumSize(), f->maximumSize());
}

void TstMainWindow::prostateAverageRiskAfterValider()
{
    MainWindowFixture f;
    // Setting the age alone already selects pros_a2 and enables pros_a3, but the verdict stays "A
    // déterminer" until "Valider" is pressed on the page.
    f.setAge(51);
    QVERIFY(zal::testing::findNamed<zal::toolkit::TRadioButton>(*f.ui->ZAL1, "pros_a2")->isChecked()
        && zal::testing::checkBoxNamed(f.ui->ZAL1, "pros_a3")->isEnabled());
    QCOMPARE(f.verdict(1), QStringLiteral("A déterminer"));
    f.openPage(1);
    QVERIFY(f.ui->SpeedButton1->isVisible());
    f.validate();
    QCOMPARE(f.verdict(1), QStringLiteral("Groupe à risque moyen"));
    QCOMPARE(f.advice(1), kProstateAverageLines);
    QCOMPARE(f.mirror(1), QStringLiteral("Groupe à risque moyen"));
    // A second "Valider" must give the same seven lines, not fourteen.
    f.validate();
    QCOMPARE(f.advice(1), kProstateAverageLines);

    // Ticking pros_a3 turns the result into "Non concerné" with a single advice line, but only
    // after the next "Valider".
    f.click(zal::testing::checkBoxNamed(f.ui->ZAL1, "pros_a3"));
    QCOMPARE(f.verdict(1), QStringLiteral("Groupe à risque moyen")); // nothing until "Valider"
    f.validate();
    QCOMPARE(f.verdict(1), kNotConcerned);
    QCOMPARE(f.advice(1), QStringList { QStringLiteral("Pas de dépistage proposé") });
    QCOMPARE(f.mirror(1), kNotConcerned);
}

void TstMainWindow::prostateAgeButtonsFollowTheAge()
{
    MainWindowFixture f;
    // At 45 a click on pros_a2, at (6, 8) inside the button, is undone: pros_a1 stays selected and
    // pros_a3 stays greyed, so the age decides these buttons, not the click.
    f.setAge(45);
    f.openPage(1);
    QTest::mouseClick(zal::testing::findNamed<zal::toolkit::TRadioButton>(*f.ui->ZAL1, "pros_a2"),
        Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(
        zal::testing::findNamed<zal::toolkit::TRadioButton>(*f.ui->ZAL1, "pros_a1")->isChecked());
    QVERIFY(
        !zal::testing::findNamed<zal::toolkit::TRadioButton>(*f.ui->ZAL1, "pros_a2")->isChecked());
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->ZAL1, "pros_a3")->isEnabled());
}

void TstMainWindow::skinPageEvaluatesFactors()
{
    MainWindowFixture f;
    // At 41 with no factor ticked the skin page gives average risk and three lines; ticking pcb6
    // raises it to "majoré" with six lines, the fourth being "Si dépistage positif : ".
    f.setAge(41);
    f.openPage(2);
    f.validate();
    QCOMPARE(f.verdict(2), QStringLiteral("Groupe à rique moyen"));
    QCOMPARE(f.advice(2),
        (QStringList { QStringLiteral("Inspection de la peau"),
            QStringLiteral("Périodicité : tous les 10 ans"),
            QStringLiteral("Limite fixée à 70 ans") }));
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb6"));
    f.validate();
    QCOMPARE(f.verdict(2), QStringLiteral("Groupe à risque majoré"));
    QCOMPARE(f.advice(2).size(), 6);
    QCOMPARE(f.advice(2).at(3), QStringLiteral("Si dépistage positif : "));
    QCOMPARE(f.mirror(2), QStringLiteral("Groupe à risque majoré"));
    // The risk panel's tooltip names what decided the verdict, here the factor ticked through
    // pcb6, and the page's mirror on the synthesis page carries the same tooltip.
    QVERIFY(f.ui->TabSheet1->riskPanel()->toolTip().startsWith(QStringLiteral("Décidé par : ")));
    QVERIFY(
        f.ui->TabSheet1->riskPanel()->toolTip().contains(QStringLiteral("Activités de plein air")));
    QCOMPARE(f.ui->mirrors[1]->toolTip(), f.ui->TabSheet1->riskPanel()->toolTip());

    // At 40 the factors are greyed out but a tick left from before still counts.
    f.setAge(40);
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb6")->isEnabled()
        && zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb6")->isChecked());
    f.openPage(2);
    f.validate();
    QCOMPARE(f.verdict(2), QStringLiteral("Groupe à risque majoré"));
    // At 39 the same tick no longer counts and the page is not concerned, so the age limit for
    // this page lies between 39 and 40.
    f.setAge(39);
    f.openPage(2);
    f.validate();
    QCOMPARE(f.verdict(2), kNotConcerned);
}

void TstMainWindow::skinAgeBoxCannotBeClicked()
{
    MainWindowFixture f;
    f.openPage(2);
    // At 50 a click leaves pcb0 ticked and at 30 leaves it unticked: the box shows the age,
    // whatever the click.
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb0"));
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb0")->isChecked());
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1")->isEnabled());
    f.setAge(30);
    f.openPage(2);
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb0"));
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb0")->isChecked());
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1")->isEnabled());
}

void TstMainWindow::unreadableAgeValiderChangesNothing_data()
{
    QTest::addColumn<int>("page");
    // The pages whose rules read the age; the breast page needs sex 1, so the test sets it for
    // every row.
    QTest::addRow("skin carcinoma") << 2;
    QTest::addRow("colorectal") << 5;
    QTest::addRow("breast") << 7;
}

// The rules that read the age say the header holds none before anything changes: the verdict
// keeps its strategy lines.
void TstMainWindow::unreadableAgeValiderChangesNothing()
{
    QFETCH(int, page);
    MainWindowFixture f;
    f.setSex(1);
    f.openPage(page);
    f.validate();
    const QString before = f.verdict(page);
    const QStringList advice = f.advice(page);
    const QString note = f.ui->sitePage(page)->decisionNote();
    QVERIFY(!advice.isEmpty());
    // Emptying the age field raises no error by itself; only the following "Valider" counts one,
    // shows the message, and leaves verdict, advice and decision note exactly as they were.
    f.typeAge(QString());
    QCOMPARE(f.errorCount(), 0); // emptying the field changes nothing by itself
    f.openPage(page);
    f.validate();
    QCOMPARE(f.errorCount(), 1);
    QCOMPARE(f.messages.last().text,
        QStringLiteral("L'âge du patient manque : tapez-le avant d'évaluer."));
    QCOMPARE(f.advice(page), advice);
    QCOMPARE(f.verdict(page), before);
    QCOMPARE(f.ui->sitePage(page)->decisionNote(), note);
}

void TstMainWindow::melanomaPageEvaluatesFindings()
{
    MainWindowFixture f;
    // A man of 50 with nothing ticked gets "Non concerné" and three lines, and reopening the page
    // then hides "Valider".
    f.openPage(3);
    f.validate();
    QCOMPARE(f.verdict(3), kNotConcerned);
    QCOMPARE(f.advice(3).size(), 3);
    f.openPage(3);
    QVERIFY(!f.ui->SpeedButton1->isVisible()); // a "Non concerné" page hides "Valider" on entry
    f->raz_mela();
    f.openPage(3);
    // After raz_mela and reopening, ticking mela3 and mela4 is enough for "majoré", whose first
    // line sets the age of 30.
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela3"));
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela4"));
    f.validate();
    QCOMPARE(f.verdict(3), QStringLiteral("Groupe à risque majoré"));
    QCOMPARE(f.advice(3).first(),
        QStringLiteral("A partir de 30 ans : examen médical en collaboration avec dermato"));
    QCOMPARE(f.mirror(3), QStringLiteral("Groupe à risque majoré"));
}

void TstMainWindow::mouthPageEvaluatesAnswers()
{
    MainWindowFixture f;
    f.setAge(60);
    f.openPage(4);
    // At 60, tabac item 1 with orl_q2 item 0 gives "majoré"; changing orl_q2 to item 1 raises it
    // to "important" with four lines.
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(1));
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "orl_q2")->item(0));
    f.validate();
    QCOMPARE(f.verdict(4), QStringLiteral("Groupe à risque majoré"));
    QCOMPARE(f.advice(4).last(), QStringLiteral("Périodicité : annuelle"));
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "orl_q2")->item(1));
    f.validate();
    QCOMPARE(f.verdict(4), QStringLiteral("Groupe à risque important"));
    QCOMPARE(f.advice(4).size(), 4);
    QCOMPARE(f.mirror(4), QStringLiteral("Groupe à risque important"));
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet3, "orl_q0"));
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet3, "orl_q0")
                ->isChecked()); // shows the age, whatever the click
}

// With tabac answered but orl_q2 not, "Valider" leaves the page at "A déterminer" with no advice
// and counts no error, unlike a missing age, which counts one.
void TstMainWindow::mouthUnansweredDoesNothing()
{
    MainWindowFixture f;
    f.setAge(60);
    f.openPage(4);
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(0));
    f.validate();
    QCOMPARE(f.verdict(4), QStringLiteral("A déterminer"));
    QVERIFY(f.advice(4).isEmpty());
    QCOMPARE(f.errorCount(), 0);
}

void TstMainWindow::mouthEmptiedAgeChangesNothing()
{
    MainWindowFixture f;
    f.setAge(60);
    f.openPage(4);
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(0));
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "orl_q2")->item(0));
    f.validate();
    const QStringList lines = f.advice(4);
    // At 60, tabac item 1 with orl_q2 item 0 would give "majoré" (mouthPageEvaluatesAnswers); with
    // the age emptied the same "Valider" counts one error and keeps the "moyen" result of the
    // earlier answers.
    f.typeAge(QString());
    f.openPage(4);
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(1));
    f.validate();
    QCOMPARE(f.errorCount(), 1);
    QCOMPARE(f.advice(4), lines);
    QCOMPARE(f.verdict(4), QStringLiteral("Groupe à risque moyen"));
}

void TstMainWindow::mouthTobaccoMirrorFollowsLastAnswer()
{
    MainWindowFixture f;
    f.setAge(60);
    f.openPage(4);
    // orl_q1 follows the latest tabac answer: item 1 ticks it, item 0 unticks and hides it.
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(1));
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet3, "orl_q1")->isChecked());
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(0));
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet3, "orl_q1")->isChecked());
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet3, "orl_q1")->isVisible());
}

void TstMainWindow::colorectalPageEvaluatesHistory()
{
    MainWindowFixture f;
    f.setAge(45);
    f.openPage(5);
    // At 45 colo_q0 is unticked where at 50 it was ticked (startUpState), and clicking it later
    // changes nothing, so it shows the age.
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q0")->isChecked());
    f.validate();
    QCOMPARE(f.verdict(5), QStringLiteral("Groupe à risque moyen"));
    // The average-risk advice holds "Périodicité : annuelle" twice, so counting two checks both
    // lines, not just one.
    QCOMPARE(f.advice(5).count(QStringLiteral("Périodicité : annuelle")), 2);
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q3"));
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q1"));
    f.validate();
    QCOMPARE(f.verdict(5), QStringLiteral("Groupe à risque important"));
    QCOMPARE(f.mirror(5), QStringLiteral("Groupe à risque important"));
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q0"));
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q0")->isChecked());
}

void TstMainWindow::colorectalEmptiedAgeChangesNothing()
{
    MainWindowFixture f;
    // At the default 50 the page gives "moyen"; after the age is emptied, ticking colo_q3 and
    // pressing "Valider" counts one error and the saved lines and verdict stay.
    f.openPage(5);
    f.validate();
    const QStringList lines = f.advice(5);
    f.typeAge(QString());
    f.openPage(5);
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q3"));
    f.validate();
    QCOMPARE(f.errorCount(), 1);
    QCOMPARE(f.advice(5), lines);
    QCOMPARE(f.verdict(5), QStringLiteral("Groupe à risque moyen"));
}

void TstMainWindow::colorectalGynaecologicalBoxKeptForAMan()
{
    MainWindowFixture f;
    f.setSex(1);
    f.openPage(5);
    // colo_q2 is ticked as a woman; after switching to a man it is greyed but still ticked, and it
    // still counts: the verdict is "majoré".
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q2"));
    f.ui->PageControl1->setCurrentIndex(0);
    f.setSex(0);
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q2")->isEnabled());
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q2")->isChecked());
    f.openPage(5);
    f.validate();
    QCOMPARE(f.verdict(5), QStringLiteral("Groupe à risque majoré"));
}

void TstMainWindow::cervixPageEvaluatesAndKeepsGreyedAnswers()
{
    MainWindowFixture f;
    f.setSex(1);
    f.openPage(6);
    // Ticking ut_q1 enables ut_q2 and gives "moyen"; after ut_q2 item 1 and ut_q4 are answered,
    // unticking ut_q1 greys both but keeps their answers, and the page becomes "Non concerné".
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q1"));
    QVERIFY(zal::testing::radioGroupNamed(f.ui->TabSheet5, "ut_q2")->isEnabled());
    f.validate();
    QCOMPARE(f.verdict(6), QStringLiteral("Groupe à risque moyen"));
    QCOMPARE(f.advice(6).first(), QStringLiteral("à partir du début de l'activité sexuelle"));
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet5, "ut_q2")->item(1));
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q4"));
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q1"));
    QVERIFY(!zal::testing::radioGroupNamed(f.ui->TabSheet5, "ut_q2")->isEnabled()
        && !zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q4")->isEnabled());
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet5, "ut_q2")->itemIndex(), 1);
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q4")->isChecked());
    f.validate();
    QCOMPARE(f.verdict(6), kNotConcerned);
    QCOMPARE(f.mirror(6), kNotConcerned);
}

void TstMainWindow::breastPageEvaluatesAndForcesEarlyPregnancy()
{
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(30);
    f.openPage(7);
    // Ticking sein_q1 enables sein_q2 with item 1 already chosen; at 30 a click on item 0 falls
    // back to item 1.
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet6, "sein_q1"));
    QVERIFY(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q2")->isEnabled());
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q2")->itemIndex(), 1);
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q2")->item(0));
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q2")->itemIndex(),
        1); // under 35 "1ère après 35 ans" cannot stay
    f.validate();
    QCOMPARE(f.verdict(7), QStringLiteral("Groupe à rique moyen"));
    // The average-risk advice ends with an empty line, part of the four expected.
    QCOMPARE(f.advice(7),
        (QStringList { QStringLiteral("à partir de  35 ans : auto-examen"),
            QStringLiteral("Examen médical"), QStringLiteral("Périodicité : annuelle"),
            QString() }));
    QCOMPARE(f.mirror(7), QStringLiteral("Groupe à rique moyen"));
    // Unlike the cervix page, unticking sein_q1 both greys sein_q2 and clears its choice to -1.
    f.click(zal::testing::checkBoxNamed(f.ui->TabSheet6, "sein_q1"));
    QVERIFY(!zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q2")->isEnabled());
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet6, "sein_q2")->itemIndex(), -1);
}

void TstMainWindow::validerTwiceNeverDoublesLines_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("sex");
    // Sex 1 only for the cervix and breast rows, since those pages are hidden for a man.
    QTest::addRow("prostate") << 1 << 0;
    QTest::addRow("skin") << 2 << 0;
    QTest::addRow("melanoma") << 3 << 0;
    QTest::addRow("mouth") << 4 << 0;
    QTest::addRow("colorectal") << 5 << 0;
    QTest::addRow("cervix") << 6 << 1;
    QTest::addRow("breast") << 7 << 1;
}

void TstMainWindow::validerTwiceNeverDoublesLines()
{
    QFETCH(int, page);
    QFETCH(int, sex);
    MainWindowFixture f;
    f.setSex(sex);
    f.setAge(60);
    f.openPage(page);
    // The mouth page needs both answers and the cervix page needs ut_q1, or the first "Valider"
    // gives no advice and the comparison would prove nothing.
    if (page == 4) {
        f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(0));
        f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "orl_q2")->item(0));
    }
    if (page == 6)
        f.click(zal::testing::checkBoxNamed(f.ui->TabSheet5, "ut_q1"));
    f.validate();
    const QStringList once = f.advice(page);
    // A non-empty first result, so an equal second one shows the lines were replaced, not
    // appended.
    QVERIFY(!once.isEmpty());
    f.validate();
    QCOMPARE(f.advice(page), once);
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
