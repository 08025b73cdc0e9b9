// SPDX-License-Identifier: GPL-3.0-or-later
// The skin carcinoma questions, asked by the skin carcinoma page and the skin questionnaire
// dialog: the eight risk factors, and on the page the "Age > 40 ans" box that opens them.
#pragma once

#include "questions/placement.h"
#include "rules/evaluation.h"

#include <QObject>
#include <array>
#include <functional>

namespace zal::questions {

class SkinQuestions : public QObject {
    Q_OBJECT
public:
    // Builds the questions on `form` as `placements` says. Where the form shows the age box, the
    // factors start greyed out until it is ticked. `age` reads the age field's value.
    SkinQuestions(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const Placement> placements, std::function<int()> age);

    // The answers at `age`, with the age box where the form shows it.
    rules::SkinAnswers answers(int age) const;
    // Ticks the factor boxes as `answers` holds them; the age box shows the age, not an answer.
    void setAnswers(const rules::SkinAnswers &answers);
    // Every factor box unticked.
    void reset();
    // The questions the form placed, in the order the record lists them.
    QList<QWidget *> questions() const;

    // The age box as `age` has it (the profile refresh); its handler opens the factors.
    void tickAgeBox(int age);
    bool ageBoxTicked() const;
    void setFactorsOpen(bool open);

    void pcb0Click();

private:
    std::array<toolkit::TCheckBox *, 8> factorBoxes() const;

    std::function<int()> m_age;
    toolkit::TCheckBox *pcb0; // "Age > 40 ans", a display of the age, never an answer; page only
    toolkit::TCheckBox *pcb1, *pcb2, *pcb3, *pcb4, *pcb5, *pcb6, *pcb7, *pcb8;
};

} // namespace zal::questions
