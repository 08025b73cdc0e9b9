// SPDX-License-Identifier: GPL-3.0-or-later
// The guided questionnaire: the five dialogs in a fixed sequence, with ways back and the age and
// sex conditions that decide which of them a patient sees.
#pragma once

#include "questionnaire/quizhost.h"

#include <functional>
#include <span>

class QWidget;

namespace zal::questionnaire {

class QuizDialog;

enum class WizardState {
    SkinDialog, // shows qpeau
    AgeTestA, // mouth dialog only over 50
    MouthDialog, // shows qorl
    ColorectalDialog, // shows qcolo
    SexTest, // cervix and breast for women only
    CervixDialog, // shows qut
    AgeTestB, // breast dialog only over 25
    BreastDialog, // shows qsein
    YoungBreast, // writes the breast verdict for a woman of 25 or less
    EndOfRun,
};

// What a transition may depend on, read after the state's action.
struct WizardFacts {
    int age = 50; // the patient's, the assessment's header's
    bool woman = false; // sexe holds "Femme"
    int result = 0; // the modal result of the dialog just shown (dialog states only)
};

enum class WizardCondition {
    Always,
    Back, // result 4
    Forward, // any other result
    AgeOver50,
    AgeAtMost50,
    BackAgeOver50, // result 4 and the age over 50
    BackAgeAtMost50, // result 4 and the age 50 or less
    Woman,
    NotWoman,
    AgeOver25,
    AgeAtMost25,
};

struct WizardTransition {
    WizardState from;
    WizardCondition when;
    WizardState to;
};

// The sequence as a table: the first row of the current state whose condition holds applies.
std::span<const WizardTransition> wizardTransitions();
bool conditionHolds(WizardCondition condition, const WizardFacts &facts);
// The state after `from`; EndOfRun stays EndOfRun.
WizardState nextState(WizardState from, const WizardFacts &facts);

// What a run needs beyond the dialogs' answers: an age known, and the verdicts the wizard writes
// itself.
class WizardHost : public QuizHost {
public:
    // Before any dialog exists, the host makes the patient's age known: an age field that holds no
    // whole number of at least its minimum is set to the minimum, and the header takes it.
    virtual void makeAgeKnown() = 0;
    // The breast verdict of a woman too young for the breast dialog (the host's model decides it).
    virtual void applyYoungBreast() = 0;
    // The end of a run: the final prostate evaluation, which refreshes the synthesis.
    virtual void endOfRun() = 0;

protected:
    ~WizardHost() = default;
};

struct WizardRun {
    QWidget *owner = nullptr; // owns the dialogs during the run
    WizardHost *host = nullptr;
    // Called with each dialog right before it is shown, if set: a seam for tests and tools.
    std::function<void(QuizDialog &)> showing;
    // Called before each dialog shows, before `showing`, if set: the owner says what the dialog
    // before decided. False ends the run there, at End of run, with no other dialog shown (the
    // owner's window was closed meanwhile).
    std::function<bool()> pause;
};

// The "Wizard" button: the whole run, from the age clamp to the final prostate evaluation. Each
// dialog is modal; the function returns when the run has ended. Called while a run is going on
// (from its pause, when the owner's window takes input), it does nothing: runs never overlap.
void runWizard(const WizardRun &run);
bool wizardRunning();

} // namespace zal::questionnaire
