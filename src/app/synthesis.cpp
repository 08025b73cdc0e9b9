// The synthesis page's navigation, the status bar's buttons and the resets.
#include "app/zal.h"

#include "questionnaire/wizard.h"

#include <QLineEdit>
#include <QTabWidget>

namespace zal::app {

void Tzal_main::TabSheet7Show()
{
    SpeedButton1->hide();
    SpeedButton2->hide();
}

// "Valider" and the reset show on entering a site page unless its verdict is "Non concerné";
// they keep that state while the page stays active.
void Tzal_main::PageControl1Change()
{
    const pages::SitePage *page = sitePage(PageControl1->currentIndex());
    const bool shown = page && page->verdict() != QString::fromUtf8(rules::kNotConcerned);
    SpeedButton1->setVisible(shown);
    SpeedButton2->setVisible(shown);
}

void Tzal_main::showSitePage(int pageIndex)
{
    m_selectingPageFromCode = true;
    PageControl1->setCurrentIndex(pageIndex);
    m_selectingPageFromCode = false;
    PageControl1Change();
}

void Tzal_main::SpeedButton2Click()
{
    switch (PageControl1->currentIndex()) {
    case 2:
        raz_peau();
        break;
    case 3:
        raz_mela();
        break;
    case 4:
        raz_orl();
        break;
    case 5:
        raz_colo();
        break;
    case 6:
        raz_ut();
        break;
    case 7:
        raz_sein();
        break;
    default:
        break; // the synthesis and the prostate pages have no reset of their own
    }
}

void Tzal_main::SpeedButton10Click()
{
    raz_peau();
    raz_mela();
    raz_orl();
    raz_colo();
    if (sexe->itemIndex() == 1) {
        raz_ut();
        raz_sein();
    }
    p_name->clear();
    FormPaint();
}

void Tzal_main::resetSite(pages::SitePage *page, int mirrorIndex)
{
    page->resetAnswers();
    page->resetPanel();
    setMirror(mirrorIndex, page->verdict(), page->decisionNote());
}

void Tzal_main::raz_peau()
{
    resetSite(TabSheet1, 1);
}

void Tzal_main::raz_mela()
{
    resetSite(TabSheet2, 2);
}

void Tzal_main::raz_orl()
{
    resetSite(TabSheet3, 3);
}

void Tzal_main::raz_colo()
{
    resetSite(TabSheet4, 4);
}

void Tzal_main::raz_ut()
{
    resetSite(TabSheet5, 5);
}

void Tzal_main::raz_sein()
{
    resetSite(TabSheet6, 6);
}

void Tzal_main::BitBtn1Click()
{
    questionnaire::WizardHost host;
    host.owner = this;
    host.pages = sitePages();
    host.prostate = [this] { prostate(); };
    questionnaire::runWizard(host);
}

} // namespace zal::app
