// The profile refresh: the patient's sex and age applied to every page.
#include "app/zal.h"

#include "toolkit/convert.h"

#include <QLineEdit>
#include <QTabWidget>

namespace zal::app {

namespace {
const QString kToBeDetermined = QString::fromUtf8(rules::kToBeDetermined);
const QString kNotConcerned = QString::fromUtf8(rules::kNotConcerned);

void setTabShown(QTabWidget *tabs, int index, bool shown)
{
    if (tabs->isTabVisible(index) != shown)
        tabs->setTabVisible(index, shown); // each change relayouts the tab row
}

void setDefaultIfEmpty(pages::SitePage *page, const QString &verdict)
{
    if (page->verdict().isEmpty())
        page->setDefaultVerdict(verdict);
}
} // namespace

void Tzal_main::FormPaint()
{
    const std::optional<int> converted = toolkit::strToIntOrReport(p_age->text());
    if (!converted)
        return; // reported once; nothing changes while the age is unreadable
    const int age = *converted;
    const bool man = sexe->itemIndex() == 0;
    const bool woman = sexe->itemIndex() == 1;

    ZAL1->applyAge(age);
    ZAL1->prostate();
    TabSheet1->pcb0->setChecked(age > 40);
    TabSheet4->colo_q0->setChecked(age > 45);
    TabSheet4->colo_q2->setEnabled(woman);
    TabSheet3->orl_q0->setChecked(age > 50);
    if (age > 25) {
        TabSheet6->sein_q1->setEnabled(true);
        TabSheet6->sein_q3->setEnabled(true);
        TabSheet6->sein_q4->setEnabled(true);
    }
    if (p_age->value() < 35)
        TabSheet6->sein_q2->setItemIndex(1);
    TabSheet6->sein_q0->setChecked(age > 35);

    setTabShown(PageControl1, 1, man);
    setTabShown(PageControl1, 6, woman);
    setTabShown(PageControl1, 7, woman);

    ZAL1->setDefaultVerdict(ZAL1->pros_a1->isChecked() ? kNotConcerned : kToBeDetermined);
    setDefaultIfEmpty(TabSheet1, TabSheet1->pcb0->isChecked() ? kToBeDetermined : kNotConcerned);
    if (!TabSheet3->orl_q0->isChecked())
        TabSheet3->setDefaultVerdict(kNotConcerned);
    else if (TabSheet3->verdict() == kNotConcerned)
        TabSheet3->setDefaultVerdict(kToBeDetermined);
    setDefaultIfEmpty(TabSheet2, kToBeDetermined);
    setDefaultIfEmpty(TabSheet4, kToBeDetermined);
    setDefaultIfEmpty(TabSheet5, kToBeDetermined);
    if (p_age->value() < 25) {
        TabSheet6->setDefaultVerdict(kNotConcerned);
        TabSheet6->adviceMemo()->setLines({ QString::fromUtf8(rules::kNoScreening) });
    }
    setDefaultIfEmpty(TabSheet6, kToBeDetermined);

    maj();
    sbar->setPanelText(0, man ? QStringLiteral("Homme") : QStringLiteral("Femme"));
    sbar->setPanelText(1, QStringLiteral("Age : %1 ans").arg(p_age->value()));
}

// Every change of the age text refreshes the profile, except while the text is not yet an age:
// empty, or a whole number below the minimum (a partial "6" on the way to "60" must not mark a
// woman "Non concerné" for the breast). Leaving the field brings such a number to the minimum,
// and that change refreshes.
void Tzal_main::p_ageChange()
{
    const QString text = p_age->text();
    if (text.isEmpty())
        return;
    const std::optional<int> typed = toolkit::parseWholeNumber(text);
    if (typed && *typed < p_age->minValue())
        return;
    if (p_age->value() > p_age->maxValue())
        p_age->setValue(p_age->maxValue()); // runs this handler again, at the maximum
    FormPaint();
}

void Tzal_main::sexeClick()
{
    const bool man = sexe->itemIndex() == 0;
    siteButtons[0]->setEnabled(man);
    siteButtons[5]->setEnabled(!man);
    siteButtons[6]->setEnabled(!man);
    if (man) {
        mirrors[5]->clear();
        mirrors[6]->clear();
    } else {
        mirrors[0]->clear();
    }
    FormPaint();
}

void Tzal_main::setMirror(int index, const QString &text, const QString &note)
{
    QLineEdit *mirror = mirrors[size_t(index)];
    if (mirror->text() != text)
        mirror->setText(text);
    mirror->setToolTip(note);
}

void Tzal_main::maj()
{
    const bool man = sexe->itemIndex() == 0;
    const bool woman = sexe->itemIndex() == 1;
    siteButtons[0]->setEnabled(man);
    siteButtons[5]->setEnabled(woman);
    siteButtons[6]->setEnabled(woman);
    // A mirror stays empty for a site that does not apply to the patient's sex.
    for (int index = 1; index <= 7; ++index) {
        const pages::SitePage *page = sitePage(index);
        const bool applies = index == 1 ? man : (index >= 6 ? !man : true);
        setMirror(index - 1, applies ? page->verdict() : QString(),
            applies ? page->decisionNote() : QString());
    }
}

void Tzal_main::SpeedButton1Click()
{
    switch (PageControl1->currentIndex()) {
    case 1:
        prostate();
        break;
    case 2:
        epithelioma();
        break;
    case 3:
        melanome();
        break;
    case 4:
        korl();
        break;
    case 5:
        colorectal();
        break;
    case 6:
        uterus();
        break;
    case 7:
        ksein();
        break;
    default:
        break; // the synthesis page has nothing to evaluate
    }
}

void Tzal_main::prostate()
{
    ZAL1->prostate();
}

void Tzal_main::epithelioma()
{
    TabSheet1->epithelioma();
}

void Tzal_main::melanome()
{
    TabSheet2->melanome();
}

void Tzal_main::korl()
{
    TabSheet3->korl();
}

void Tzal_main::colorectal()
{
    TabSheet4->colorectal();
}

void Tzal_main::uterus()
{
    TabSheet5->uterus();
}

void Tzal_main::ksein()
{
    TabSheet6->ksein();
}

} // namespace zal::app
