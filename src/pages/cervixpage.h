// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

namespace zal::pages {

// Page 6 (women only): sexual activity opens its three follow-up questions.
class CervixPage : public SitePage {
    Q_OBJECT
public:
    CervixPage(const PageContext &context, QWidget *parent);

    TCheckBox *ut_q1; // "Activité sexuelle"
    TRadioGroup *ut_q2; // "Age de début": "après 17 ans", "avant 17 ans"
    TCheckBox *ut_q3, *ut_q4, *ut_q5, *ut_q6;

    void ut_q1Click();
    void uterus();

    void evaluate() override { uterus(); }

    rules::CervixAnswers answers() const;
    // Ticks and selects as `answers` holds them (the sexual activity box's handler runs).
    void setAnswers(const rules::CervixAnswers &answers);
    // The questionnaire's verdict, written without the synthesis refresh.
    void evaluateForQuestionnaire();

protected:
    void resetAnswers() override; // raz_ut's answers
};

} // namespace zal::pages
