// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's mouth and oropharynx dialog, shown to patients over 50.
#pragma once

#include "questionnaire/quizdialog.h"

namespace zal::questions {
class MouthQuestions;
}

namespace zal::questionnaire {

class Tqorl : public QuizDialog {
    Q_OBJECT
public:
    Tqorl(QuizHost &host, QWidget *owner = nullptr);

    void FormPaint();
    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::MouthAnswers answers() const;

protected:
    // FormPaint only depends on the patient's sex, which cannot change while the dialog is open;
    // running it on every showing instead of every paint keeps the paint event free of changes
    // to the controls.
    void showEvent(QShowEvent *event) override;

private:
    questions::MouthQuestions *m_questions;
};

} // namespace zal::questionnaire
