// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard: its transition table row by row, and whole runs against the real site pages with
// every dialog shown modally and answered from a script.
#include "expectedtexts.h"
#include "questionnaire/wizard.h"
#include "quizfixture.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zal;
using namespace zal::testing;
using namespace zal::testing::expected;
using questionnaire::WizardFacts;
using questionnaire::WizardState;

// Checks the questionnaire wizard at two levels: single steps through nextState and its transition
// table, and whole runs in which ScriptedRun drives runWizard against a QuizFixture. During a run,
// runWizard calls the showing callback for each dialog. The callback queues that step's script
// action on a zero-delay timer, so the action runs from the event loop while the dialog is open.
// ObservedHost forwards every host call to the main window and records how often the end-of-run
// hook fired and how many dialogs were still alive then. Registering WizardState as a metatype
// lets it serve as a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(zal::questionnaire::WizardState)

namespace {

using Action = std::function<void(QuizDialog &)>;

// Presses BitBtn1, the button the scripts treat as Valider (letter V).
void valider(QuizDialog &dialog)
{
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
}

void back(QuizDialog &dialog)
{
    // A dialog without BitBtn2 is left open, so showing's fallback ends it with ResultOk and marks
    // the run stuck.
    if (dialog.BitBtn2)
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
}

void closeByWindowManager(QuizDialog &dialog)
{
    // Closes the dialog directly instead of pressing a button; the transition rows named "closed"
    // give this outcome result 2.
    dialog.close();
}

Action then(Action first, Action second)
{
    // Both actions are captured by value, so the composed action stays valid after the caller's
    // arguments are gone.
    return [first, second](QuizDialog &dialog) {
        first(dialog);
        second(dialog);
    };
}

// "V" Valider, "B" back, "C" closed by the window manager; one letter per dialog shown.
QList<Action> script(const QString &letters)
{
    // Any letter other than B or C, including unknown ones, becomes valider.
    QList<Action> actions;
    for (const QChar letter : letters) {
        if (letter == u'B')
            actions << back;
        else if (letter == u'C')
            actions << closeByWindowManager;
        else
            actions << valider;
    }
    return actions;
}

// One run of the wizard. Each dialog, once shown, gets the next action of the script (Valider
// when the script has run out); what the run showed and did is recorded for the test.
struct ScriptedRun {
    // With an empty script, every dialog is answered with Valider.
    explicit ScriptedRun(QuizFixture &fixture, QList<Action> script = {})
        : f(fixture)
        , actions(std::move(script))
    { }

    // The main window as the run's host, with the end of the run observed.
    struct ObservedHost : questionnaire::WizardHost {
        // Keeps the run to record into and the fixture's main window, whose own WizardHost
        // implementation does the real work.
        ObservedHost(ScriptedRun &run)
            : run(run)
            , window(run.f.window)
        { }
        // The window's side of the run.
        questionnaire::WizardHost &windowHost() { return window; }
        const questionnaire::WizardHost &windowHost() const { return window; }
        // Patient facts come from the window, so the wizard sees the age and sex set through
        // setPatient.
        int patientAge() const override { return windowHost().patientAge(); }
        bool patientIsWoman() const override { return windowHost().patientIsWoman(); }
        void applyAnswers(std::initializer_list<questiontable::SiteAnswers> answers) override
        {
            windowHost().applyAnswers(answers);
        }
        void makeAgeKnown() override { windowHost().makeAgeKnown(); }
        void applyYoungBreast() override { windowHost().applyYoungBreast(); }
        // Counts the QuizDialog children still alive before delegating; sequence expects zero,
        // meaning every dialog was released before this step ran.
        void endOfRun() override
        {
            ++run.prostateRuns;
            // findChildren searches recursively, so any dialog still anywhere under the window is
            // counted.
            run.dialogsLeftAtProstate = int(window.findChildren<QuizDialog *>().size());
            windowHost().endOfRun();
        }

        ScriptedRun &run;
        app::Tzal_main &window;
    };

    void run()
    {
        // The host lives on the stack only for this call, so nothing may use it after runWizard
        // returns.
        ObservedHost host(*this);
        // Passes the owner window, the host, the per-dialog callback and the pause; the pause
        // stays empty unless a test sets it.
        questionnaire::runWizard(
            { &f.window, &host, [this](QuizDialog &dialog) { showing(dialog); }, pause });
    }

