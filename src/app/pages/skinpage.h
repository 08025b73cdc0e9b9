#pragma once

#include "app/pages/sitepage.h"

#include <array>

namespace zal::pages {

// Page 2: skin carcinoma. The eight factor boxes open only past 40, which `pcb0` shows.
class SkinPage : public SitePage {
    Q_OBJECT
public:
    SkinPage(const PageContext &context, QWidget *parent);

    TCheckBox *pcb0; // "Age > 40 ans", a display of the age, never an answer
    TCheckBox *pcb1, *pcb2, *pcb3, *pcb4, *pcb5, *pcb6, *pcb7, *pcb8;

    std::array<TCheckBox *, 8> factorBoxes() const;

    void pcb0Click();
    void epithelioma();
    void resetAnswers() override; // raz_peau's answers

    rules::SkinAnswers answers(int age) const;
};

} // namespace zal::pages
