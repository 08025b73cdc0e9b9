// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

namespace zal::questions {
class ColorectalQuestions;
}

namespace zal::pages {

// Page 5: colorectal, personal and direct family history against the age.
class ColorectalPage : public SitePage {
    Q_OBJECT
public:
    ColorectalPage(const PageContext &context, QWidget *parent);

    void colorectal();

    void evaluate() override { colorectal(); }
    void applyProfile(const Profile &profile) override;

    rules::ColorectalAnswers answers(int age) const;
    void setAnswers(const rules::ColorectalAnswers &answers);
    // The questionnaire's verdict: the age alone reaches the average group.
    void evaluateForQuestionnaire();

    QList<QWidget *> questions() const override;

protected:
    void resetAnswers() override; // raz_colo's answers

private:
    questions::ColorectalQuestions *m_questions;
};

} // namespace zal::pages
