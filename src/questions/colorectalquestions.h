// SPDX-License-Identifier: GPL-3.0-or-later
// The colorectal questions, asked by the colorectal page and the colorectal questionnaire dialog:
// personal and direct family history, and on the page the "Age > 45 ans" box.
#pragma once

#include "questions/placement.h"
#include "rules/evaluation.h"

#include <QObject>
#include <array>
#include <functional>

namespace zal::questions {

class ColorectalQuestions : public QObject {
    Q_OBJECT
public:
    // Builds the questions on `form` as `placements` says. `age` reads the age field's value.
    ColorectalQuestions(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const Placement> placements, std::function<int()> age);

    // The answers at `age`, with the age box where the form shows it.
    rules::ColorectalAnswers answers(int age) const;
    void setAnswers(const rules::ColorectalAnswers &answers);
    // Every history box unticked.
    void reset();
    // The questions the form placed, in the order the record lists them.
    QList<QWidget *> questions() const;

    // The age box as `age` has it (the profile refresh).
    void tickAgeBox(int age);
    // The gynaecological history only applies to women; for a man it stays greyed out.
    void setGynaecologicalHistoryOpen(bool woman);

    void colo_q0Click();

private:
    std::array<toolkit::TCheckBox *, 9> historyBoxes() const;

    std::function<int()> m_age;
    toolkit::TCheckBox *colo_q0; // "Age > 45 ans", a display of the age; page only
    toolkit::TCheckBox *colo_q1, *colo_q2, *colo_q3, *colo_q4, *colo_q5, *colo_q6, *colo_q7,
        *colo_q8, *colo_q9;
};

} // namespace zal::questions
