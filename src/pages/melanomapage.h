// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"

namespace zal::questions {
class MelanomaQuestions;
}

namespace zal::pages {

// Page 3: melanoma, six findings, no age or sex condition.
class MelanomaPage : public SitePage {
    Q_OBJECT
public:
    MelanomaPage(const PageContext &context, QWidget *parent);

    void melanome();
    void evaluate() override { melanome(); }

    rules::MelanomaAnswers answers() const;
    void setAnswers(const rules::MelanomaAnswers &answers);
    // The questionnaire's verdict, written without the synthesis refresh.
    void evaluateForQuestionnaire();

    QList<QWidget *> questions() const override;

protected:
    void resetAnswers() override; // raz_mela's answers

private:
    questions::MelanomaQuestions *m_questions;
};

} // namespace zal::pages
