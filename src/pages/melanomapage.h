// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"
#include "questions/sitequestions.h"

namespace zal::pages {

// Page 3: melanoma, six findings, no age or sex condition.
class MelanomaPage : public QuestionsPage<questions::MelanomaQuestions> {
    Q_OBJECT
public:
    MelanomaPage(const PageContext &context, QWidget *parent);
};

} // namespace zal::pages
