// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

namespace zal::questions {
class MouthQuestions;
}

namespace zal::pages {

// Page 4: mouth and oropharynx. The questions open only past 50, which `orl_q0` shows; the
// hidden `orl_q1` keeps the last tobacco answer for the rule.
class MouthPage : public SitePage {
    Q_OBJECT
public:
    MouthPage(const PageContext &context, QWidget *parent);

    void korl();

    void evaluate() override { korl(); }
    void applyProfile(const Profile &profile) override;
    void applyDefaultVerdict(const Profile &profile) override;

    rules::MouthAnswers answers(int age) const;
    // Selects and ticks as `answers` holds them, the hidden smoker box last.
    void setAnswers(const rules::MouthAnswers &answers);
    // The questionnaire's verdict: the age alone opens the site, whatever the age box shows.
    void evaluateForQuestionnaire();

    QList<QWidget *> questions() const override;

protected:
    void resetAnswers() override; // raz_orl's answers

private:
    questions::MouthQuestions *m_questions;
};

} // namespace zal::pages
