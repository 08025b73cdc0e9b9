// SPDX-License-Identifier: GPL-3.0-or-later
// The profile refresh: the patient's sex and age applied to every page, and the synthesis.
#include "app/zal.h"

#include "toolkit/builders.h"
#include "toolkit/convert.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace zal::app {

// While nobody chose the sex, the pages are a man's (no record is given until it is chosen).
bool Tzal_main::isWoman() const
{
    return m_assessment.header.woman.value_or(false);
}

QList<const pages::Site *> Tzal_main::patientSites() const
{
    QList<const pages::Site *> shown;
    for (const pages::Site &site : pages::sites()) {
        if (pages::appliesTo(site, isWoman()))
            shown.append(&site);
    }
    return shown;
}

// The tab row shows the sites of the patient's sex only, and no page of another site can be
// reached: the tab bar skips a hidden tab only when it is also disabled (keys, wheel), and a page
// whose tab goes away leaves the synthesis on show.
void Tzal_main::showSexTabs(bool woman)
{
    QTabBar *row = PageControl1->tabBar();
    for (const pages::Site &site : pages::sites()) {
        const bool shown = pages::appliesTo(site, woman);
        row->setTabEnabled(site.pageIndex(), shown);
        if (PageControl1->isTabVisible(site.pageIndex()) != shown)
            PageControl1->setTabVisible(site.pageIndex(), shown); // each change relayouts the row
    }
    if (!PageControl1->isTabVisible(PageControl1->currentIndex()))
        PageControl1->setCurrentIndex(0);
}

void Tzal_main::FormPaint()
{
    const std::optional<int> converted = toolkit::strToIntOrReport(p_age->text());
    if (!converted)
        return; // reported once; nothing changes while the age is unreadable
    const pages::Profile profile { *converted, isWoman() };
    refreshProfile(profile);
    sbar->setPanelText(0, sexShown());
    sbar->setPanelText(1, QStringLiteral("Age : %1 ans").arg(p_age->value()));
}

// The header's sex as the status bar shows it: none while nobody chose it (the pages are then a
// man's, but the patient is not known to be one).
QString Tzal_main::sexShown() const
{
    if (!m_assessment.header.woman)
        return {};
    return *m_assessment.header.woman ? QStringLiteral("Femme") : QStringLiteral("Homme");
}

void Tzal_main::refreshProfile(const pages::Profile &profile)
{
    m_profileRefreshed = true;
    for (const pages::Site &site : pages::sites()) {
        sitePage(site.id)->applyProfile(profile);
        // The prostate is evaluated as soon as its page shows the age, before the other pages.
        if (site.id == pages::SiteId::Prostate)
            prostate();
    }
    showSexTabs(profile.woman);
    for (pages::SitePage *page : m_pages)
        page->applyDefaultVerdict(profile);
    maj();
}

