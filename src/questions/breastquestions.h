// SPDX-License-Identifier: GPL-3.0-or-later
// The breast questions, asked by the breast page and the breast questionnaire dialog: pregnancies,
// family history and breast surgery, and on the page the "Age > 35 ans" box.
#pragma once

#include "questions/placement.h"
#include "rules/evaluation.h"

#include <QObject>
#include <functional>

namespace zal::questions {

// What ticking or unticking the pregnancy box does to "Age de début" besides opening or greying
// it out.
enum class FirstPregnancySelection {
    FollowsPregnancy, // the page: its first item when ticked, no item when unticked
    Kept, // the questionnaire: left as it is
};

class BreastQuestions : public QObject {
    Q_OBJECT
public:
    // Builds the questions on `form` as `placements` says: "Age de début" greyed out on
    // `firstPregnancyIndex` (-1: no item), the family and surgery groups on "Non". `age` reads the
    // age field's value.
    BreastQuestions(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const Placement> placements, std::function<int()> age, int firstPregnancyIndex,
        FirstPregnancySelection selection);

    // The answers, the age field's value and, where the form shows it, the "Age > 35 ans" box.
    rules::BreastAnswers answers() const;
    // Ticks and selects as `answers` holds them; the pregnancy box's handler runs first, then the
    // first-pregnancy answer replaces the one it chose.
    void setAnswers(const rules::BreastAnswers &answers);
    // Every answer back to its initial value.
    void reset();
    // The questions the form placed, in the order the record lists them.
    QList<QWidget *> questions() const;

    // The age box as `age` has it (the profile refresh).
    void tickAgeBox(int age);
    bool ageBoxTicked() const;
    // Opens the pregnancy, family and surgery questions, or greys them out.
    void setQuestionsOpen(bool open);
    // A first pregnancy after 35 cannot be answered for a patient who is not yet 35.
    void firstPregnancyFollowsAge();

    void sein_q0Click();
    void sein_q1Click();
    void sein_q2Click();

private:
    QWidget *m_form;
    std::function<int()> m_age;
    int m_firstPregnancyIndex;
    FirstPregnancySelection m_selection;
    toolkit::TCheckBox *sein_q0; // "Age > 35 ans", a display of the age; page only
    toolkit::TCheckBox *sein_q1; // "Grossesse(s) menée(s) à terme"
    toolkit::TRadioGroup *sein_q2; // "Age de début": "1ère après 35 ans", "1ère avant 35 ans"
    toolkit::TRadioGroup *sein_q3; // family history
    toolkit::TRadioGroup *sein_q4; // breast surgery
};

} // namespace zal::questions
