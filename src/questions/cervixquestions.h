// SPDX-License-Identifier: GPL-3.0-or-later
// The cervix questions, asked by the cervix page and the cervix questionnaire dialog: sexual
// activity opens its three follow-up questions.
#pragma once

#include "questions/placement.h"
#include "rules/evaluation.h"

#include <QObject>

namespace zal::questions {

class CervixQuestions : public QObject {
    Q_OBJECT
public:
    // Builds the questions on `form` as `placements` says. "Age de début" starts on its first
    // item; the follow-up questions start greyed out.
    CervixQuestions(
        QWidget *form, const toolkit::ControlBuilder &build, std::span<const Placement> placements);

    rules::CervixAnswers answers() const;
    // Ticks and selects as `answers` holds them (ut_q1Click follows the sexual activity box).
    void setAnswers(const rules::CervixAnswers &answers);
    // Every answer back to its initial value.
    void reset();
    // The questions in the order the record lists them.
    QList<QWidget *> questions() const;

    // Unticking greys the follow-up answers out without clearing them.
    void ut_q1Click();

private:
    toolkit::TCheckBox *ut_q1; // "Activité sexuelle"
    toolkit::TRadioGroup *ut_q2; // "Age de début": "après 17 ans", "avant 17 ans"
    toolkit::TCheckBox *ut_q3, *ut_q4, *ut_q5, *ut_q6;
};

} // namespace zal::questions
