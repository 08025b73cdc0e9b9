// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"
#include "questions/sitequestions.h"

namespace zal::pages {

// Page 5: colorectal, personal and direct family history against the age, which the page's
// `colo_q0` shows. The gynaecological history opens for women only.
class ColorectalPage : public QuestionsPage<questions::ColorectalQuestions> {
    Q_OBJECT
public:
    ColorectalPage(const PageContext &context, QWidget *parent);

    // A click never changes the age box: it shows the age.
    void colo_q0Click();
};

} // namespace zal::pages
