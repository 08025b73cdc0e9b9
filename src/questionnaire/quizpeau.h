// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's first dialog: the skin carcinoma and melanoma risk factors on one page.
#pragma once

#include "questionnaire/quizdialog.h"

#include <array>

class QLabel;

namespace zal::questionnaire {

class Tqpeau : public QuizDialog {
    Q_OBJECT
public:
    Tqpeau(QuizHost &host, QWidget *owner = nullptr);

    QLabel *Label1; // "Epithéliomas"
    QGroupBox *GroupBox2;
    TCheckBox *pcb1, *pcb2, *pcb3, *pcb7, *pcb8;
    QGroupBox *GroupBox5;
    TCheckBox *pcb4, *pcb5, *pcb6;
    QLabel *Label2; // "Mélanomes"
    QGroupBox *GroupBox8;
    TCheckBox *mela1, *mela2, *mela3, *mela5, *mela6;
    QGroupBox *GroupBox9;
    TCheckBox *mela4;

    std::array<TCheckBox *, 8> factorBoxes() const; // pcb1 .. pcb8
    std::array<TCheckBox *, 6> findingBoxes() const; // mela1 .. mela6

    void FormCreate();
    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::SkinAnswers skinAnswers() const;
    rules::MelanomaAnswers melanomaAnswers() const;
};

} // namespace zal::questionnaire
