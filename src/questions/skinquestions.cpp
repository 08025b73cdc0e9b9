// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/skinquestions.h"

namespace zal::questions {

// Enables or greys out the control of each check-box question in table(); rows of any other kind
// keep their state.
void SkinQuestions::setFactorsOpen(bool open)
{
    for (const Question &question : table()) {
        if (question.kind == questiontable::QuestionKind::CheckBox)
            controls().checkBox(question.name)->setEnabled(open);
    }
}

} // namespace zal::questions
