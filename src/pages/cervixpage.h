// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"
#include "questions/cervixquestions.h"

namespace zal::pages {

// Page 6 (women only): cervix; sexual activity opens its follow-up questions.
class CervixPage : public QuestionsPage<questions::CervixQuestions> {
    Q_OBJECT
public:
    CervixPage(const PageContext &context, QWidget *parent);
};

} // namespace zal::pages