    void showing(QuizDialog &dialog)
    {
        // When the first dialog shows, this lists every QuizDialog the window already owns and
        // watches each one's destruction; sequence compares both lists with kDialogNames to prove
        // that all dialogs exist up front and are freed in creation order.
        if (shown.isEmpty()) {
            for (QuizDialog *created : f.window.findChildren<QuizDialog *>()) {
                existingAtFirstShow << created->objectName();
                // The name is copied into the slot, so the slot needs nothing from the dying
                // object; with the window as context, the connection goes away if the window is
                // destroyed first.
                QObject::connect(created, &QObject::destroyed, &f.window,
                    [this, name = created->objectName()] { released << name; });
            }
        }
        shown << dialog.objectName();
        // The majCount value at each show lets tests assert that no synthesis refresh happened
        // while dialogs were open.
        majAtShow << f.majCount;
        // The step is the zero-based position among dialogs shown in this run, so revisits get new
        // steps: script "VBVVV" gives five steps, and the second qpeau is step 2.
        const qsizetype step = shown.size() - 1;
        // Once the script runs out, the default Valider lets short scripts still finish forward
        // runs.
        const Action action = step < actions.size() ? actions.at(step) : Action(valider);
        // Runs through the event loop, so the action acts on the open dialog; with the dialog as
        // context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [this, &dialog, action] {
            // Recorded before the action, so it describes the dialog as shown: true only when the
            // dialog is both visible and the active modal widget.
            modal << (QApplication::activeModalWidget() == &dialog && dialog.isVisible());
            action(dialog);
            if (dialog.isVisible()) { // the script failed to close it: end it so the test ends
                stuck = true;
                // Ending with ResultOk keeps the run moving forward, so a failed script shows up
                // as stuck instead of hanging the test.
                dialog.done(questionnaire::ResultOk);
            }
        });
    }

    QuizFixture &f;
    QList<Action> actions;
    std::function<bool()> pause; // the owner's pause before each dialog, if set
    QStringList shown;
    // Names of every dialog alive when the first dialog was shown.
    QStringList existingAtFirstShow;
    // Dialog names in the order they were destroyed.
    QStringList released;
    // One entry per shown dialog, in show order.
    QList<bool> modal;
    QList<int> majAtShow;
    bool stuck = false;
    // Number of endOfRun calls during this run.
    int prostateRuns = 0;
    // Stays -1 until endOfRun runs, so a run that never reaches it can be told apart from one that
    // left zero dialogs.
    int dialogsLeftAtProstate = -1;
};

} // namespace

// Table checks come first, then whole-run checks; in QtTest each _data slot feeds rows to the slot
// of the same name without the suffix.
class TestWizard : public QObject {
    Q_OBJECT
private slots:
    void transitionRows_data();
    void transitionRows();
    void tableHasExactlyOneRowForEveryCase();
    void forwardRunsAlwaysEnd();

    void sequence_data();
    void sequence();
    void youngWomanGetsTheBreastVerdictWithoutTheDialog();
    void answersKeptWithinARunFreshInTheNext();
    void validerTwiceInARunLeavesOneSetOfLines();
    void closedByTheWindowManagerMovesOnWithoutCopying();
    void escapeInsideARunDoesNothing();
    void pauseRefusedEndsTheRunThere();
    void noSecondRunWhileOneGoesOn();
    void ageTextMadeWholeBeforeTheFirstDialog_data();
    void ageTextMadeWholeBeforeTheFirstDialog();
};

// ---- The table ------------------------------------------------------------------------------

