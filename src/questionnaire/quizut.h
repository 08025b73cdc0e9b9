// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's cervix dialog, shown to women.
#pragma once

#include "questionnaire/quizdialog.h"

namespace zal::questionnaire {

class Tqut : public QuizDialog {
    Q_OBJECT
public:
    Tqut(QuizHost &host, QWidget *owner = nullptr);

    TCheckBox *ut_q1; // "Activité sexuelle"
    TRadioGroup *ut_q2; // "Age de début": "après 17 ans", "avant 17 ans"
    TCheckBox *ut_q3, *ut_q4, *ut_q5, *ut_q6;

    void ut_q1Click();
    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::CervixAnswers answers() const;
};

} // namespace zal::questionnaire
