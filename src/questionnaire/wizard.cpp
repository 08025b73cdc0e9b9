// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/wizard.h"

#include "questionnaire/quizcolo.h"
#include "questionnaire/quizorl.h"
#include "questionnaire/quizpeau.h"
#include "questionnaire/quizsein.h"
#include "questionnaire/quizut.h"
#include "rules/agegates.h"

#include <array>
#include <memory>

namespace zal::questionnaire {

namespace {

using enum WizardState;
using enum WizardCondition;

// clang-format off
constexpr std::array<WizardTransition, 17> kTransitions = {{
    // from               when               to
    {SkinDialog,       Always,            AgeTestA},         // no way back from the first dialog
    {AgeTestA,         AgeOver50,         MouthDialog},
    {AgeTestA,         AgeAtMost50,       ColorectalDialog},
    {MouthDialog,      Back,              SkinDialog},
    {MouthDialog,      Forward,           ColorectalDialog},
    {ColorectalDialog, BackAgeOver50,     AgeTestA},         // back to the mouth dialog
    {ColorectalDialog, BackAgeAtMost50,   SkinDialog},
    {ColorectalDialog, Forward,           SexTest},
    {SexTest,          Woman,             CervixDialog},
    {SexTest,          NotWoman,          EndOfRun},
    {CervixDialog,     Back,              ColorectalDialog},
    {CervixDialog,     Forward,           AgeTestB},
    {AgeTestB,         AgeOver25,         BreastDialog},
    {AgeTestB,         AgeAtMost25,       YoungBreast},
    {BreastDialog,     Back,              CervixDialog},
    {BreastDialog,     Forward,           EndOfRun},
    {YoungBreast,      Always,            EndOfRun},
}};
// clang-format on

bool &runGoingOn()
{
    // A function-local static: a single flag for the whole process, false until a run begins.
    static bool going = false;
    return going;
}

// Marks a run as going on for as long as it lasts.
class RunGoingOn {
public:
    // The guard sets the flag on construction and clears it in its destructor, so it is cleared
    // however runWizard leaves, including the pause break. Copying is deleted so that no second
    // guard can clear it early.
    RunGoingOn() { runGoingOn() = true; }
    ~RunGoingOn() { runGoingOn() = false; }
    RunGoingOn(const RunGoingOn &) = delete;
    RunGoingOn &operator=(const RunGoingOn &) = delete;
};

} // namespace

std::span<const WizardTransition> wizardTransitions()
{
    return kTransitions;
}

bool conditionHolds(WizardCondition condition, const WizardFacts &facts)
{
    // Only result 4 counts as back. ResultOk, ResultCancel, and the 0 left by states that show no
    // dialog all satisfy Forward.
    const bool back = facts.result == ResultBack;
    switch (condition) {
    case Always:
        return true;
    case Back:
        return back;
    case Forward:
        return !back;
    case AgeOver50:
        return rules::age::wizardAsksMouth(facts.age);
    case AgeAtMost50:
        return !rules::age::wizardAsksMouth(facts.age);
    case BackAgeOver50:
        return back && rules::age::wizardAsksMouth(facts.age);
    case BackAgeAtMost50:
        return back && !rules::age::wizardAsksMouth(facts.age);
    case Woman:
        return facts.woman;
    case NotWoman:
        return !facts.woman;
    case AgeOver25:
        return !rules::age::breastNotConcerned(rules::age::BreastNotConcerned::Wizard, facts.age);
    case AgeAtMost25:
        return rules::age::breastNotConcerned(rules::age::BreastNotConcerned::Wizard, facts.age);
    }
    // Every enumerator returns above; this covers a value outside the enumeration.
    return false;
}

WizardState nextState(WizardState from, const WizardFacts &facts)
{
    // The first matching row wins. Example: ColorectalDialog with result 4 picks BackAgeOver50
    // when wizardAsksMouth(age) holds, leading to AgeTestA, whose AgeOver50 row then reopens
    // MouthDialog. Otherwise BackAgeAtMost50 leads straight to SkinDialog.
    for (const WizardTransition &row : kTransitions) {
        if (row.from == from && conditionHolds(row.when, facts))
            return row.to;
    }
    // EndOfRun has no rows, so it maps to itself; so would any state with no matching row.
    return EndOfRun;
}

bool wizardRunning()
{
    return runGoingOn();
}

void runWizard(const WizardRun &run)
{
    // A second call during a run, for example from inside `pause` while a dialog's exec loop is
    // running, returns at once.
    if (wizardRunning())
        return;
    const RunGoingOn going;
    WizardHost &host = *run.host;
    // This must precede the dialogs' construction, because Tqpeau and Tqcolo read the age and sex
    // in their constructors.
    host.makeAgeKnown();

    // All five exist before the first is shown: their creation handlers read the state now.
    auto qpeau = std::make_unique<Tqpeau>(host, run.owner);
    auto qorl = std::make_unique<Tqorl>(host, run.owner);
    auto qcolo = std::make_unique<Tqcolo>(host, run.owner);
    auto qut = std::make_unique<Tqut>(host, run.owner);
    auto qsein = std::make_unique<Tqsein>(host, run.owner);

    // Test states and YoungBreast map to nullptr, so the loop body shows nothing for them and
    // their result stays 0.
    const auto dialogOf = [&](WizardState state) -> QuizDialog * {
        switch (state) {
        case SkinDialog:
            return qpeau.get();
        case MouthDialog:
            return qorl.get();
        case ColorectalDialog:
            return qcolo.get();
        case CervixDialog:
            return qut.get();
        case BreastDialog:
            return qsein.get();
        default:
            return nullptr;
        }
    };

    WizardState state = SkinDialog;
    while (state != EndOfRun) {
        // Fresh facts on each pass, so a result from the previous dialog never leaks into a test
        // state.
        WizardFacts facts;
        if (QuizDialog *dialog = dialogOf(state)) {
            // A false from `pause` stops before this dialog is shown. The dialogs are still
            // destroyed and endOfRun still runs after the loop.
            if (run.pause && !run.pause())
                break;
            if (run.showing)
                run.showing(*dialog);
            // exec() blocks until the dialog calls done(): 1 from Valider, 4 from back, 2 from a
            // window-manager close.
            facts.result = dialog->exec();
        }
        // Age and sex are re-read after every step, after any answers a dialog applied.
        facts.age = host.patientAge();
        facts.woman = host.patientIsWoman();
        // YoungBreast's only action; nextState then moves on to EndOfRun through its Always row.
        if (state == YoungBreast)
            host.applyYoungBreast();
        state = nextState(state, facts);
    }

    // The dialogs are destroyed before endOfRun, so none is alive while the host runs its final
    // evaluation.
    qpeau.reset();
    qorl.reset();
    qcolo.reset();
    qut.reset();
    qsein.reset();

    host.endOfRun();
}

} // namespace zal::questionnaire
