// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's cervix dialog, shown to women.
#pragma once

#include "questionnaire/quizdialog.h"

namespace zal::questions {
class CervixQuestions;
}

namespace zal::questionnaire {

class Tqut : public QuizDialog {
    Q_OBJECT
public:
    Tqut(QuizHost &host, QWidget *owner = nullptr);

    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::CervixAnswers answers() const;

private:
    questions::CervixQuestions *m_questions;
};

} // namespace zal::questionnaire