// Every page as the window starts, before its patient's header: nothing of what was on show stays
// (the next patient is another one), and the defaults are those of a window just started.
void Tzal_main::startAgain()
{
    for (pages::SitePage *page : m_pages)
        page->clear();
    refreshProfile({ questiontable::kStartingAge, isWoman() });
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

// A site's tab and synthesis button show only for the patient's sex, and a site that no longer
// applies loses its verdict from the synthesis, even while the age cannot be read (the refresh
// then reports it and stops): the reports always follow the sex.
void Tzal_main::sexeClick()
{
    const bool woman = isWoman();
    for (const pages::Site &site : pages::sites()) {
        const bool applies = pages::appliesTo(site, woman);
        siteButtons[size_t(site.id)]->setEnabled(applies);
        if (!applies)
            mirrors[size_t(site.id)]->clear();
    }
    showSexTabs(woman);
    FormPaint();
}

void Tzal_main::setMirror(const pages::Site &site, const QString &text, const QString &note)
{
    QLineEdit *mirror = mirrors[size_t(site.id)];
    if (mirror->text() != text)
        mirror->setText(text);
    mirror->setToolTip(note);
}

// A mirror stays empty for a site that does not apply to the patient's sex.
void Tzal_main::maj()
{
    const bool woman = isWoman();
    for (const pages::Site &site : pages::sites()) {
        const bool applies = pages::appliesTo(site, woman);
        siteButtons[size_t(site.id)]->setEnabled(applies);
        const pages::SitePage *page = sitePage(site.id);
        setMirror(site, applies ? page->verdict() : QString(),
            applies ? page->decisionNote() : QString());
    }
    emit synthesisRefreshed();
}

pages::SitePage *Tzal_main::currentSitePage() const
{
    const pages::Site *site = pages::siteAtPage(PageControl1->currentIndex());
    return site ? sitePage(site->id) : nullptr;
}

namespace {
QString firstStrategyLine(const rules::Evaluation &evaluation)
{
    for (const std::string &line : evaluation.advice) {
        const QString trimmed = toolkit::toQString(line).trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return QString();
}
} // namespace

// "Valider": the rule of the page on show; the synthesis page has nothing to evaluate. A page
// that decides nothing (the mouth, an answer missing) announces nothing.
void Tzal_main::SpeedButton1Click()
{
    const pages::Site *site = pages::siteAtPage(PageControl1->currentIndex());
    if (!site)
        return;
    if (rule(site->id))
        announceVerdicts({ &site->id, 1 });
    else if (const QString missing = undecidedAnnouncement(*sitePage(site->id)); !missing.isEmpty())
        m_announcer->announce(missing);
}

// "Epithéliomas : Groupe à risque majoré. Inspection de la peau": the sites' last evaluations.
void Tzal_main::announceVerdicts(std::span<const pages::SiteId> ids)
{
    QStringList parts;
    for (const pages::SiteId id : ids) {
        const std::optional<rules::Evaluation> &evaluation = sitePage(id)->shownEvaluation();
        if (!evaluation)
            continue;
        QString part = sitePage(id)->title() + QStringLiteral(" : ")
            + toolkit::toQString(evaluation->verdict);
        const QString line = firstStrategyLine(*evaluation);
        if (!line.isEmpty())
            part += QStringLiteral(". ") + line;
        parts << part;
    }
    m_announcer->announce(parts.join(QStringLiteral(". ")));
}

std::optional<rules::Evaluation> Tzal_main::evaluateSite(pages::SiteId id)
{
    std::optional<rules::Evaluation> evaluation = sitePage(id)->evaluate();
    if (evaluation)
        maj();
    return evaluation;
}

// The "Valider" dispatch: the rule of the site, by its name.
std::optional<rules::Evaluation> Tzal_main::rule(pages::SiteId id)
{
    switch (id) {
    case pages::SiteId::Prostate:
        return prostate();
    case pages::SiteId::Skin:
        return epithelioma();
    case pages::SiteId::Melanoma:
        return melanome();
    case pages::SiteId::Mouth:
        return korl();
    case pages::SiteId::Colorectal:
        return colorectal();
    case pages::SiteId::Cervix:
        return uterus();
    case pages::SiteId::Breast:
        return ksein();
    }
    return std::nullopt;
}

std::optional<rules::Evaluation> Tzal_main::prostate()
{
    return evaluateSite(pages::SiteId::Prostate);
}

std::optional<rules::Evaluation> Tzal_main::epithelioma()
{
    return evaluateSite(pages::SiteId::Skin);
}

std::optional<rules::Evaluation> Tzal_main::melanome()
{
    return evaluateSite(pages::SiteId::Melanoma);
}

std::optional<rules::Evaluation> Tzal_main::korl()
{
    return evaluateSite(pages::SiteId::Mouth);
}

std::optional<rules::Evaluation> Tzal_main::colorectal()
{
    return evaluateSite(pages::SiteId::Colorectal);
}

std::optional<rules::Evaluation> Tzal_main::uterus()
{
    return evaluateSite(pages::SiteId::Cervix);
}

std::optional<rules::Evaluation> Tzal_main::ksein()
{
    return evaluateSite(pages::SiteId::Breast);
}

} // namespace zal::app
