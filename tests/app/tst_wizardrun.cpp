// SPDX-License-Identifier: GPL-3.0-or-later
// The guided questionnaire run from the real main window: mouse, keyboard only, and what screen
// readers are told.
#include "mainwindowfixture.h"

#include "questionnaire/quizcolo.h"
#include "questionnaire/quizdialog.h"
#include "questionnaire/quizorl.h"
#include "questionnaire/quizpeau.h"
#include "questionnaire/quizsein.h"
#include "questionnaire/quizut.h"
#include "questionnaire/wizard.h"
#include "toolkit/announcer.h"
#include "toolkit/screenreader.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>

using zal::questionnaire::QuizDialog;
using zal::testing::MainWindowFixture;
using namespace Qt::StringLiterals;

namespace {

// Answers each modal dialog of a run as it opens, in the order they open.
class DialogDriver : public QObject {
public:
    using Step = std::function<void(QuizDialog &)>;

    explicit DialogDriver(Step step)
        : m_step(std::move(step))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogDriver::poll);
        m_timer.start(5);
    }

    QStringList shown;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QuizDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_current)
            return;
        m_current = dialog;
        shown.append(dialog->objectName());
        QApplication::setActiveWindow(dialog);
        m_step(*dialog);
        m_current = nullptr;
    }

    Step m_step;
    QTimer m_timer;
    QuizDialog *m_current = nullptr;
};

void typeKey(QWidget *dialog, Qt::Key key)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target && dialog->isAncestorOf(target) ? target : dialog, key);
}

// Every control the keyboard can reach has a name a screen reader can say.
QStringList unnamedFocusableControls(QWidget *root)
{
    QStringList unnamed;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(root))
            continue;
        if (qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
            continue; // a spin box or date field speaks for its inner editor
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(QStringLiteral("%1 (%2)").arg(
                widget->objectName(), QString::fromLatin1(widget->metaObject()->className())));
    }
    return unnamed;
}

// Whether a screen reader runs, as the program will see it for the test's length.
class ScreenReader {
public:
    explicit ScreenReader(bool running) { zal::toolkit::setScreenReaderRunningForTesting(running); }
    ~ScreenReader() { zal::toolkit::setScreenReaderRunningForTesting(std::nullopt); }
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;
};

// What a man of 50 saw of a run: the dialogs in the order they showed, and the milliseconds from
// what was done during the pause to the colorectal dialog showing (-1 if it never did).
struct PauseOutcome {
    QStringList shown;
    qint64 gap = -1;
};

// A screen reader listens to a man of 50 running the Wizard. Once the skin dialog's "Valider" has
// closed it and the main window is active again, its verdicts are being said and the colorectal
// dialog waits: `duringPause` then acts as the user would.
PauseOutcome actDuringPause(
    MainWindowFixture &f, const std::function<void()> &duringPause, bool *inPause)
{
    QElapsedTimer sinceAct;
    qint64 gap = -1;
    bool acted = false; // once: a second skin dialog would be a second run
    auto step = [&](QuizDialog &dialog) {
        if (dialog.objectName() != QStringLiteral("qpeau") || acted) {
            gap = sinceAct.isValid() ? sinceAct.elapsed() : -1;
            f.click(dialog.BitBtn1);
            return;
        }
        acted = true;
        f.click(dialog.BitBtn1);
        QTimer::singleShot(0, &f.main(), [&f] { QApplication::setActiveWindow(&f.main()); });
        QTimer::singleShot(300, &f.main(), [&] {
            *inPause = zal::questionnaire::wizardRunning() && !QApplication::activeModalWidget()
                && zal::toolkit::TAnnouncer::current()->text().startsWith(u"Epithéliomas : ");
            duringPause();
            sinceAct.start();
        });
    };
    const DialogDriver driver(step);
    f.click(f.ui->BitBtn1);
    return { driver.shown, gap };
}

// What the skin dialog's verdicts take to say: the pause a screen reader gets at most.
int skinPauseMs()
{
    return zal::toolkit::speakingTimeMs(zal::toolkit::TAnnouncer::current()->text());
}

} // namespace

class TstWizardRun : public QObject {
    Q_OBJECT

private slots:
    void mirrorsFollowTheDialogsOnlyAtTheEnd();
    void youngWomanGetsTheBreastVerdictDirectly();
    void wholeRunByKeyboard();
    void everyFocusableControlHasAName();
    void riskPanelsTellWhatDecided();
    void noPauseWithoutAScreenReader_data();
    void noPauseWithoutAScreenReader();
    void keyDuringPauseStillWorks();
    void keyEndingPauseIsNotLost();
    void wizardPressedDuringPauseStartsNoSecondRun();
    void windowClosedDuringPauseEndsTheRun();
};