void TestWizard::transitionRows_data()
{
    // The result column carries the dialog outcome: 0 for test states that show no dialog, 1 for
    // Valider, 2 for closed and 4 for back.
    QTest::addColumn<WizardState>("from");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("woman");
    QTest::addColumn<int>("result");
    QTest::addColumn<WizardState>("to");

    using S = WizardState;
    QTest::newRow("skin, Valider") << S::SkinDialog << 50 << false << 1 << S::AgeTestA;
    QTest::newRow("skin, closed") << S::SkinDialog << 50 << false << 2 << S::AgeTestA;
    // AgeTestA splits at 51: a patient of 51 gets the mouth dialog, while 50 and younger skip
    // straight to colorectal.
    QTest::newRow("age A, 51") << S::AgeTestA << 51 << false << 0 << S::MouthDialog;
    QTest::newRow("age A, 50") << S::AgeTestA << 50 << false << 0 << S::ColorectalDialog;
    QTest::newRow("age A, 18") << S::AgeTestA << 18 << true << 0 << S::ColorectalDialog;
    QTest::newRow("mouth, back") << S::MouthDialog << 60 << false << 4 << S::SkinDialog;
    QTest::newRow("mouth, Valider") << S::MouthDialog << 60 << false << 1 << S::ColorectalDialog;
    QTest::newRow("mouth, closed") << S::MouthDialog << 60 << false << 2 << S::ColorectalDialog;
    // Back from colorectal depends on age: at 51 it returns to AgeTestA, which leads on to mouth;
    // at 50 it goes straight to skin, because mouth was never shown.
    QTest::newRow("colorectal, back at 51")
        << S::ColorectalDialog << 51 << false << 4 << S::AgeTestA;
    QTest::newRow("colorectal, back at 50")
        << S::ColorectalDialog << 50 << true << 4 << S::SkinDialog;
    QTest::newRow("colorectal, Valider") << S::ColorectalDialog << 51 << false << 1 << S::SexTest;
    QTest::newRow("colorectal, closed") << S::ColorectalDialog << 30 << true << 2 << S::SexTest;
    QTest::newRow("sex, woman") << S::SexTest << 30 << true << 0 << S::CervixDialog;
    QTest::newRow("sex, man") << S::SexTest << 30 << false << 0 << S::EndOfRun;
    QTest::newRow("cervix, back") << S::CervixDialog << 30 << true << 4 << S::ColorectalDialog;
    QTest::newRow("cervix, Valider") << S::CervixDialog << 30 << true << 1 << S::AgeTestB;
    QTest::newRow("cervix, closed") << S::CervixDialog << 30 << true << 2 << S::AgeTestB;
    // AgeTestB splits at 26: 26 shows the breast dialog, while 25 goes to YoungBreast, which
    // applies a verdict without any dialog.
    QTest::newRow("age B, 26") << S::AgeTestB << 26 << true << 0 << S::BreastDialog;
    QTest::newRow("age B, 25") << S::AgeTestB << 25 << true << 0 << S::YoungBreast;
    QTest::newRow("breast, back") << S::BreastDialog << 40 << true << 4 << S::CervixDialog;
    QTest::newRow("breast, Valider") << S::BreastDialog << 40 << true << 1 << S::EndOfRun;
    QTest::newRow("breast, closed") << S::BreastDialog << 40 << true << 2 << S::EndOfRun;
    QTest::newRow("young breast") << S::YoungBreast << 20 << true << 0 << S::EndOfRun;
    // EndOfRun never leaves itself, even on a back result.
    QTest::newRow("end stays") << S::EndOfRun << 50 << false << 4 << S::EndOfRun;
}

void TestWizard::transitionRows()
{
    QFETCH(WizardState, from);
    QFETCH(int, age);
    QFETCH(bool, woman);
    QFETCH(int, result);
    QFETCH(WizardState, to);
    // WizardFacts takes age, woman and result in that order.
    QCOMPARE(questionnaire::nextState(from, WizardFacts { age, woman, result }), to);
}

// For every state but the end, whatever the facts, exactly one row applies.
void TestWizard::tableHasExactlyOneRowForEveryCase()
{
    // Loops over states by their integer values, so the range counts on SkinDialog being first and
    // EndOfRun last among the states checked.
    for (int s = int(WizardState::SkinDialog); s < int(WizardState::EndOfRun); ++s) {
        // Ages on each side of the 25/26 and 50/51 splits, plus the 18 minimum and the 120
        // maximum.
        for (const int age : { 18, 25, 26, 50, 51, 120 }) {
            for (const bool woman : { false, true }) {
                for (const int result : { 0, 1, 2, 4 }) {
                    const WizardFacts facts { age, woman, result };
                    int matching = 0;
                    for (const questionnaire::WizardTransition &row :
                        questionnaire::wizardTransitions())
                        matching += row.from == WizardState(s)
                            && questionnaire::conditionHolds(row.when, facts);
                    QVERIFY2(matching == 1,
                        qPrintable(QStringLiteral("state %1 age %2 woman %3 "
                                                  "result %4: %5 rows")
                                       .arg(s)
                                       .arg(age)
                                       .arg(woman)
                                       .arg(result)
                                       .arg(matching)));
                }
            }
        }
    }
}

