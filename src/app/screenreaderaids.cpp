// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window says to a screen reader beyond its controls: the page she enters, what a
// "Valider" that decides nothing lacks, the resets; and the keys she can find: each page's
// description names its keys, the synthesis page's reset-all takes the page reset's key, and
// Return presses the focused push button.
#include "app/zal.h"

#include "toolkit/builders.h"
#include "toolkit/keyboard.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace zal::app {

namespace {

const QString kRiskGroup = QStringLiteral("Groupe à risque : ");

// A tab's caption as it is spoken: its mnemonic marks left out ("&Sein" is "Sein").
QString spokenCaption(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    return caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

// The verdict as a risk group: the panel's words when they name the group already.
QString spokenRiskGroup(const QString &verdict)
{
    if (verdict.startsWith(QStringLiteral("Groupe à ")))
        return verdict;
    return kRiskGroup + verdict;
}

const QString kPageKeys = QStringLiteral(
    "Ctrl+Entrée : Valider. Ctrl+Suppr : remise à zéro de la page. Ctrl+Tab : page suivante.");
const QString kSynthesisKeys
    = QStringLiteral("Ctrl+Suppr : remise à zéro de toutes les pages. Ctrl+Tab : page suivante.");

} // namespace

void Tzal_main::addScreenReaderAids()
{
    for (int index = 0; index < PageControl1->count(); ++index) {
        QWidget *page = PageControl1->widget(index);
        page->setAccessibleName(spokenCaption(PageControl1->tabText(index)));
        page->setAccessibleDescription(page == TabSheet7 ? kSynthesisKeys : kPageKeys);
    }
    // One key, the button on show: the page reset on a site page, the reset-all on the synthesis.
    toolkit::addButtonShortcut(this, SpeedButton10, toolkit::kResetShortcut);
    toolkit::pressFocusedButtonOnReturn(this);
}

// "Epithéliomas. Groupe à risque : A déterminer"; the synthesis page is named alone. Orca says
// neither the page's description nor the buttons' tooltips on entering a page (the focus stays on
// the tab row), so the first page of each kind entered also says its keys, from its description.
QString Tzal_main::enteredPageAnnouncement()
{
    QWidget *entered = PageControl1->currentWidget();
    const QString name = spokenCaption(PageControl1->tabText(PageControl1->currentIndex()));
    const pages::SitePage *page = currentSitePage();
    QString announcement
        = page ? name + QStringLiteral(". ") + spokenRiskGroup(page->verdict()) : name;
    bool &keysSaid = page ? m_siteKeysSaid : m_synthesisKeysSaid;
    if (!keysSaid && entered) {
        keysSaid = true;
        announcement += QStringLiteral(". ") + entered->accessibleDescription();
    }
    return announcement;
}

// The answers the model found missing (assessment::evaluateSite), which keep "Valider" from
// deciding, named. An age the header lacks has its own box.
QString Tzal_main::undecidedAnnouncement(const assessment::SiteState &site) const
{
    QStringList missing;
    for (const std::string &caption : site.missing)
        missing << spokenCaption(toolkit::fromUtf8(caption.c_str()));
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("Aucun groupe à risque décidé. Réponse manquante : ")
        + missing.join(QStringLiteral(", "));
}

// Whose assessment is open, as the header shows it: "Patient : Marie Dupont. Femme. Age : 45 ans".
// Said once the window has the focus: a window opened with a patient names only itself.
QString Tzal_main::patientAnnouncement() const
{
    const QString name = p_name->text().trimmed();
    const int sex = sexe->itemIndex();
    return QStringList { name.isEmpty() ? QStringLiteral("Patient sans nom")
                                        : QStringLiteral("Patient : ") + name,
        sex >= 0 ? spokenCaption(sexe->item(sex)->text()) : QStringLiteral("Sexe non renseigné"),
        QStringLiteral("Age : %1 ans").arg(p_age->text()) }
        .join(QStringLiteral(". "));
}

void Tzal_main::announcePatient()
{
    m_announcer->announceOnceActive(patientAnnouncement());
}

QString Tzal_main::resetAnnouncement(const pages::SitePage &page) const
{
    return page.title() + QStringLiteral(" : remise à zéro. ") + spokenRiskGroup(page.verdict());
}

} // namespace zal::app
