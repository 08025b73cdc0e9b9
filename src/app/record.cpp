// SPDX-License-Identifier: GPL-3.0-or-later
// The assessment as the window shows it, and the patient's record made from it for the exports.
// Reading them evaluates nothing and changes nothing.
#include "app/zal.h"

#include "report/compterendu.h"
#include "report/exportfile.h"
#include "toolkit/convert.h"
#include "toolkit/messages.h"

namespace zal::app {

// The assessment on show: the window's, with the header and every page's answers read from the
// controls (the window answers every question). A site not evaluated gives the site table's
// default for its answers and the age, as a file read without a window does: what such a page
// shows depends on the session (a reset, an age typed through a smaller one), and a record never
// carries that.
assessment::Assessment Tzal_main::assessment() const
{
    const PatientHeader header = patientHeader();
    assessment::Assessment shown = m_assessment;
    shown.header = { header.date, header.name, m_recordId,
        m_sexUnknown ? std::nullopt : std::optional<bool>(header.woman), header.age };
    for (const pages::Site &site : pages::sites()) {
        const pages::SitePage &page = *sitePage(site.id);
        assessment::SiteState &state = shown.site(site.id);
        state.answers = page.siteAnswers();
        for (const questiontable::AnswerRow &row : page.answerRows())
            state.answered.insert(row.name);
        if (!page.isEvaluated())
            state.outcome = assessment::defaultOutcome(state.answers, header.age);
    }
    return shown;
}

assessment::PatientRecord Tzal_main::patientRecord() const
{
    return assessment::recordOf(assessment());
}

// A record is what the window decided, whole: a sex the physician chose, an age the field accepts,
// and every verdict on show still what its page's answers give (an answer changed after "Valider"
// leaves the old verdict on show until the next one: such a record would contradict itself).
QString Tzal_main::recordRefusal() const
{
    // Never a record for a sex nobody chose: it would be written from the header's default.
    if (m_sexUnknown)
        return QStringLiteral("Le sexe du patient n'est pas connu : choisissez Homme ou Femme dans "
                              "l'en-tête avant d'exporter.");
    const std::optional<int> age = toolkit::parseWholeNumber(p_age->text());
    if (p_age->text().trimmed().isEmpty())
        return QStringLiteral("L'âge du patient manque : tapez-le avant d'exporter.");
    if (!age || *age < p_age->minValue() || *age > p_age->maxValue())
        return QStringLiteral("L'âge du patient, « %1 », n'est pas un âge de %2 à %3 ans : "
                              "corrigez-le avant d'exporter.")
            .arg(p_age->text().left(20), QString::number(p_age->minValue()),
                QString::number(p_age->maxValue()));
    QStringList changed;
    for (const pages::Site *site : patientSites()) {
        if (!sitePage(site->id)->isVerdictCurrent(*age))
            changed << sitePage(site->id)->title();
    }
    if (!changed.isEmpty())
        return QStringLiteral("Des réponses ont changé depuis l'évaluation de : %1.\n"
                              "Cliquez « Valider » sur %2 avant d'exporter.")
            .arg(changed.join(QStringLiteral(", ")),
                changed.size() == 1 ? QStringLiteral("cette page") : QStringLiteral("ces pages"));
    return {};
}

bool Tzal_main::recordReady()
{
    const QString refusal = recordRefusal();
    if (refusal.isEmpty())
        return true;
    toolkit::informationBox(
        this, toolkit::applicationTitle(), refusal + QStringLiteral(" Rien n'a été écrit."));
    return false;
}

void Tzal_main::CompteRendu1Click()
{
    if (recordReady())
        report::exportCompteRendu(this, patientRecord());
}

void Tzal_main::ExportFhir1Click()
{
    if (recordReady())
        report::exportFhir(this, patientRecord());
}

} // namespace zal::app