void TestWizard::forwardRunsAlwaysEnd()
{
    for (const int age : { 18, 25, 26, 50, 51, 120 }) {
        for (const bool woman : { false, true }) {
            WizardState state = WizardState::SkinDialog;
            int steps = 0;
            // The 20-step cap ends the loop if the table ever cycles, so the QCOMPARE fails
            // instead of hanging; result 1 plays Valider at every step.
            while (state != WizardState::EndOfRun && steps < 20) {
                state = questionnaire::nextState(state, WizardFacts { age, woman, 1 });
                ++steps;
            }
            QCOMPARE(state, WizardState::EndOfRun);
        }
    }
}

// ---- Whole runs -----------------------------------------------------------------------------

void TestWizard::sequence_data()
{
    // Sex 0 is a man and 1 a woman, as the row names show; shown lists dialog object names in show
    // order.
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QStringList>("shown");

    const QString peau = u"qpeau"_s, orl = u"qorl"_s, colo = u"qcolo"_s, ut = u"qut"_s,
                  sein = u"qsein"_s;
    QTest::newRow("man aged 50") << 0 << 50 << u"VV"_s << QStringList { peau, colo };
    QTest::newRow("man aged 51") << 0 << 51 << u"VVV"_s << QStringList { peau, orl, colo };
    QTest::newRow("woman aged 25") << 1 << 25 << u"VVV"_s << QStringList { peau, colo, ut };
    QTest::newRow("woman aged 26") << 1 << 26 << u"VVVV"_s << QStringList { peau, colo, ut, sein };
    QTest::newRow("woman aged 51")
        << 1 << 51 << u"VVVVV"_s << QStringList { peau, orl, colo, ut, sein };
    // Each B revisits the previous dialog and the later V letters push forward again, so shown
    // also lists the revisited dialogs.
    QTest::newRow("back from mouth")
        << 0 << 51 << u"VBVVV"_s << QStringList { peau, orl, peau, orl, colo };
    QTest::newRow("back from colorectal at 51")
        << 0 << 51 << u"VVBVV"_s << QStringList { peau, orl, colo, orl, colo };
    QTest::newRow("back from colorectal at 50")
        << 0 << 50 << u"VBVV"_s << QStringList { peau, colo, peau, colo };
    QTest::newRow("back from cervix")
        << 1 << 30 << u"VVBVVV"_s << QStringList { peau, colo, ut, colo, ut, sein };
    QTest::newRow("back from breast")
        << 1 << 30 << u"VVVBVV"_s << QStringList { peau, colo, ut, sein, ut, sein };
    // Two backs from breast go first to cervix, then to colorectal.
    QTest::newRow("back from breast twice, to colorectal")
        << 1 << 30 << u"VVVBBVVV"_s << QStringList { peau, colo, ut, sein, ut, colo, ut, sein };
    QTest::newRow("back all the way from colorectal to skin at 60")
        << 0 << 60 << u"VVBBVVV"_s << QStringList { peau, orl, colo, orl, peau, orl, colo };
    // A woman of 60 who closes every dialog still meets all five dialogs, since closing moves
    // forward just as Valider does.
    QTest::newRow("closed by the window manager moves forward")
        << 1 << 60 << u"CCCCC"_s << QStringList { peau, orl, colo, ut, sein };
    // At 25 the breast step is YoungBreast, which shows no dialog, so the run ends after cervix.
    QTest::newRow("woman aged 25 cannot go back after cervix")
        << 1 << 25 << u"VVV"_s << QStringList { peau, colo, ut };
}

