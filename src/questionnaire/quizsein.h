// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's breast dialog, shown to women over 25.
#pragma once

#include "questionnaire/quizdialog.h"
#include "questions/breastquestions.h"

namespace zal::questionnaire {

class Tqsein : public SiteDialog<questions::BreastQuestions> {
    Q_OBJECT
public:
    Tqsein(QuizHost &host, QWidget *owner = nullptr);

    void FormPaint();

protected:
    // FormPaint only depends on the age, which cannot change while the dialog is open; running
    // it on every showing instead of every paint keeps the paint event free of changes to the
    // controls.
    void showEvent(QShowEvent *event) override;
};

} // namespace zal::questionnaire
