// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

#include <array>

namespace zal::pages {

// Page 2: skin carcinoma. The eight factor boxes open only past 40, which `pcb0` shows.
class SkinPage : public SitePage {
    Q_OBJECT
public:
    SkinPage(const PageContext &context, QWidget *parent);

    TCheckBox *pcb0; // "Age > 40 ans", a display of the age, never an answer
    TCheckBox *pcb1, *pcb2, *pcb3, *pcb4, *pcb5, *pcb6, *pcb7, *pcb8;

    std::array<TCheckBox *, 8> factorBoxes() const;

    void pcb0Click();
    void epithelioma();

    void evaluate() override { epithelioma(); }
    void applyProfile(const Profile &profile) override;
    void applyDefaultVerdict(const Profile &profile) override;

    rules::SkinAnswers answers(int age) const;
    // Ticks the factor boxes as `answers` holds them; the age box shows the age, not an answer.
    void setAnswers(const rules::SkinAnswers &answers);
    // The questionnaire's verdict: the age alone opens the site, whatever the age box shows.
    void evaluateForQuestionnaire();

protected:
    void resetAnswers() override; // raz_peau's answers
};

} // namespace zal::pages
