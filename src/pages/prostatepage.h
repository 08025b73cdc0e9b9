// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"
#include "questions/sitequestions.h"

namespace zal::pages {

// Page 1 (men only): the age class comes from the header, life expectancy is the only answer.
class ProstatePage : public QuestionsPage<questions::ProstateQuestions> {
    Q_OBJECT
public:
    ProstatePage(const PageContext &context, QWidget *parent);

    // Puts the two age buttons and the life-expectancy box where the age says.
    void pros_a1Click();
    void applyAge(int age);

    void applyProfile(const Profile &profile) override;

private:
    TRadioButton *pros_a1; // "Age <= 50 ans"
    TRadioButton *pros_a2; // "Age > 50 ans"
};

} // namespace zal::pages
