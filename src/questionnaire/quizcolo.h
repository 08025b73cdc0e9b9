// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's colorectal dialog: personal and direct family history.
#pragma once

#include "questionnaire/quizdialog.h"

namespace zal::questions {
class ColorectalQuestions;
}

namespace zal::questionnaire {

class Tqcolo : public QuizDialog {
    Q_OBJECT
public:
    Tqcolo(QuizHost &host, QWidget *owner = nullptr);

    void FormCreate();
    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::ColorectalAnswers answers() const;

private:
    questions::ColorectalQuestions *m_questions;
};

} // namespace zal::questionnaire