void TestWizard::sequence()
{
    QFETCH(int, sex);
    QFETCH(int, age);
    QFETCH(QString, letters);
    QFETCH(QStringList, shown);

    // A fresh fixture for each row, so no state carries over between rows.
    QuizFixture f;
    f.setPatient(sex, age);
    ScriptedRun run(f, script(letters));
    run.run();

    QCOMPARE(run.shown, shown);
    QVERIFY(!run.stuck);
    // Every shown dialog must have been the active modal widget when its action ran.
    QCOMPARE(run.modal, QList<bool>(shown.size(), true));
    // All five exist before the first is shown, and are released in creation order.
    QCOMPARE(run.existingAtFirstShow, kDialogNames);
    QCOMPARE(run.released, kDialogNames);
    // The prostate rule runs once, after the release, and only it refreshes the synthesis.
    QCOMPARE(run.prostateRuns, 1);
    QCOMPARE(run.dialogsLeftAtProstate, 0);
    // majCount is still 0 at every show and exactly 1 at the end, so the single refresh comes
    // after the dialogs.
    QCOMPARE(run.majAtShow, QList<int>(shown.size(), 0));
    QCOMPARE(f.majCount, 1);
    QCOMPARE(f.errorCount(), 0);
}

void TestWizard::youngWomanGetsTheBreastVerdictWithoutTheDialog()
{
    QuizFixture f;
    f.setPatient(1, 25);
    // Seeds the breast page with an earlier evaluation, so the test can see the run replace it.
    f.pages.breast->showEvaluation({ "Groupe à rique important", zal::rules::RiskGroup::High,
        { "dès l'âge de survenue des facteurs de risque :", "x" }, {} });

    // Two runs in a row must give the same verdict, whether the page held the seeded evaluation or
    // the previous run's result.
    for (int runIndex = 0; runIndex < 2; ++runIndex) {
        ScriptedRun run(f);
        run.run();
        QVERIFY(!run.shown.contains(u"qsein"_s));
        QCOMPARE(f.pages.breast->verdict(), u"Non concernée"_s);
        QCOMPARE(f.pages.breast->adviceMemo()->lines(), kNoScreeningAdvice);
        QCOMPARE(f.pages.breast->decisionNote(), u"Décidé par : Age : 25 ans"_s);
    }

    // One year older, the breast dialog decides instead.
    f.setPatient(1, 26);
    ScriptedRun older(f);
    older.run();
    QCOMPARE(older.shown.last(), u"qsein"_s);
    QCOMPARE(f.pages.breast->verdict(), u"Groupe à rique majoré"_s); // no pregnancy ticked
}

void TestWizard::answersKeptWithinARunFreshInTheNext()
{
    QuizFixture f;
    f.setPatient(0, 51);

    // The flags are filled inside the script actions and checked after the run; -2 differs from
    // the -1 expected after back, so a read that never happened cannot pass.
    bool skinKept = false;
    bool mouthKept = false;
    int mouthPageTobaccoAfterBack = -2;
    // Answer skin then Valider; answer mouth then go back; check that skin kept its ticks; check
    // that mouth kept its choices. Colorectal falls to the default Valider.
    ScriptedRun first(f,
        {
            [](QuizDialog &d) {
                tick(&d, u"pcb1"_s);
                tick(&d, u"mela2"_s);
                valider(d);
            },
            [](QuizDialog &d) {
                select(&d, u"tabac"_s, 1);
                tick(&d, u"orl_q4"_s);
                back(d);
            },
            [&](QuizDialog &d) {
                skinKept
                    = control(&d, u"pcb1"_s)->isChecked() && control(&d, u"mela2"_s)->isChecked();
                // Reads the mouth page, not the dialog: after back the page must still be
                // untouched, because only Valider copies answers to it.
                mouthPageTobaccoAfterBack
                    = control<TRadioGroup>(f.pages.mouth, u"tabac"_s)->itemIndex();
                valider(d);
            },
            [&](QuizDialog &d) {
                mouthKept = control<TRadioGroup>(&d, u"tabac"_s)->itemIndex() == 1
                    && control(&d, u"orl_q4"_s)->isChecked();
                valider(d);
            },
        });
    first.run();
    QCOMPARE(
        first.shown, (QStringList { u"qpeau"_s, u"qorl"_s, u"qpeau"_s, u"qorl"_s, u"qcolo"_s }));
    QVERIFY(skinKept);
    QVERIFY(mouthKept);
    QCOMPARE(mouthPageTobaccoAfterBack, -1); // going back copied nothing
    // After Valider, the answers have reached the site pages.
    QVERIFY(control(f.pages.skin, u"pcb1"_s)->isChecked());
    QCOMPARE(control<TRadioGroup>(f.pages.mouth, u"tabac"_s)->itemIndex(), 1);
    QCOMPARE(f.pages.mouth->verdict(), u"Groupe à risque important"_s);

    QStringList freshDialogs;
    // A second run on the same fixture: its dialogs must match ones freshly built by a reference
    // fixture for the same patient, so no answers survive from the first run.
    ScriptedRun second(f,
        {
            [&](QuizDialog &d) {
                freshDialogs << QuizFixture::controlsSnapshot(&d);
                valider(d);
            },
            [&](QuizDialog &d) {
                freshDialogs << QuizFixture::controlsSnapshot(&d);
                valider(d);
            },
        });
    second.run();
    QuizFixture reference;
    reference.setPatient(0, 51);
    const auto peau = reference.makeDialog(u"qpeau"_s);
    const auto orl = reference.makeDialog(u"qorl"_s);
    QCOMPARE(freshDialogs,
        QuizFixture::controlsSnapshot(peau.get()) + QuizFixture::controlsSnapshot(orl.get()));
    QVERIFY(
        !control(f.pages.skin, u"pcb1"_s)->isChecked()); // the fresh dialog's answers were copied
}

