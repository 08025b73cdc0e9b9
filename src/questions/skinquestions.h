// SPDX-License-Identifier: GPL-3.0-or-later
// The skin carcinoma questions, asked by the skin carcinoma page and the skin questionnaire
// dialog: the eight risk factors, and on the page the "Age > 40 ans" box that shows the age past
// which they open.
#pragma once

#include "questions/sitequestions.h"

namespace zal::questions {

using SkinQuestions = Questions<rules::SkinAnswers>;

} // namespace zal::questions
