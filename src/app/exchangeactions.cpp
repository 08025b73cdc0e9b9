// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the practice's workflow: started with the patient, resumed from its own FHIR
// export (the file actions read it; the window shows it), the results handed back to the record's
// folder.
#include "app/zal.h"

#include "exchange/toassessment.h"
#include "toolkit/messages.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace zal::app {

// The header as typed: each change goes through the handlers typing it would run, after the
// first refresh at the starting age, as in a window started without a patient.
void Tzal_main::applyPatient(const exchange::Patient &patient)
{
    if (!m_profileRefreshed)
        FormPaint();
    if (patient.date)
        DateTimePicker1->setDate(*patient.date);
    p_name->setText(patient.name);
    m_assessment.header.recordId = patient.recordId;
    m_assessment.header.identity = exchange::identityOf(patient);
    if (patient.woman)
        sexe->setItemIndex(*patient.woman ? 1 : 0); // sexeClick, when it changes
    if (patient.age)
        p_age->setValue(*patient.age); // p_ageChange, when it changes
    if (!patient.woman) {
        // The program never guesses a sex: the physician chooses it.
        const QString text = QStringLiteral(
            "Le sexe du patient n'est pas connu : choisissez Homme ou Femme dans l'en-tête.");
        m_announcer->announce(text);
        m_sexToChoose = true;
        // No item stays selected, so that choosing either one is a change the header hears.
        sexe->setItemIndex(-1);
        sbar->setPanelText(0, sexShown());
    }
    if (!patient.age)
        leaveAgeToFillIn();
    announcePatient();
}

// A patient whose age nobody gave: the field and the status bar stay empty, never at the starting
// age, and the physician is told to type it (no record is written until then).
void Tzal_main::leaveAgeToFillIn()
{
    FormPaint(); // the pages as at the field's age, until the physician types the patient's
    p_age->setText(QString());
    sbar->setPanelText(1, QString()); // no age to show, not the last one refreshed
    m_toFillIn = QStringLiteral("L'âge du patient n'est pas connu : tapez-le dans l'en-tête, "
                                "puis cliquez « Valider » sur chaque page à évaluer.");
    m_announcer->announce(m_toFillIn);
}

// One box for what the header lacks, one point a line: the age to type, the sex to choose.
void Tzal_main::showSexToChoose()
{
    QStringList points;
    if (!m_toFillIn.isEmpty())
        points << std::exchange(m_toFillIn, QString());
    if (m_sexToChoose)
        points << QStringLiteral("Le sexe du patient n'est pas connu : choisissez Homme ou Femme "
                                 "dans l'en-tête, avant d'évaluer.");
    m_sexToChoose = false;
    if (!points.isEmpty())
        toolkit::informationBox(this, toolkit::applicationTitle(), points.join(QLatin1Char('\n')));
}

void Tzal_main::OuvrirFhir1Click()
{
    const QString path = m_files.askBundlePath();
    if (!path.isEmpty())
        openBundle(path);
}

bool Tzal_main::openBundle(const QString &path)
{
    const std::optional<exchange::Bundle> bundle = m_files.readBundle(path);
    if (bundle)
        applyBundle(*bundle);
    return bundle.has_value();
}

// The file is read into an assessment: the header first (the age boxes and the pages follow it),
// then, once the sex and the age are known, every site the file answered, evaluated with this
// version's rules the way the file says (or as "Valider" would, for answers without an
// evaluation). What the file leaves unknown stays unknown: the physician is told what to fill in.
void Tzal_main::applyBundle(const exchange::Bundle &bundle)
{
    assessment::Assessment read = exchange::assessmentOf(bundle);
    startAgain();
    exchange::Patient header = bundle.patient;
    header.age = read.header.age; // from the answer, else the birth date
    applyPatient(header); // an unknown age left to fill in
    if (read.header.age)
        FormPaint(); // at the header's age, even where applying it changed nothing
    if (!read.header.age || !read.header.woman) {
        // Nothing is decided yet: the answers are shown as the file gave them.
        for (const pages::Site &site : pages::sites()) {
            const assessment::SiteState &state = read.site(site.id);
            if (state.touched())
                sitePage(site.id)->setSiteAnswers(assessment::pageAnswers(state.answers,
                    state.answered, read.header.age.value_or(questiontable::kStartingAge)));
        }
        if (!bundle.remarks.isEmpty())
            toolkit::informationBox(
                this, toolkit::applicationTitle(), FileActions::remarksNotice(bundle.remarks));
        return;
    }
    const assessment::FileEvaluation evaluation = exchange::evaluateFile(read, bundle);
    showFileEvaluation(read, evaluation);
}

void Tzal_main::showFileEvaluation(
    const assessment::Assessment &read, const assessment::FileEvaluation &evaluation)
{
    for (const assessment::SiteId id : read.patientSites()) {
        const assessment::SiteState &state = read.site(id);
        if (!state.touched())
            continue;
        sitePage(id)->setSiteAnswers(state.answers);
        if (!state.outcome)
            continue;
        // What the model decided of the file (a default for its answers, the prostate's lines
        // following them, where it decided nothing), shown.
        m_assessment.site(id).outcome = state.outcome;
        sitePage(id)->showOutcome();
    }
    maj();
    const QString notice = FileActions::openingNotice(read, evaluation);
    if (!notice.isEmpty())
        toolkit::informationBox(this, toolkit::applicationTitle(), notice);
}

// "Transmettre au dossier" shows only when the practice software names its folder.
void Tzal_main::setOutputDir(const QString &folder)
{
    m_files.setOutputDir(folder);
    if (folder.isEmpty() || m_optionsMenu->actions().contains(Transmettre1))
        return;
    const QList<QAction *> entries = m_optionsMenu->actions();
    m_optionsMenu->insertAction(entries.value(entries.indexOf(OuvrirFhir1) + 1), Transmettre1);
}

void Tzal_main::Transmettre1Click()
{
    m_files.handBack();
}

} // namespace zal::app