void TstWizardRun::mirrorsFollowTheDialogsOnlyAtTheEnd()
{
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(60);
    const QStringList before
        = { f.mirror(2), f.mirror(3), f.mirror(4), f.mirror(5), f.mirror(6), f.mirror(7) };
    QStringList seenDuringRun;
    DialogDriver driver([&](QuizDialog &dialog) {
        if (auto *skin = qobject_cast<zal::questionnaire::Tqpeau *>(&dialog))
            zal::testing::checkBoxNamed(skin, "mela6")->setChecked(true);
        if (auto *colo = qobject_cast<zal::questionnaire::Tqcolo *>(&dialog))
            zal::testing::checkBoxNamed(colo, "colo_q3")->setChecked(true);
        if (auto *cervix = qobject_cast<zal::questionnaire::Tqut *>(&dialog))
            zal::testing::checkBoxNamed(cervix, "ut_q1")->setChecked(true);
        f.click(dialog.BitBtn1);
        seenDuringRun
            = { f.mirror(2), f.mirror(3), f.mirror(4), f.mirror(5), f.mirror(6), f.mirror(7) };
    });
    f.click(f.ui->BitBtn1);
    QCOMPARE(driver.shown,
        (QStringList { QStringLiteral("qpeau"), QStringLiteral("qorl"), QStringLiteral("qcolo"),
            QStringLiteral("qut"), QStringLiteral("qsein") }));
    QCOMPARE(seenDuringRun, before); // the dialogs never refresh the synthesis themselves
    QCOMPARE(f.mirror(3), QStringLiteral("Groupe à risque important"));
    QCOMPARE(f.mirror(5), QStringLiteral("Groupe à risque important"));
    QCOMPARE(f.mirror(6), QStringLiteral("Groupe à risque moyen"));
    QCOMPARE(f.mirror(4), QStringLiteral("Groupe à risque moyen"));
    for (int page = 2; page <= 7; ++page)
        QCOMPARE(f.mirror(page), f.verdict(page));
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q3")->isChecked());
    QVERIFY(f.messages.isEmpty());
}

void TstWizardRun::youngWomanGetsTheBreastVerdictDirectly()
{
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(25);
    DialogDriver driver([&](QuizDialog &dialog) { f.click(dialog.BitBtn1); });
    f.click(f.ui->BitBtn1);
    QCOMPARE(driver.shown.last(), QStringLiteral("qut"));
    QCOMPARE(f.verdict(7), QStringLiteral("Non concernée"));
    QCOMPARE(f.advice(7), QStringList { QStringLiteral("Pas de dépistage proposé") });
    QCOMPARE(f.mirror(7), QStringLiteral("Non concernée"));
    f.openPage(7);
    QVERIFY(f.ui->SpeedButton1->isVisible()); // "Non concernée" is not "Non concerné"
}

