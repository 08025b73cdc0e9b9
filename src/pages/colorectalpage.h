// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

#include <array>

namespace zal::pages {

// Page 5: colorectal, personal and direct family history against the age.
class ColorectalPage : public SitePage {
    Q_OBJECT
public:
    ColorectalPage(const PageContext &context, QWidget *parent);

    TCheckBox *colo_q0; // "Age > 45 ans", a display of the age
    TCheckBox *colo_q1, *colo_q2, *colo_q3, *colo_q4, *colo_q5, *colo_q6, *colo_q7, *colo_q8,
        *colo_q9;

    std::array<TCheckBox *, 9> historyBoxes() const;

    void colo_q0Click();
    void colorectal();

    void evaluate() override { colorectal(); }
    void applyProfile(const Profile &profile) override;

    rules::ColorectalAnswers answers(int age) const;
    void setAnswers(const rules::ColorectalAnswers &answers);
    // The questionnaire's verdict: the age alone reaches the average group.
    void evaluateForQuestionnaire();

protected:
    void resetAnswers() override; // raz_colo's answers
};

} // namespace zal::pages
