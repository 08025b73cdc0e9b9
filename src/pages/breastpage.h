// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/sitepage.h"
#include "questions/breastquestions.h"

namespace zal::pages {

// Page 7 (women only): breast. The questions open past 25 and stay open; the page's `sein_q0` shows
// whether the patient is past 35.
class BreastPage : public QuestionsPage<questions::BreastQuestions> {
    Q_OBJECT
public:
    BreastPage(const PageContext &context, QWidget *parent);

    // A click never changes the age box: it shows the age.
    void sein_q0Click();

    void applyProfile(const Profile &profile) override;

private:
    std::optional<int> m_oldestAge; // none before the first profile refresh
};

} // namespace zal::pages
