// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

namespace zal::pages {

// Page 7 (women only): pregnancies, family history and breast surgery; the questions open past 25.
class BreastPage : public SitePage {
    Q_OBJECT
public:
    BreastPage(const PageContext &context, QWidget *parent);

    TCheckBox *sein_q0; // "Age > 35 ans", a display of the age
    TCheckBox *sein_q1; // "Grossesse(s) menée(s) à terme"
    TRadioGroup *sein_q2; // "Age de début"
    TRadioGroup *sein_q3; // family history
    TRadioGroup *sein_q4; // breast surgery

    void sein_q0Click();
    void sein_q1Click();
    void sein_q2Click();
    void ksein();

    void evaluate() override { ksein(); }
    void applyProfile(const Profile &profile) override;
    void applyDefaultVerdict(const Profile &profile) override;

    rules::BreastAnswers answers() const;
    // Ticks and selects as `answers` holds them; the pregnancy box's handler runs first, then the
    // first-pregnancy answer replaces the one it chose.
    void setAnswers(const rules::BreastAnswers &answers);
    // The questionnaire's verdict: "over 35" is read from the age, not from the page's box.
    void evaluateForQuestionnaire();

protected:
    void resetAnswers() override; // raz_sein's answers
};

} // namespace zal::pages
