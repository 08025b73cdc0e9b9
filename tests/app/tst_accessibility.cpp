// SPDX-License-Identifier: GPL-3.0-or-later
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
    void statusBarReadAsItsPanels();
    void verdictAnnouncedAfterValider();
    void riskGroupAnnouncedOnEnteringAPage();
    void wizardAnnouncesEachVerdictAndTheSynthesis();
    void announcerIsInvisible();
    void patientSaidOnceTheWindowIsActive_data();
    void patientSaidOnceTheWindowIsActive();
};

namespace {

// The notifications the window sends to assistive technology, by their text.
class Announcements {
public:
    Announcements()
    {
        s_current = this;
        m_previous = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() != QAccessible::ObjectShow || !s_current)
                return;
            QAccessibleInterface *object = event->accessibleInterface();
            if (object && object->role() == QAccessible::Notification)
                s_current->texts << object->text(QAccessible::Name);
        });
    }
    ~Announcements()
    {
        QAccessible::installUpdateHandler(m_previous);
        s_current = nullptr;
    }

    QStringList texts;

private:
    static inline Announcements *s_current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
};

// A 55-year-old woman on the skin carcinoma page ticks "Kératose solaire" with the keyboard.
void tickKeratosisAt55(MainWindowFixture &f)
{
    f.setSex(1);
    f.setAge(55);
    f.openPage(2);
    zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1")->setFocus();
    QTest::keyClick(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1"), Qt::Key_Space);
}

} // namespace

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
    tickKeratosisAt55(f);
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1")->isChecked());
    QTest::keyClick(
        zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1"), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.verdict(2), u"Groupe à risque majoré"_s);
    QCOMPARE(f.mirror(2), u"Groupe à risque majoré"_s);
    QCOMPARE(QApplication::focusWidget(), zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1"));
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1")
                ->isChecked()); // Ctrl+Entrée is not a toggle
}

void TstAccessibility::resetShortcutOnThePage()
{
    MainWindowFixture f;
    f.openPage(3);
    zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela1")->setFocus();
    QTest::keyClick(zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela1"), Qt::Key_Space);
    QTest::keyClick(
        zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela1"), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(f.ui->TabSheet2->isEvaluated());
    QTest::keyClick(
        zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela1"), Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(!zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela1")->isChecked());
    QCOMPARE(f.verdict(3), u"A déterminer"_s);
    QVERIFY(f.advice(3).isEmpty());
    QCOMPARE(QApplication::focusWidget(), zal::testing::checkBoxNamed(f.ui->TabSheet2, "mela1"));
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

void TstAccessibility::statusBarReadAsItsPanels()
{
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(55);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(f.ui->sbar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QStringList names;
    for (int i = 0; i < bar->childCount(); ++i) {
        if (bar->child(i)->role() == QAccessible::StaticText)
            names << bar->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(names.mid(0, 2), (QStringList { u"Femme"_s, u"Age : 55 ans"_s }));
}

void TstAccessibility::verdictAnnouncedAfterValider()
{
    MainWindowFixture f;
    tickKeratosisAt55(f);
    Announcements heard;
    QTest::keyClick(
        zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1"), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(heard.texts,
        (QStringList { u"Epithéliomas : Groupe à risque majoré. Inspection de la peau"_s }));
    QCOMPARE(QApplication::focusWidget(), zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1"));

    // The mouth page decides nothing without its tobacco and alcohol answers: they are named.
    f.setAge(60);
    f.openPage(4);
    heard.texts.clear();
    f.validate();
    QCOMPARE(heard.texts,
        (QStringList { u"Aucun groupe à risque décidé. Réponse manquante : Tabac, Alcool"_s }));
}

void TstAccessibility::riskGroupAnnouncedOnEnteringAPage()
{
    MainWindowFixture f;
    Announcements heard;
    f.openPage(4);
    f.ui->PageControl1->setCurrentIndex(2); // as by the tab row
    // The first site page entered also says the keys of the pages; later ones do not.
    QCOMPARE(heard.texts,
        (QStringList { u"Bouche et OroPharynx. Groupe à risque : Non concerné. Ctrl+Entrée : "
                       u"Valider. Ctrl+Suppr : remise à zéro de la page. Ctrl+Tab : page "
                       u"suivante."_s,
            u"Epithéliomas. Groupe à risque : A déterminer"_s }));
}

// A man of 50 answers "Valider" in each dialog: the skin verdicts once their dialog has closed,
// then the colorectal verdict, which ends the run, with every site of the synthesis.
void TstAccessibility::wizardAnnouncesEachVerdictAndTheSynthesis()
{
    MainWindowFixture f;
    Announcements heard;
    f->runWizard([](QuizDialog &dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.BitBtn1->click(); });
    });
    QCOMPARE(heard.texts.size(), 2);
    QVERIFY(heard.texts.at(0).startsWith(u"Epithéliomas : Groupe à rique moyen."_s));
    QVERIFY(heard.texts.at(0).contains(u"Mélanomes : Non concerné"_s));
    QVERIFY(heard.texts.at(1).startsWith(u"Cancer Colo-Rectal : Groupe à risque moyen."_s));
    QVERIFY(heard.texts.at(1).endsWith(
        u"Synthèse. Cancer de la Prostate : Non concerné. Epithéliomas : Groupe à rique moyen. "
        "Mélanomes : Non concerné. Cancer de la bouche et Oropharynx : Non concerné. "
        "Cancer Colo-Rectal : Groupe à risque moyen."_s.chopped(1)));
}

// Nothing of the announcer shows, takes the focus, or lies on a page that reports print.
void TstAccessibility::announcerIsInvisible()
{
    MainWindowFixture f;
    f.openPage(2);
    auto *announcer = f->findChild<QWidget *>(u"announcer"_s);
    QVERIFY(announcer);
    QCOMPARE(announcer->size(), QSize(0, 0));
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
    for (int page = 0; page < f.ui->PageControl1->count(); ++page)
        QVERIFY(!f.ui->PageControl1->widget(page)->isAncestorOf(announcer));
}

void TstAccessibility::patientSaidOnceTheWindowIsActive_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sex"); // 1 a woman, 0 a man, -1 not given
    QTest::addColumn<QString>("heard");
    QTest::addRow("a woman of 45")
        << u"Anne Lefèvre"_s << 1 << u"Patient : Anne Lefèvre. Femme. Age : 45 ans"_s;
    QTest::addRow("a man, no name") << QString() << 0 << u"Patient sans nom. Homme. Age : 45 ans"_s;
    QTest::addRow("sex not given")
        << u"Camille Roy"_s << -1 << u"Patient : Camille Roy. Sexe non renseigné. Age : 45 ans"_s;
}

// A patient handed over by the practice's software (or by a file opened) arrives while another
// window has the focus: she is named, as the header shows her, once the window is active.
void TstAccessibility::patientSaidOnceTheWindowIsActive()
{
    QFETCH(QString, name);
    QFETCH(int, sex);
    QFETCH(QString, heard);
    MainWindowFixture f;
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    Announcements announcements;
    zal::exchange::Patient patient;
    patient.name = name;
    if (sex >= 0)
        patient.woman = sex == 1;
    patient.age = 45;
    f->applyPatient(patient);
    QTest::qWait(800);
    QCOMPARE(announcements.texts.filter(u"Patient"_s), QStringList());
    QApplication::setActiveWindow(&f.main());
    QTRY_COMPARE(announcements.texts.filter(u"Patient"_s), QStringList { heard });
    QCOMPARE(f.ui->p_name->text(), name); // as the header shows it
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
