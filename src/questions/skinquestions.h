// SPDX-License-Identifier: GPL-3.0-or-later
// The skin carcinoma questions, asked by the skin carcinoma page and the skin questionnaire
// dialog: the eight risk factors, and on the page the "Age > 40 ans" box that opens them.
#pragma once

#include "questions/sitequestions.h"

namespace zal::questions {

class SkinQuestions : public Questions<rules::SkinAnswers> {
public:
    using Questions::Questions;

    // Opens the eight factor boxes or greys them out, their ticks kept.
    void setFactorsOpen(bool open);
};

} // namespace zal::questions
