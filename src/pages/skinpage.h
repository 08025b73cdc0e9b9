// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

namespace zal::questions {
class SkinQuestions;
}

namespace zal::pages {

// Page 2: skin carcinoma. The eight factor boxes open only past 40, which `pcb0` shows.
class SkinPage : public SitePage {
    Q_OBJECT
public:
    SkinPage(const PageContext &context, QWidget *parent);

    void epithelioma();

    void evaluate() override { epithelioma(); }
    void applyProfile(const Profile &profile) override;
    void applyDefaultVerdict(const Profile &profile) override;

    rules::SkinAnswers answers(int age) const;
    // Ticks the factor boxes as `answers` holds them; the age box shows the age, not an answer.
    void setAnswers(const rules::SkinAnswers &answers);
    // The questionnaire's verdict: the age alone opens the site, whatever the age box shows.
    void evaluateForQuestionnaire();

    QList<QWidget *> questions() const override;

protected:
    void resetAnswers() override; // raz_peau's answers

private:
    questions::SkinQuestions *m_questions;
};

} // namespace zal::pages