// A man of 60 answers the whole questionnaire without a mouse: Space ticks the focused box,
// Tab moves on, the arrows move within a group, Enter confirms.
void TstWizardRun::wholeRunByKeyboard()
{
    MainWindowFixture f;
    f.setAge(60);
    DialogDriver driver([&](QuizDialog &dialog) {
        if (dialog.objectName() == QStringLiteral("qpeau")) {
            typeKey(&dialog, Qt::Key_Space); // first question: "Kératose solaire"
        } else if (dialog.objectName() == QStringLiteral("qorl")) {
            typeKey(&dialog, Qt::Key_Tab); // from "A été traité..." to the alcohol group
            typeKey(&dialog, Qt::Key_Down);
        }
        typeKey(&dialog, Qt::Key_Return);
    });
    f.ui->BitBtn1->setFocus();
    QTest::keyClick(f.ui->BitBtn1, Qt::Key_Space);
    QCOMPARE(driver.shown,
        (QStringList { QStringLiteral("qpeau"), QStringLiteral("qorl"), QStringLiteral("qcolo") }));
    QVERIFY(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb1")->isChecked());
    QCOMPARE(f.verdict(2), QStringLiteral("Groupe à risque majoré"));
    QCOMPARE(zal::testing::radioGroupNamed(f.ui->TabSheet3, "orl_q2")->itemIndex(), 1);
    QCOMPARE(f.verdict(4), QStringLiteral("Groupe à risque majoré"));
    QCOMPARE(f.verdict(5), QStringLiteral("Groupe à risque moyen"));
}

void TstWizardRun::everyFocusableControlHasAName()
{
    MainWindowFixture f;
    f.setSex(1);
    for (int page = 0; page < f.ui->PageControl1->count(); ++page) {
        f.ui->PageControl1->setCurrentIndex(page);
        const QStringList unnamed = unnamedFocusableControls(f.ui->PageControl1->widget(page));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u',')));
    }
    QVERIFY2(unnamedFocusableControls(&f.main()).isEmpty(),
        qPrintable(unnamedFocusableControls(&f.main()).join(u',')));
    zal::app::Tzal_main &host = f.main();
    std::vector<std::unique_ptr<QuizDialog>> dialogs;
    dialogs.push_back(std::make_unique<zal::questionnaire::Tqpeau>(host, &f.main()));
    dialogs.push_back(std::make_unique<zal::questionnaire::Tqorl>(host, &f.main()));
    dialogs.push_back(std::make_unique<zal::questionnaire::Tqcolo>(host, &f.main()));
    dialogs.push_back(std::make_unique<zal::questionnaire::Tqut>(host, &f.main()));
    dialogs.push_back(std::make_unique<zal::questionnaire::Tqsein>(host, &f.main()));
    for (const auto &dialog : dialogs)
        QVERIFY2(unnamedFocusableControls(dialog.get()).isEmpty(),
            qPrintable(unnamedFocusableControls(dialog.get()).join(u',')));

    // Verdicts and advice are read by their text: no accessible name may hide it.
    for (int page = 1; page <= 7; ++page) {
        QVERIFY(f.ui->sitePage(page)->riskPanel()->accessibleName().isEmpty());
        QAccessibleInterface *panel
            = QAccessible::queryAccessibleInterface(f.ui->sitePage(page)->riskPanel());
        QCOMPARE(panel->text(QAccessible::Name), f.verdict(page));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(f.ui->mirrors[3])->text(QAccessible::Name),
        QStringLiteral("Bouche & oropharynx"));
    QCOMPARE(QAccessible::queryAccessibleInterface(f.ui->p_age)->text(QAccessible::Name),
        QStringLiteral("Age (ans)"));
}

void TstWizardRun::riskPanelsTellWhatDecided()
{
    MainWindowFixture f;
    QCOMPARE(f.ui->TabSheet2->riskPanel()->toolTip(), QStringLiteral("Pas encore évalué"));
    f.setAge(60);
    f.openPage(4);
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "tabac")->item(1));
    f.click(zal::testing::radioGroupNamed(f.ui->TabSheet3, "orl_q2")->item(1));
    f.validate();
    const QString note = f.ui->TabSheet3->riskPanel()->toolTip();
    QCOMPARE(note, QStringLiteral("Décidé par : Tabac : Fumeur ; Alcool : Consommation excessive"));
    QCOMPARE(f.ui->TabSheet3->riskPanel()->accessibleDescription(), note);
    QCOMPARE(f.ui->mirrors[3]->toolTip(), note);
    f.setAge(50); // the refresh's "Non concerné" was decided by no evaluation
    QCOMPARE(f.ui->TabSheet3->riskPanel()->toolTip(), QStringLiteral("Pas encore évalué"));
    QCOMPARE(f.ui->mirrors[3]->toolTip(), QStringLiteral("Pas encore évalué"));
}

void TstWizardRun::noPauseWithoutAScreenReader_data()
{
    QTest::addColumn<bool>("accessibilityClient");
    QTest::addRow("no assistive technology") << false;
    QTest::addRow("a client of the accessibility bus, no screen reader") << true;
}

// Testing tools, magnifiers and on-screen keyboards make Qt's accessibility active and hear
// nothing: each dialog shows at once after the one before, whatever its verdicts.
void TstWizardRun::noPauseWithoutAScreenReader()
{
    QFETCH(bool, accessibilityClient);
    const ScreenReader none(false);
    QAccessible::setActive(accessibilityClient);
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(55);
    QElapsedTimer sinceClosed;
    QList<qint64> gaps;
    DialogDriver driver([&](QuizDialog &dialog) {
        if (sinceClosed.isValid())
            gaps << sinceClosed.elapsed();
        f.click(dialog.BitBtn1);
        sinceClosed.start();
    });
    f.click(f.ui->BitBtn1);
    QAccessible::setActive(false);
    QCOMPARE(driver.shown.size(), 5);
    for (const qint64 gap : std::as_const(gaps))
        QVERIFY2(gap < 500, qPrintable(QStringLiteral("%1 ms between two dialogs").arg(gap)));
}

