// What a keyboard and screen-reader user gets: the status bar's buttons reached by shortcuts that
// leave the focus where it is, and the verdicts announced to assistive technology.
#include "mainwindowfixture.h"
#include "questionnaire/quizdialog.h"

#include <QAccessible>
#include <QTimer>

using zal::questionnaire::QuizDialog;
using zal::testing::MainWindowFixture;
using namespace Qt::StringLiterals;

class TstAccessibility : public QObject {
    Q_OBJECT

private slots:
    void shortcutsNamedInTooltips();
    void validateShortcutKeepsTheFocus();
    void resetShortcutOnThePage();
    void shortcutsDoNothingWhereTheButtonsAreHidden();
    void resetShortcutInADialog();
};

void TstAccessibility::shortcutsNamedInTooltips()
{
    MainWindowFixture f;
    QCOMPARE(f.ui->SpeedButton1->toolTip(), u"Calcul du groupe à risque (Ctrl+Entrée)"_s);
    QCOMPARE(f.ui->SpeedButton2->toolTip(), u"Remise à zéro (Ctrl+Suppr)"_s);
    QCOMPARE(f.ui->SpeedButton1->focusPolicy(), Qt::NoFocus); // never takes the focus
    QCOMPARE(f.ui->SpeedButton2->focusPolicy(), Qt::NoFocus);
}

// A 55-year-old woman ticks "Kératose solaire" and validates by the keyboard.
void TstAccessibility::validateShortcutKeepsTheFocus()
{
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(55);
    f.openPage(2);
    f.ui->TabSheet1->pcb1->setFocus();
    QTest::keyClick(f.ui->TabSheet1->pcb1, Qt::Key_Space);
    QVERIFY(f.ui->TabSheet1->pcb1->isChecked());
    QTest::keyClick(f.ui->TabSheet1->pcb1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.verdict(2), u"Groupe à risque majoré"_s);
    QCOMPARE(f.mirror(2), u"Groupe à risque majoré"_s);
    QCOMPARE(QApplication::focusWidget(), f.ui->TabSheet1->pcb1);
    QVERIFY(f.ui->TabSheet1->pcb1->isChecked()); // Ctrl+Entrée is not a toggle
}

void TstAccessibility::resetShortcutOnThePage()
{
    MainWindowFixture f;
    f.openPage(3);
    f.ui->TabSheet2->mela1->setFocus();
    QTest::keyClick(f.ui->TabSheet2->mela1, Qt::Key_Space);
    QTest::keyClick(f.ui->TabSheet2->mela1, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(f.ui->TabSheet2->isEvaluated());
    QTest::keyClick(f.ui->TabSheet2->mela1, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(!f.ui->TabSheet2->mela1->isChecked());
    QCOMPARE(f.verdict(3), u"A déterminer"_s);
    QVERIFY(f.advice(3).isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.ui->TabSheet2->mela1);
}

// On the synthesis page, and on a "Non concerné" page, the buttons are hidden: so are their
// shortcuts.
void TstAccessibility::shortcutsDoNothingWhereTheButtonsAreHidden()
{
    MainWindowFixture f;
    f.ui->p_name->setFocus();
    QTest::keyClick(f.ui->p_name, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(f.ui->p_name, Qt::Key_Delete, Qt::ControlModifier);
    for (int page = 1; page <= 5; ++page)
        QVERIFY(!f.ui->sitePage(page)->isEvaluated());
    f.openPage(4); // the mouth at 50: "Non concerné"
    QVERIFY(!f.ui->SpeedButton1->isVisible());
    f.ui->TabSheet3->setFocus();
    QTest::keyClick(f.ui->TabSheet3, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.verdict(4), u"Non concerné"_s);
    QVERIFY(!f.ui->TabSheet3->isEvaluated());
}

void TstAccessibility::resetShortcutInADialog()
{
    MainWindowFixture f;
    bool resetByKeyboard = false;
    bool stillOpen = false;
    f->runWizard([&](QuizDialog &dialog) {
        QTimer::singleShot(0, &dialog, [&] {
            if (dialog.objectName() == u"qpeau"_s) {
                auto *box = dialog.findChild<QAbstractButton *>(u"pcb1"_s);
                box->setChecked(true);
                QCOMPARE(dialog.SpeedButton2->toolTip(), u"Remise à zéro (Ctrl+Suppr)"_s);
                QApplication::setActiveWindow(&dialog);
                QTest::keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
                resetByKeyboard = !box->isChecked();
                stillOpen = dialog.isVisible();
            }
            dialog.BitBtn1->click();
        });
    });
    QVERIFY(resetByKeyboard);
    QVERIFY(stillOpen);
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
