// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"
#include "questions/skinquestions.h"

namespace zal::pages {

// Page 2: skin carcinoma. The profile refresh opens the eight factors only past 40, which the
// page's `pcb0` shows.
class SkinPage : public QuestionsPage<questions::SkinQuestions> {
    Q_OBJECT
public:
    SkinPage(const PageContext &context, QWidget *parent);

    // A click never changes the age box: it shows the age.
    void pcb0Click();
};

} // namespace zal::pages
