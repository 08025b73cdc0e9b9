// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's colorectal dialog: personal and direct family history.
#pragma once

#include "questionnaire/quizdialog.h"
#include "questions/sitequestions.h"

namespace zal::questionnaire {

class Tqcolo : public SiteDialog<questions::ColorectalQuestions> {
    Q_OBJECT
public:
    Tqcolo(QuizHost &host, QWidget *owner = nullptr);

    void FormCreate();
};

} // namespace zal::questionnaire
