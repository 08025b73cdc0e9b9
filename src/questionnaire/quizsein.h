// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's breast dialog, shown to women over 25.
#pragma once

#include "questionnaire/quizdialog.h"

namespace zal::questions {
class BreastQuestions;
}

namespace zal::questionnaire {

class Tqsein : public QuizDialog {
    Q_OBJECT
public:
    Tqsein(QuizHost &host, QWidget *owner = nullptr);

    void FormPaint();
    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::BreastAnswers answers() const;

protected:
    // FormPaint only depends on the age, which cannot change while the dialog is open; running
    // it on every showing instead of every paint keeps the paint event free of changes to the
    // controls.
    void showEvent(QShowEvent *event) override;

private:
    questions::BreastQuestions *m_questions;
};

} // namespace zal::questionnaire
