// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's first dialog: the skin carcinoma and melanoma risk factors on one page.
#pragma once

#include "questionnaire/quizdialog.h"
#include "questions/skinquestions.h"

namespace zal::questionnaire {

class Tqpeau : public QuizDialog {
    Q_OBJECT
public:
    Tqpeau(QuizHost &host, QWidget *owner = nullptr);

    void FormCreate();
    void SpeedButton2Click() override;
    void BitBtn1Click() override;

    rules::SkinAnswers skinAnswers() const;
    rules::MelanomaAnswers melanomaAnswers() const;

private:
    questions::SkinQuestions *m_skin;
    questions::MelanomaQuestions *m_melanoma;
};

} // namespace zal::questionnaire
