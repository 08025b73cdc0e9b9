// SPDX-License-Identifier: GPL-3.0-or-later
// The melanoma questions, asked by the melanoma page and, beside the skin carcinoma questions, by
// the skin questionnaire dialog: six findings, no age or sex condition.
#pragma once

#include "questions/placement.h"
#include "rules/evaluation.h"

#include <QObject>
#include <array>

namespace zal::questions {

class MelanomaQuestions : public QObject {
    Q_OBJECT
public:
    MelanomaQuestions(
        QWidget *form, const toolkit::ControlBuilder &build, std::span<const Placement> placements);

    rules::MelanomaAnswers answers() const;
    void setAnswers(const rules::MelanomaAnswers &answers);
    // Every finding unticked.
    void reset();
    // The questions in the order the record lists them: the skin examination, then the family.
    QList<QWidget *> questions() const;

private:
    std::array<toolkit::TCheckBox *, 6> findingBoxes() const;

    toolkit::TCheckBox *mela1, *mela2, *mela3, *mela4, *mela5, *mela6;
};

} // namespace zal::questions
