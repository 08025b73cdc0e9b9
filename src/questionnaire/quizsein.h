// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's breast dialog, shown to women over 25.
#pragma once

#include "questionnaire/quizdialog.h"

namespace zal::questionnaire {

class Tqsein : public QuizDialog {
    Q_OBJECT
public:
    Tqsein(QuizHost &host, QWidget *owner = nullptr);

    TCheckBox *sein_q1; // "Grossesse(s) menée(s) à terme"
    TRadioGroup *sein_q2; // "Age de début": "1ère après 35 ans", "1ère avant 35 ans"
    TRadioGroup *sein_q3; // family history
    TRadioGroup *sein_q4; // breast surgery

    void FormPaint();
    void sein_q1Click();
    void sein_q2Click();
    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::BreastAnswers answers() const;

protected:
    // FormPaint only depends on the age, which cannot change while the dialog is open; running
    // it on every showing instead of every paint keeps the paint event free of changes to the
    // controls.
    void showEvent(QShowEvent *event) override;
};

} // namespace zal::questionnaire
