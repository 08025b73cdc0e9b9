// SPDX-License-Identifier: GPL-3.0-or-later
// What the questionnaire needs from the rest of the program: the patient it asks about, and
// where a validated dialog's answers go. The dialogs know no page; the main window implements
// this and applies the answers to its pages.
#pragma once

#include "questiontable/sites.h"

#include <initializer_list>

namespace zal::questionnaire {

class QuizHost {
public:
    // The patient's age and sex, as the assessment's header holds them (the wizard makes the age
    // known before any dialog exists).
    virtual int patientAge() const = 0;
    virtual bool patientIsWoman() const = 0;

    // A validated dialog's answers, the questionnaire's age conditions set, one site's (the skin
    // dialog's: the skin's, then the melanoma's): the host writes them on its pages and shows the
    // verdicts they decide.
    virtual void applyAnswers(std::initializer_list<questiontable::SiteAnswers> answers) = 0;

protected:
    ~QuizHost() = default;
};

} // namespace zal::questionnaire
