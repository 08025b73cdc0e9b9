// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

namespace zal::questions {
class BreastQuestions;
}

namespace zal::pages {

// Page 7 (women only): pregnancies, family history and breast surgery; the questions open past 25.
class BreastPage : public SitePage {
    Q_OBJECT
public:
    BreastPage(const PageContext &context, QWidget *parent);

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

    QList<QWidget *> questions() const override;

protected:
    void resetAnswers() override; // raz_sein's answers

private:
    questions::BreastQuestions *m_questions;
};

} // namespace zal::pages
