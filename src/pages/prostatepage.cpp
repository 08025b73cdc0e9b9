// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/prostatepage.h"

#include "rules/agegates.h"

namespace zal::pages {

ProstatePage::ProstatePage(const PageContext &context, QWidget *parent)
    : SitePage(context, parent)
{
    buildFrame({ "Panel1", "Cancer de la Prostate", { 40, 8, 249, 33 }, "GroupBox1",
        { 40, 56, 249, 65 }, "pros_risk", "GroupBox3", { 40, 128, 249, 177 }, "pros_depis",
        "Panel8", { 400, 8, 201, 33 } });

    QGroupBox *patient
        = build.groupBox(this, "GroupBox4", QStringLiteral("Patient"), { 400, 56, 201, 97 });
    pros_a1 = new TRadioButton(caption(captions::kProstateAgeAtMost50), patient);
    pros_a1->setObjectName(QStringLiteral("pros_a1"));
    pros_a1->setGeometry(16, 20, 169, 17);
    pros_a1->setChecked(true);
    pros_a2 = new TRadioButton(caption(captions::kProstateAgeOver50), patient);
    pros_a2->setObjectName(QStringLiteral("pros_a2"));
    pros_a2->setGeometry(16, 44, 169, 17);
    pros_a3 = build.checkBox(
        patient, "pros_a3", caption(captions::kProstateLifeExpectancy), { 16, 68, 177, 17 });
    pros_a3->setChecked(true);
    pros_a3->setEnabled(false);

    connect(pros_a1, &TRadioButton::onClick, this, &ProstatePage::pros_a1Click);
    connect(pros_a2, &TRadioButton::onClick, this, &ProstatePage::pros_a1Click);
}

void ProstatePage::pros_a1Click()
{
    applyAge(ageValue());
}

void ProstatePage::applyAge(int age)
{
    const bool over50 = rules::age::prostateOver50(age);
    pros_a1->setCheckedState(!over50);
    pros_a2->setCheckedState(over50);
    pros_a3->setEnabled(over50);
}

// The refresh evaluates the prostate, then writes its default verdict over the evaluated one:
// the strategy lines stay in the memo.
void ProstatePage::applyProfile(const Profile &profile)
{
    applyAge(profile.age);
    prostate();
}

void ProstatePage::applyDefaultVerdict(const Profile &)
{
    setDefaultVerdict(
        pros_a1->isChecked() ? rules::RiskGroup::NotConcerned : rules::RiskGroup::ToBeDetermined);
}

rules::ProstateAnswers ProstatePage::answers() const
{
    return { pros_a1->isChecked(), pros_a3->isChecked() };
}

void ProstatePage::prostate()
{
    showEvaluation(rules::prostate(answers()));
    runMaj();
}

QList<QWidget *> ProstatePage::questions() const
{
    return { pros_a1, pros_a2, pros_a3 };
}

} // namespace zal::pages