void TestWizard::validerTwiceInARunLeavesOneSetOfLines()
{
    QuizFixture f;
    f.setPatient(0, 60);
    // Skin is validated twice, before and after the back; the compared advice lines must still be
    // a single set.
    ScriptedRun run(f,
        { [](QuizDialog &d) {
             tick(&d, u"pcb6"_s);
             tick(&d, u"mela1"_s);
             valider(d);
         },
            back, valider, valider, valider });
    run.run();
    QCOMPARE(run.shown, (QStringList { u"qpeau"_s, u"qorl"_s, u"qpeau"_s, u"qorl"_s, u"qcolo"_s }));
    QCOMPARE(f.pages.skin->verdict(), u"Groupe à risque majoré"_s);
    QCOMPARE(f.pages.skin->adviceMemo()->lines(), kSkinIncreasedAdvice);
    QCOMPARE(f.pages.melanoma->verdict(), u"Groupe à risque moyen"_s);
    QCOMPARE(f.pages.melanoma->adviceMemo()->lines(), kMelaAverageAdvice);
}

void TestWizard::closedByTheWindowManagerMovesOnWithoutCopying()
{
    QuizFixture f;
    f.setPatient(0, 50);
    // Ticks pcb1 and then closes: the tick must not reach the skin page, and neither skin nor
    // melanoma gets evaluated.
    ScriptedRun run(
        f, { then([](QuizDialog &d) { tick(&d, u"pcb1"_s); }, closeByWindowManager), valider });
    run.run();
    QCOMPARE(run.shown, (QStringList { u"qpeau"_s, u"qcolo"_s }));
    QVERIFY(!control(f.pages.skin, u"pcb1"_s)->isChecked());
    QVERIFY(!f.pages.skin->isEvaluated());
    QVERIFY(!f.pages.melanoma->isEvaluated());
    // Colorectal was validated with nothing ticked, so it still gets a verdict.
    QCOMPARE(f.pages.colorectal->verdict(), u"Groupe à risque moyen"_s);
}

void TestWizard::escapeInsideARunDoesNothing()
{
    QuizFixture f;
    f.setPatient(0, 50);
    bool openAfterEscape = false;
    ScriptedRun run(f, { [&](QuizDialog &d) {
        // Escape normally rejects a QDialog; here the dialog must stay visible.
        QTest::keyClick(&d, Qt::Key_Escape);
        openAfterEscape = d.isVisible();
        valider(d);
    } });
    run.run();
    QVERIFY(openAfterEscape);
    QCOMPARE(run.shown, (QStringList { u"qpeau"_s, u"qcolo"_s }));
    QCOMPARE(f.pages.skin->verdict(), u"Groupe à rique moyen"_s);
}

// The owner's window closed during the pause before the colorectal dialog: no dialog shows any
// more, the run still ends as every run does (dialogs released, then the prostate rule).
void TestWizard::pauseRefusedEndsTheRunThere()
{
    // The fixture's default patient is used. The pause returns true only on its first call, so the
    // skin dialog shows and the second pause, before colorectal, refuses.
    QuizFixture f;
    ScriptedRun run(f);
    int pauses = 0;
    run.pause = [&pauses] { return ++pauses < 2; };
    run.run();
    QCOMPARE(pauses, 2);
    QCOMPARE(run.shown, QStringList { u"qpeau"_s });
    QCOMPARE(run.prostateRuns, 1);
    QCOMPARE(run.dialogsLeftAtProstate, 0);
    // All five dialogs are released even though only one was shown.
    QCOMPARE(run.released.size(), 5);
}

