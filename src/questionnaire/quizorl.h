// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's mouth and oropharynx dialog, shown to patients over 50.
#pragma once

#include "questionnaire/quizdialog.h"

namespace zal::questionnaire {

class Tqorl : public QuizDialog {
    Q_OBJECT
public:
    Tqorl(QuizHost &host, QWidget *owner = nullptr);

    TRadioGroup *tabac; // "Non fumeur", "Fumeur"
    TCheckBox *orl_q1; // hidden "Fumeur", follows tabac
    TRadioGroup *orl_q2; // "Consommation Normale", "Consommation excessive"
    TCheckBox *orl_q3;
    QGroupBox *GroupBox1;
    TCheckBox *orl_q4, *orl_q5;

    void FormPaint();
    void tabacClick();
    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::MouthAnswers answers() const;

protected:
    // FormPaint only depends on the patient's sex, which cannot change while the dialog is open;
    // running it on every showing instead of every paint keeps the paint event free of changes
    // to the controls.
    void showEvent(QShowEvent *event) override;
};

} // namespace zal::questionnaire
