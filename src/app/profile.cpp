// SPDX-License-Identifier: GPL-3.0-or-later
// The profile refresh: the patient's sex and age applied to every page, and the synthesis.
#include "app/zal.h"

#include "toolkit/builders.h"
#include "toolkit/convert.h"
#include "toolkit/messages.h"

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

// The refresh runs at the header's age. While it holds none nothing is refreshed (the status bar
// keeps the age last refreshed): a text that is not a whole number gets the toolkit's report, an
// emptied field one box that says what to type (none as the window first shows: the box that
// asks for the age says it then), and a number outside the field's range is one being typed.
void Tzal_main::FormPaint()
{
    refreshAtHeaderAge(true);
}

void Tzal_main::refreshAtHeaderAge(bool sayWhatToType)
{
    const std::optional<int> age = m_assessment.header.age;
    sbar->setPanelText(0, sexShown());
    if (!age) {
        const QString typed = p_age->text();
        if (!typed.trimmed().isEmpty() && !toolkit::parseWholeNumber(typed))
            toolkit::strToIntOrReport(typed);
        else if (typed.trimmed().isEmpty() && sayWhatToType)
            toolkit::errorBox(ageToType(QStringLiteral("dans l'en-tête")));
        return;
    }
    refreshProfile({ *age, isWoman() });
    sbar->setPanelText(1, QStringLiteral("Age : %1 ans").arg(*age));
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
        if (site.id == pages::SiteId::Prostate
            && decideSite(site.id, rules::Method::Page, profile.age))
            maj();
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

// A site's tab and synthesis button show only for the patient's sex, and the synthesis shows the
// verdicts of the sex's sites only, even while the age cannot be read (the refresh then stops):
// the reports always follow the sex.
void Tzal_main::sexeClick()
{
    const bool woman = isWoman();
    for (const pages::Site &site : pages::sites()) {
        const bool applies = pages::appliesTo(site, woman);
        siteButtons[size_t(site.id)]->setEnabled(applies);
        const pages::SitePage *page = sitePage(site.id);
        setMirror(site, applies ? page->verdict() : QString(),
            applies ? page->decisionNote() : QString());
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
    else if (const QString missing = undecidedAnnouncement(m_assessment.site(site->id));
             !missing.isEmpty())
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

// "Valider" on a site: the model decides at the header's age and the page shows it. A rule that
// reads the age while it is unknown decides nothing: one box says what to type.
std::optional<rules::Evaluation> Tzal_main::evaluateSite(pages::SiteId id)
{
    const std::optional<int> age = m_assessment.header.age;
    if (!age && assessment::decisionReadsAge(m_assessment.site(id), rules::Method::Page)) {
        toolkit::errorBox(ageToType(QStringLiteral("avant d'évaluer")));
        return std::nullopt;
    }
    std::optional<rules::Evaluation> evaluation = decideSite(id, rules::Method::Page, age);
    if (evaluation)
        maj();
    return evaluation;
}

std::optional<rules::Evaluation> Tzal_main::decideSite(
    pages::SiteId id, rules::Method method, std::optional<int> age)
{
    std::optional<rules::Evaluation> evaluation
        = assessment::evaluateSite(m_assessment.site(id), method, age);
    if (evaluation)
        sitePage(id)->showOutcome();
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