// Under a screen reader, a key pressed while a dialog's verdicts are said ends the pause and does
// what it does at any other time: Alt+O opens the menu "Options". The next dialog waits while the
// menu is open, and shows once it has closed, long before the verdicts' time is out.
void TstWizardRun::keyDuringPauseStillWorks()
{
    const ScreenReader orca(true);
    MainWindowFixture f;
    bool inPause = false;
    QString menuOpened;
    bool dialogOverMenu = true;
    const PauseOutcome outcome = actDuringPause(
        f,
        [&] {
            QTest::keyClick(&f.main(), Qt::Key_O, Qt::AltModifier);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            menuOpened = menu ? menu->title() : QString();
            QTest::qWait(400); // longer than the pause looks again at what is open
            dialogOverMenu = QApplication::activeModalWidget() != nullptr;
            if (menu)
                QTest::keyClick(menu, Qt::Key_Escape);
            if (menu && menu->isVisible()) // Escape did not reach it: close it so the test ends
                menu->close();
        },
        &inPause);
    QVERIFY(inPause);
    QCOMPARE(menuOpened, QStringLiteral("&Options"));
    QVERIFY(!dialogOverMenu);
    QCOMPARE(outcome.shown, (QStringList { u"qpeau"_s, u"qcolo"_s }));
    QVERIFY2(outcome.gap >= 0 && outcome.gap < skinPauseMs() / 2,
        qPrintable(QString::number(outcome.gap)));
    QVERIFY(f.ui->sitePage(5)->isEvaluated()); // the run went on to its end
}

// The key that ends the pause reaches the window as at any other time: Ctrl+Tab, typed where
// the focus is, opens the next page, and the next dialog follows at once.
void TstWizardRun::keyEndingPauseIsNotLost()
{
    const ScreenReader orca(true);
    MainWindowFixture f;
    bool inPause = false;
    int pageBefore = -1;
    int pageAfter = -1;
    const PauseOutcome outcome = actDuringPause(
        f,
        [&] {
            pageBefore = f.ui->PageControl1->currentIndex();
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : &f.main(), Qt::Key_Tab, Qt::ControlModifier);
            pageAfter = f.ui->PageControl1->currentIndex();
        },
        &inPause);
    QVERIFY(inPause);
    QCOMPARE(pageBefore, 0);
    QCOMPARE(pageAfter, 1); // the prostate page, a man's next one
    QCOMPARE(outcome.shown, (QStringList { u"qpeau"_s, u"qcolo"_s }));
    QVERIFY2(outcome.gap >= 0 && outcome.gap < skinPauseMs() / 2,
        qPrintable(QString::number(outcome.gap)));
}

// "Wizard" pressed while the verdicts are said starts no second run: the first goes on, once a
// key (Ctrl alone, which silences the screen reader) has ended the pause.
void TstWizardRun::wizardPressedDuringPauseStartsNoSecondRun()
{
    const ScreenReader orca(true);
    MainWindowFixture f;
    int presses = 0;
    QObject::connect(f.ui->BitBtn1, &QPushButton::clicked, &f.main(), [&presses] { ++presses; });
    bool inPause = false;
    const PauseOutcome outcome = actDuringPause(
        f,
        [&] {
            f.click(f.ui->BitBtn1);
            QTest::keyClick(&f.main(), Qt::Key_Control);
        },
        &inPause);
    QVERIFY(inPause);
    QCOMPARE(presses, 2); // the press during the pause reached the button
    QCOMPARE(outcome.shown, (QStringList { u"qpeau"_s, u"qcolo"_s }));
    QVERIFY2(outcome.gap >= 0 && outcome.gap < skinPauseMs() / 2,
        qPrintable(QString::number(outcome.gap)));
    QCOMPARE(f.main().findChildren<QuizDialog *>().size(), 0);
    QVERIFY(!zal::questionnaire::wizardRunning());
    QVERIFY(f.ui->sitePage(5)->isEvaluated());
}

// The window closed (by the window manager) while the verdicts are said: the pause ends, no other
// dialog shows, the run ends, and what the skin dialog decided stays on its pages.
void TstWizardRun::windowClosedDuringPauseEndsTheRun()
{
    const ScreenReader orca(true);
    MainWindowFixture f;
    bool inPause = false;
    QElapsedTimer run;
    run.start();
    const PauseOutcome outcome = actDuringPause(
        f, [&] { f.main().close(); }, &inPause);
    QVERIFY(inPause);
    QVERIFY(run.elapsed() < skinPauseMs());
    QVERIFY(!f.main().isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(f.main().findChildren<QuizDialog *>().size(), 0);
    QVERIFY(!zal::questionnaire::wizardRunning());
    QVERIFY(f.ui->sitePage(2)->isEvaluated()); // the skin dialog's answers are kept
    QCOMPARE(outcome.shown, QStringList { u"qpeau"_s }); // the colorectal dialog never showed
    QCOMPARE(outcome.gap, -1);
    QVERIFY(!f.ui->sitePage(5)->isEvaluated());
}

QTEST_MAIN(TstWizardRun)
#include "tst_wizardrun.moc"
