// SPDX-License-Identifier: GPL-3.0-or-later
// The mouth and oropharynx questions, asked by the mouth page and the mouth questionnaire dialog:
// tobacco, alcohol and the mouth, with the hidden "Fumeur" box that mirrors the tobacco answer for
// the rule, and on the page the "Age > 50 ans" box that opens the others.
#pragma once

#include "questions/placement.h"
#include "rules/evaluation.h"

#include <QObject>
#include <functional>

namespace zal::questions {

class MouthQuestions : public QObject {
    Q_OBJECT
public:
    // Builds the questions on `form` as `placements` says, the tobacco and alcohol groups on the
    // items of `initial` (-1: none). `age` reads the age field's value.
    MouthQuestions(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const Placement> placements, std::function<int()> age,
        const rules::MouthAnswers &initial);

    // The answers at `age`, with the age box where the form shows it.
    rules::MouthAnswers answers(int age) const;
    // Selects and ticks as `answers` holds them, the hidden smoker box last.
    void setAnswers(const rules::MouthAnswers &answers);
    // Every answer back to its initial value; the smoker box follows the tobacco group.
    void reset();
    // The questions the form placed, in the order the record lists them; the hidden smoker box
    // is no question.
    QList<QWidget *> questions() const;

    // The age box as `age` has it (the profile refresh); its handler opens the questions.
    void tickAgeBox(int age);
    bool ageBoxTicked() const;
    QWidget *alcoholGroup() const;

    void orl_q0Click();
    void tabacClick();

private:
    void setOpen(bool open);

    std::function<int()> m_age;
    rules::MouthAnswers m_initial;
    toolkit::TCheckBox *orl_q0; // "Age > 50 ans"; page only
    toolkit::TRadioGroup *tabac; // "Non fumeur", "Fumeur"
    toolkit::TCheckBox *orl_q1; // hidden "Fumeur"
    toolkit::TRadioGroup *orl_q2; // "Consommation Normale", "Consommation excessive"
    toolkit::TCheckBox *orl_q3, *orl_q4, *orl_q5;
};

} // namespace zal::questions
