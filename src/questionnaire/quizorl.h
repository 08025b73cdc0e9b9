// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's mouth and oropharynx dialog, shown to patients over 50.
#pragma once

#include "questionnaire/quizdialog.h"
#include "questions/mouthquestions.h"

namespace zal::questionnaire {

class Tqorl : public SiteDialog<questions::MouthQuestions> {
    Q_OBJECT
public:
    Tqorl(QuizHost &host, QWidget *owner = nullptr);

    void FormPaint();

protected:
    // FormPaint only depends on the patient's sex, which cannot change while the dialog is open;
    // running it on every showing instead of every paint keeps the paint event free of changes
    // to the controls.
    void showEvent(QShowEvent *event) override;
};

} // namespace zal::questionnaire
