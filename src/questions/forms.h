// SPDX-License-Identifier: GPL-3.0-or-later
// The answers of a site's questions, read from and written to the controls that ask them. A site
// page and its questionnaire dialog ask the same questions with controls of the same names, so
// one reading serves both: `Form` is any class with those controls.
#pragma once

#include "rules/evaluation.h"

namespace zal::questions {

// Boxes in the order of an answers array: element i of `boxes` answers item i.
template <typename Boxes, typename Values> void readBoxes(const Boxes &boxes, Values &values)
{
    for (size_t i = 0; i < boxes.size(); ++i)
        values[i] = boxes[i]->isChecked();
}

template <typename Boxes, typename Values> void tickBoxes(const Boxes &boxes, const Values &values)
{
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(values[i]);
}

} // namespace zal::questions
