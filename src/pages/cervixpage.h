// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

namespace zal::questions {
class CervixQuestions;
}

namespace zal::pages {

// Page 6 (women only): sexual activity opens its three follow-up questions.
class CervixPage : public SitePage {
    Q_OBJECT
public:
    CervixPage(const PageContext &context, QWidget *parent);

    void uterus();

    void evaluate() override { uterus(); }

    rules::CervixAnswers answers() const;
    // Ticks and selects as `answers` holds them (the sexual activity box's handler runs).
    void setAnswers(const rules::CervixAnswers &answers);
    // The questionnaire's verdict, written without the synthesis refresh.
    void evaluateForQuestionnaire();

    QList<QWidget *> questions() const override;

protected:
    void resetAnswers() override; // raz_ut's answers

private:
    questions::CervixQuestions *m_questions;
};

} // namespace zal::pages
