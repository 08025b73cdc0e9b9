// SPDX-License-Identifier: GPL-3.0-or-later
// The answers of a site's questions, read from and written to the controls that ask them. A site
// page and its questionnaire dialog ask the same questions with controls of the same names, so
// one reading serves both: `Form` is any class with those controls.
#pragma once

#include "rules/evaluation.h"

namespace zal::questions {

// The tobacco, alcohol and mouth questions; the age and its gate are the caller's.
template <typename Form> rules::MouthAnswers mouthAnswers(const Form &form, int age)
{
    rules::MouthAnswers answers;
    answers.age = age;
    answers.tobaccoIndex = form.tabac->itemIndex();
    answers.smoker = form.orl_q1->isChecked();
    answers.alcoholIndex = form.orl_q2->itemIndex();
    answers.treatedCancer = form.orl_q3->isChecked();
    answers.leukoplakia = form.orl_q4->isChecked();
    answers.lichen = form.orl_q5->isChecked();
    return answers;
}

// The pregnancy, family and surgery questions; "over 35" and its gate are the caller's. The
// first-pregnancy answer only counts while its question is open.
template <typename Form> rules::BreastAnswers breastAnswers(const Form &form, int age)
{
    rules::BreastAnswers answers;
    answers.age = age;
    answers.pregnancy = form.sein_q1->isChecked();
    answers.firstPregnancyEnabled = form.sein_q2->isEnabledTo(&form);
    answers.firstPregnancyIndex = form.sein_q2->itemIndex();
    answers.familyIndex = form.sein_q3->itemIndex();
    answers.surgeryIndex = form.sein_q4->itemIndex();
    return answers;
}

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