// "Wizard" pressed again from inside a run (its window takes input during a pause) does nothing:
// the run goes on as if it had not been pressed.
void TestWizard::noSecondRunWhileOneGoesOn()
{
    QuizFixture f;
    ScriptedRun run(f);
    ScriptedRun second(f);
    QList<bool> runningInPause;
    // The pause tries a second run from inside the first; wizardRunning must report true, and the
    // nested run must show nothing and never reach endOfRun.
    run.pause = [&] {
        runningInPause << questionnaire::wizardRunning();
        second.run();
        return true;
    };
    QVERIFY(!questionnaire::wizardRunning());
    run.run();
    // The running flag is cleared once the run returns.
    QVERIFY(!questionnaire::wizardRunning());
    QCOMPARE(run.shown, (QStringList { u"qpeau"_s, u"qcolo"_s })); // a man of 50
    // One pause before each of the two dialogs.
    QCOMPARE(runningInPause, (QList<bool> { true, true }));
    QVERIFY(second.shown.isEmpty());
    QCOMPARE(second.prostateRuns, 0);
    QCOMPARE(run.prostateRuns, 1);
}

void TestWizard::ageTextMadeWholeBeforeTheFirstDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("shown");

    const QStringList young = { u"qpeau"_s, u"qcolo"_s };
    // Text under 18, negative, empty or non-numeric becomes 18; 150 becomes 120, which is over 50
    // and so adds the mouth dialog.
    QTest::newRow("12 raised to 18") << u"12"_s << u"18"_s << true << young;
    QTest::newRow("17 raised to 18") << u"17"_s << u"18"_s << true << young;
    QTest::newRow("negative") << u"-3"_s << u"18"_s << true << young;
    QTest::newRow("emptied") << QString() << u"18"_s << true << young;
    QTest::newRow("not a number") << u"abc"_s << u"18"_s << true << young;
    QTest::newRow("18 untouched") << u"18"_s << u"18"_s << false << young;
    QTest::newRow("above the maximum brought to it")
        << u"150"_s << u"120"_s << true << QStringList { u"qpeau"_s, u"qorl"_s, u"qcolo"_s };
}

void TestWizard::ageTextMadeWholeBeforeTheFirstDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, seen);
    QFETCH(bool, changed);
    QFETCH(QStringList, shown);

    QuizFixture f;
    f.setPatient(0, 50);
    {
        // The text as the wizard may find it, without the window's own refresh of each change.
        const QSignalBlocker quiet(f.pages.p_age);
        f.pages.p_age->setText(typed);
    }
    // Reset so that only refreshes caused by the wizard are counted.
    f.ageChanges = 0;

    QString ageAtFirstDialog;
    int refreshesBeforeFirstDialog = -1;
    bool skinFactorsOpen = true;
    ScriptedRun run(f, { [&](QuizDialog &d) {
        ageAtFirstDialog = f.pages.p_age->text();
        refreshesBeforeFirstDialog = f.ageChanges;
        // pcb1 is enabled only at 40 and above, so its state shows which age the dialog saw.
        skinFactorsOpen = control(&d, u"pcb1"_s)->isEnabled();
        valider(d);
    } });
    run.run();

    QCOMPARE(ageAtFirstDialog, seen);
    // A refresh must happen exactly when the text had to change.
    QCOMPARE(refreshesBeforeFirstDialog > 0, changed);
    QCOMPARE(run.shown, shown);
    QCOMPARE(skinFactorsOpen, seen.toInt() >= 40);
    QCOMPARE(f.errorCount(), 0);
    QCOMPARE(f.pages.p_age->text(), seen);
    // At 18, both the skin and the colorectal pages get the not-concerned verdict.
    if (seen == u"18"_s) {
        QCOMPARE(f.pages.skin->verdict(), u"Non concerné"_s);
        QCOMPARE(f.pages.colorectal->verdict(), u"Non concerné"_s);
    }
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot.
QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
