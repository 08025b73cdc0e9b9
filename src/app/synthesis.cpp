// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesis page's navigation, the status bar's buttons, the resets, and the guided
// questionnaire's answers applied to the pages.
#include "app/zal.h"

#include "toolkit/convert.h"

#include <QLineEdit>
#include <QTabWidget>

namespace zal::app {

using pages::SiteId;

void Tzal_main::TabSheet7Show()
{
    SpeedButton1->hide();
    SpeedButton2->hide();
}

// "Valider" and the reset show on entering a site page as its verdict's text says; they keep that
// state while the page stays active.
void Tzal_main::PageControl1Change()
{
    const pages::SitePage *page = currentSitePage();
    const bool shown = page && rules::verdictOffersValidation(page->verdict().toStdString());
    SpeedButton1->setVisible(shown);
    SpeedButton2->setVisible(shown);
    // A screen reader names the page it enters; its risk group follows.
    m_announcer->announce(enteredPageAnnouncement());
}

// Only a page whose tab is shown can be opened.
void Tzal_main::showSitePage(int pageIndex)
{
    if (!PageControl1->isTabVisible(pageIndex))
        return;
    m_selectingPageFromCode = true;
    PageControl1->setCurrentIndex(pageIndex);
    m_selectingPageFromCode = false;
    PageControl1Change();
}

// The page reset of the page on show; the synthesis and the prostate pages have none.
void Tzal_main::SpeedButton2Click()
{
    const pages::Site *site = pages::siteAtPage(PageControl1->currentIndex());
    if (site && site->hasReset) {
        reset(site->id);
        m_announcer->announce(resetAnnouncement(*sitePage(site->id)));
    }
}

// Every site of the patient that has a reset of its own, then the name, then the profile.
void Tzal_main::SpeedButton10Click()
{
    for (const pages::Site *site : patientSites()) {
        if (site->hasReset)
            reset(site->id);
    }
    p_name->clear();
    // The names a file gave go with the name on show: an export names the patient as the header
    // does, and a reader of it finds no name the physician has emptied. The identifiers and the
    // birth date stay, as the record id and the age do.
    m_assessment.header.identity.names.clear();
    FormPaint();
    m_announcer->announce(QStringLiteral("Toutes les pages remises à zéro"));
}

void Tzal_main::resetSite(SiteId id)
{
    pages::SitePage *page = sitePage(id);
    page->reset(m_assessment.header.age);
    setMirror(pages::site(id), page->verdict(), page->decisionNote());
}

// The reset dispatch: the page reset of the site, by its name (the prostate has none).
void Tzal_main::reset(SiteId id)
{
    switch (id) {
    case SiteId::Prostate:
        return;
    case SiteId::Skin:
        return raz_peau();
    case SiteId::Melanoma:
        return raz_mela();
    case SiteId::Mouth:
        return raz_orl();
    case SiteId::Colorectal:
        return raz_colo();
    case SiteId::Cervix:
        return raz_ut();
    case SiteId::Breast:
        return raz_sein();
    }
}

void Tzal_main::raz_peau()
{
    resetSite(SiteId::Skin);
}

void Tzal_main::raz_mela()
{
    resetSite(SiteId::Melanoma);
}

void Tzal_main::raz_orl()
{
    resetSite(SiteId::Mouth);
}

void Tzal_main::raz_colo()
{
    resetSite(SiteId::Colorectal);
}

void Tzal_main::raz_ut()
{
    resetSite(SiteId::Cervix);
}

void Tzal_main::raz_sein()
{
    resetSite(SiteId::Breast);
}

// ---- The guided questionnaire ------------------------------------------------------------

void Tzal_main::BitBtn1Click()
{
    runWizard();
}

void Tzal_main::runWizard(const std::function<void(questionnaire::QuizDialog &)> &showing)
{
    // "Wizard" pressed again while a screen reader says a dialog's verdicts: the run goes on.
    if (questionnaire::wizardRunning())
        return;
    // Each dialog's verdicts are spoken once it has closed, before the next one shows; after the
    // last one nothing waits.
    m_announcer->hold();
    const auto speakThenGoOn = [this] {
        const bool open = m_announcer->releaseAndPause();
        m_announcer->hold();
        return open;
    };
    questionnaire::runWizard({ this, this, showing, speakThenGoOn });
    m_announcer->release();
}

// The wizard has made the field's text an age before any dialog exists; should the header
// still hold none, the field's minimum stands in.
int Tzal_main::patientAge() const
{
    return m_assessment.header.age.value_or(p_age->minValue());
}

// The text is made a whole number of the field's range too (an emptied field becomes the
// minimum): setting it runs the age field's handlers, the profile refresh among them; the header
// is read again in any case.
void Tzal_main::makeAgeKnown()
{
    const std::optional<int> typed = toolkit::parseWholeNumber(p_age->text());
    if (!typed || *typed < p_age->minValue())
        p_age->setValue(p_age->minValue());
    else if (*typed > p_age->maxValue())
        p_age->setValue(p_age->maxValue());
    readAgeIntoHeader();
}

bool Tzal_main::patientIsWoman() const
{
    return isWoman();
}

// The answers go on their pages (and so into the model) first, then the model decides each site
// the questionnaire's way, the page shows it, and it is said.
void Tzal_main::applyAnswers(std::initializer_list<questiontable::SiteAnswers> answers)
{
    std::vector<SiteId> ids;
    for (const questiontable::SiteAnswers &site : answers) {
        ids.push_back(questiontable::siteOf(site));
        sitePage(ids.back())->setSiteAnswers(site);
    }
    // Both mouth groups hold an answer after the questionnaire: there is always a verdict.
    for (const SiteId id : ids)
        decideSite(id, rules::Method::Questionnaire, patientAge());
    announceVerdicts(ids);
}

void Tzal_main::applyYoungBreast()
{
    decideSite(SiteId::Breast, rules::Method::YoungBreast, patientAge());
    const SiteId breast[] = { SiteId::Breast };
    announceVerdicts(breast);
}

// The run ends on the synthesis page: every site's verdict is announced, the prostate's
// evaluated last.
void Tzal_main::endOfRun()
{
    if (decideSite(SiteId::Prostate, rules::Method::Page, patientAge()))
        maj();
    QStringList verdicts;
    for (const pages::Site *site : patientSites())
        verdicts << sitePage(site->id)->title() + QStringLiteral(" : ")
                + sitePage(site->id)->verdict();
    m_announcer->announce(QStringLiteral("Synthèse. ") + verdicts.join(QStringLiteral(". ")));
}

} // namespace zal::app
