// SPDX-License-Identifier: GPL-3.0-or-later
// The assessment as the window shows it, and the patient's record made from it for the exports.
// Reading them evaluates nothing and changes nothing.
#include "app/zal.h"

namespace zal::app {

// The assessment on show, as the window keeps it: each site's outcome is what its page, the
// synthesis and every record show (assessment::shownOutcome).
assessment::Assessment Tzal_main::assessment() const
{
    assessment::Assessment shown = m_assessment;
    for (assessment::SiteState &state : shown.sites)
        state.outcome = assessment::shownOutcome(state, shown.header.age);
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
    const assessment::Header &header = m_assessment.header;
    // Never a record for a sex nobody chose: it would be written from the header's default.
    if (!header.woman)
        return QStringLiteral("Le sexe du patient n'est pas connu : choisissez Homme ou Femme dans "
                              "l'en-tête avant d'exporter.");
    if (!header.age)
        return ageToType(QStringLiteral("avant d'exporter"));
    QStringList changed;
    for (const assessment::SiteId id : m_assessment.patientSites()) {
        if (!assessment::isVerdictCurrent(m_assessment.site(id), *header.age))
            changed << sitePage(id)->title();
    }
    if (!changed.isEmpty())
        return QStringLiteral("Des réponses ont changé depuis l'évaluation de : %1.\n"
                              "Cliquez « Valider » sur %2 avant d'exporter.")
            .arg(changed.join(QStringLiteral(", ")),
                changed.size() == 1 ? QStringLiteral("cette page") : QStringLiteral("ces pages"));
    return {};
}

// What to type while the header holds no age, before `doing` something that needs it; what was
// typed is quoted to say what to mend.
QString Tzal_main::ageToType(const QString &doing) const
{
    const QString typed = p_age->text();
    if (typed.trimmed().isEmpty())
        return QStringLiteral("L'âge du patient manque : tapez-le %1.").arg(doing);
    return QStringLiteral("L'âge du patient, « %1 », n'est pas un âge de %2 à %3 ans : "
                          "corrigez-le %4.")
        .arg(typed.left(20), QString::number(p_age->minValue()), QString::number(p_age->maxValue()),
            doing);
}

void Tzal_main::CompteRendu1Click()
{
    m_files.writeCompteRendu();
}

void Tzal_main::ExportFhir1Click()
{
    m_files.writeFhir();
}

} // namespace zal::app
