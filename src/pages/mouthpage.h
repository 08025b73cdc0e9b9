// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"
#include "questions/mouthquestions.h"

namespace zal::pages {

// Page 4: mouth and oropharynx. The profile refresh opens the questions only past 50, which the
// page's `orl_q0` shows; the hidden `orl_q1` keeps the last tobacco answer for the rule.
class MouthPage : public QuestionsPage<questions::MouthQuestions> {
    Q_OBJECT
public:
    MouthPage(const PageContext &context, QWidget *parent);

    // A click never changes the age box: it shows the age.
    void orl_q0Click();
};

} // namespace zal::pages
