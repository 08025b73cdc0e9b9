// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's cervix dialog, shown to women.
#pragma once

#include "questionnaire/quizdialog.h"
#include "questions/cervixquestions.h"

namespace zal::questionnaire {

class Tqut : public SiteDialog<questions::CervixQuestions> {
    Q_OBJECT
public:
    Tqut(QuizHost &host, QWidget *owner = nullptr);
};

} // namespace zal::questionnaire
