// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the practice's workflow: started with the patient, resumed from its own FHIR
// export, and the results handed back to the record's folder.
#include "app/zal.h"

#include "app/commandline.h"
#include "exchange/fhirwriter.h"
#include "exchange/toassessment.h"
#include "report/compterendu.h"
#include "report/exportfile.h"
#include "report/handback.h"
#include "toolkit/convert.h"
#include "toolkit/messages.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

namespace zal::app {

namespace {

// The risk group as the pages word it where the sites agree.
QString groupText(rules::RiskGroup group)
{
    switch (group) {
    case rules::RiskGroup::NotConcerned:
        return QStringLiteral("non concerné");
    case rules::RiskGroup::ToBeDetermined:
        return QStringLiteral("à déterminer");
    case rules::RiskGroup::Average:
        return QStringLiteral("risque moyen");
    case rules::RiskGroup::Increased:
        return QStringLiteral("risque majoré");
    case rules::RiskGroup::High:
        return QStringLiteral("risque important");
    }
    return {};
}

const QString kFhirFilter = QStringLiteral("Exports FHIR (*.json)");

// What the file says and ZAL did not take, for the box on opening it.
QString remarksText(const QStringList &remarks)
{
    if (remarks.isEmpty())
        return {};
    return QStringLiteral("Non repris du fichier :\n") + remarks.join(u'\n');
}

} // namespace

// The header as typed: each change goes through the handlers typing it would run, after the
// first refresh at the starting age, as in a window started without a patient.
void Tzal_main::applyPatient(const exchange::Patient &patient)
{
    if (!m_profileRefreshed)
        FormPaint();
    if (patient.date)
        DateTimePicker1->setDate(*patient.date);
    p_name->setText(patient.name);
    m_recordId = patient.recordId;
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
        m_sexUnknown = true;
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

void Tzal_main::showSexToChoose()
{
    if (!m_toFillIn.isEmpty())
        toolkit::informationBox(
            this, toolkit::applicationTitle(), std::exchange(m_toFillIn, QString()));
    if (!m_sexToChoose)
        return;
    m_sexToChoose = false;
    toolkit::informationBox(this, toolkit::applicationTitle(),
        QStringLiteral("Le sexe du patient n'est pas connu : choisissez Homme ou Femme dans "
                       "l'en-tête, avant d'évaluer."));
}

void Tzal_main::OuvrirFhir1Click()
{
    const QString path
        = report::askOpenFileName(this, QStringLiteral("Ouvrir un export FHIR"), kFhirFilter);
    if (!path.isEmpty())
        openBundle(path);
}

bool Tzal_main::openBundle(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QString why;
    const std::optional<QByteArray> bytes = readWholeFile(path, &why);
    if (!bytes) {
        toolkit::errorBox(
            QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : %2.").arg(shown, why));
        return false;
    }
    auto read = exchange::readBundle(*bytes, m_idRule);
    if (const auto *bundle = std::get_if<exchange::Bundle>(&read)) {
        // A consultation to come is no record: refused as the reader refuses a contradiction.
        if (QString future = exchange::futureConsultationIn(bundle->patient, QDate::currentDate());
            !future.isEmpty())
            read = exchange::Refusal { future };
    }
    if (const auto *refusal = std::get_if<exchange::Refusal>(&read)) {
        toolkit::errorBox(QStringLiteral("Le fichier « %1 » est refusé : %2\nRien n'a changé.")
                              .arg(shown, refusal->reason));
        return false;
    }
    applyBundle(std::get<exchange::Bundle>(read));
    return true;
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
                sitePage(site.id)->setSiteAnswers(
                    assessment::pageAnswers(state.answers, state.answered, p_age->value()));
        }
        if (!bundle.remarks.isEmpty())
            toolkit::informationBox(this, toolkit::applicationTitle(), remarksText(bundle.remarks));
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
        const assessment::Outcome &outcome = *state.outcome;
        if (outcome.evaluated())
            sitePage(id)->showEvaluation(
                { outcome.verdict, outcome.group, outcome.strategy, outcome.decidedBy },
                outcome.method);
        else // the default for the file's answers (the prostate's lines follow them)
            sitePage(id)->showDefault({ outcome.group, outcome.strategy });
    }
    maj();
    QStringList lines;
    for (const auto &[id, inFile] : evaluation.changed)
        lines << QStringLiteral("%1 : %2 dans le fichier, %3 maintenant")
                     .arg(sitePage(id)->title(), groupText(inFile),
                         groupText(read.site(id).outcome->group));
    QStringList said;
    if (!lines.isEmpty())
        said << QStringLiteral("Evalués de nouveau avec cette version de ZAL, ces groupes "
                               "diffèrent de ceux du fichier :\n")
                + lines.join(u'\n');
    QStringList firstTime;
    for (const assessment::SiteId id : evaluation.firstTime)
        firstTime << sitePage(id)->title();
    if (!firstTime.isEmpty())
        said << QStringLiteral("Evalués pour la première fois (le fichier n'en donnait que les "
                               "réponses) : %1.")
                    .arg(firstTime.join(QStringLiteral(", ")));
    QStringList undecided;
    for (const assessment::SiteId id : evaluation.undecided) {
        QStringList missing;
        for (const std::string &caption : read.site(id).missing)
            missing << toolkit::fromUtf8(caption.c_str());
        undecided << (missing.isEmpty()
                ? sitePage(id)->title()
                : QStringLiteral("%1 (Réponse manquante : %2)")
                      .arg(sitePage(id)->title(), missing.join(QStringLiteral(", "))));
    }
    if (!undecided.isEmpty())
        said << QStringLiteral("Non évalués, une réponse manque : %1.")
                    .arg(undecided.join(QStringLiteral(", ")));
    if (!evaluation.remarks.isEmpty())
        said << remarksText(evaluation.remarks);
    if (!said.isEmpty())
        toolkit::informationBox(this, toolkit::applicationTitle(), said.join(u'\n'));
}

// "Transmettre au dossier" shows only when the practice software names its folder.
void Tzal_main::setOutputDir(const QString &folder)
{
    m_outputDir = folder;
    if (folder.isEmpty() || m_optionsMenu->actions().contains(Transmettre1))
        return;
    const QList<QAction *> entries = m_optionsMenu->actions();
    m_optionsMenu->insertAction(entries.value(entries.indexOf(OuvrirFhir1) + 1), Transmettre1);
}

// Both files at once, each whole or not at all, never over an existing file.
void Tzal_main::Transmettre1Click()
{
    if (!recordReady())
        return;
    const assessment::PatientRecord record = patientRecord();
    const QString stem
        = exchange::safeFileStem(m_recordId.isEmpty() ? record.name : m_recordId, record.date);
    const std::optional<QStringList> written = report::handBackOrSay(m_outputDir, stem,
        { { QStringLiteral("pdf"), report::compteRenduPdf(record) },
            { QStringLiteral("json"), exchange::fhirJson(record) } });
    if (!written)
        return;
    // Said in a box, seen and heard: the status bar's panels are the header's and the buttons'.
    const QString where = QDir::toNativeSeparators(QDir(m_outputDir).absolutePath());
    toolkit::informationBox(this, toolkit::applicationTitle(),
        QStringLiteral("Transmis au dossier %1 : %2 et %3")
            .arg(
                where, QFileInfo(written->at(0)).fileName(), QFileInfo(written->at(1)).fileName()));
}

} // namespace zal::app
