#pragma once

#include "app/pages/sitepage.h"

namespace zal::pages {

// Page 7 (women only): pregnancies, family history and breast surgery; the questions open past 25.
class BreastPage : public SitePage {
    Q_OBJECT
public:
    BreastPage(const PageContext &context, QWidget *parent);

    TCheckBox *sein_q0; // "Age > 35 ans", a display of the age
    TCheckBox *sein_q1; // "Grossesse(s) menée(s) à terme"
    TRadioGroup *sein_q2; // "Age de début"
    TRadioGroup *sein_q3; // family history
    TRadioGroup *sein_q4; // breast surgery

    void sein_q0Click();
    void sein_q1Click();
    void sein_q2Click();
    void ksein();
    void resetAnswers() override; // raz_sein's answers

    rules::BreastAnswers answers() const;
};

} // namespace zal::pages
