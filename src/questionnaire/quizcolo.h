// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's colorectal dialog: personal and direct family history.
#pragma once

#include "questionnaire/quizdialog.h"

#include <array>

class QLabel;

namespace zal::questionnaire {

class Tqcolo : public QuizDialog {
    Q_OBJECT
public:
    Tqcolo(QuizHost &host, QWidget *owner = nullptr);

    QGroupBox *GroupBox1;
    TCheckBox *colo_q1, *colo_q2, *colo_q3, *colo_q4, *colo_q5;
    QGroupBox *GroupBox2;
    TCheckBox *colo_q6, *colo_q7, *colo_q8, *colo_q9;
    QLabel *Label1; // "(Maladie de Lynch)"

    std::array<TCheckBox *, 9> historyBoxes() const; // colo_q1 .. colo_q9

    void FormCreate();
    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::ColorectalAnswers answers() const;
};

} // namespace zal::questionnaire
