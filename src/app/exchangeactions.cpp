// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the practice's workflow: started with the patient, resumed from its own FHIR
// export, and the results handed back to the record's folder.
#include "app/zal.h"

#include "app/commandline.h"

#include "pages/breastpage.h"
#include "pages/cervixpage.h"
#include "pages/colorectalpage.h"
#include "pages/melanomapage.h"
#include "pages/mouthpage.h"
#include "pages/prostatepage.h"
#include "pages/skinpage.h"
#include "report/compterendu.h"
#include "report/exportfile.h"
#include "report/fhirexport.h"
#include "toolkit/messages.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

namespace zal::app {

namespace {

// The page class that asks the questions of each kind of answers.
template <typename Answers> struct PageOf;
template <> struct PageOf<rules::ProstateAnswers> {
    using type = pages::ProstatePage;
};
template <> struct PageOf<rules::SkinAnswers> {
    using type = pages::SkinPage;
};
template <> struct PageOf<rules::MelanomaAnswers> {
    using type = pages::MelanomaPage;
};
template <> struct PageOf<rules::MouthAnswers> {
    using type = pages::MouthPage;
};
template <> struct PageOf<rules::ColorectalAnswers> {
    using type = pages::ColorectalPage;
};
template <> struct PageOf<rules::CervixAnswers> {
    using type = pages::CervixPage;
};
template <> struct PageOf<rules::BreastAnswers> {
    using type = pages::BreastPage;
};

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

// A name in `folder` that no file has yet: "stem.suffix", else "stem (2).suffix" and so on.
QString freeFileName(const QDir &folder, const QString &stem, const QString &suffix)
{
    QString name = stem + u'.' + suffix;
    for (int n = 2; QFileInfo::exists(folder.filePath(name)); ++n)
        name = QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(suffix);
    return folder.filePath(name);
}

} // namespace

// The header as typed: each change goes through the handlers typing it would run.
void Tzal_main::applyPatient(const exchange::Patient &patient)
{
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
    announcePatient();
}

void Tzal_main::showSexToChoose()
{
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
    auto read = exchange::readBundle(*bytes);
    if (const auto *refusal = std::get_if<exchange::Refusal>(&read)) {
        toolkit::errorBox(QStringLiteral("Le fichier « %1 » est refusé : %2\nRien n'a changé.")
                              .arg(shown, refusal->reason));
        return false;
    }
    applyBundle(std::get<exchange::Bundle>(read));
    return true;
}

// The header first (the age boxes and the pages follow it), then every site's answers, then the
// sites the file had evaluated are evaluated again, with this version's rules.
void Tzal_main::applyBundle(const exchange::Bundle &bundle)
{
    applyPatient(bundle.patient);
    for (const exchange::SiteEntry &entry : bundle.sites) {
        const auto id = pages::SiteId(int(entry.site));
        std::visit(
            [&](const auto &answers) {
                using Answers = std::decay_t<decltype(answers)>;
                page<typename PageOf<Answers>::type>(id)->setAnswers(answers);
            },
            entry.answers);
    }
    QStringList changed;
    for (const exchange::SiteEntry &entry : bundle.sites) {
        if (!entry.groupInFile)
            continue;
        const auto id = pages::SiteId(int(entry.site));
        const std::optional<rules::Evaluation> now = decideAgain(id, entry.methodInFile);
        if (now && now->group != *entry.groupInFile)
            changed << QStringLiteral("%1 : %2 dans le fichier, %3 maintenant")
                           .arg(sitePage(id)->title(), groupText(*entry.groupInFile),
                               groupText(now->group));
    }
    if (!changed.isEmpty())
        toolkit::informationBox(this, toolkit::applicationTitle(),
            QStringLiteral("Evalués de nouveau avec cette version de ZAL, ces groupes diffèrent "
                           "de ceux du fichier :\n")
                + changed.join(u'\n'));
}

// A site evaluated on its page is evaluated as "Valider" does; one the questionnaire decided, as
// the questionnaire did, on the answers now on its page and the age.
std::optional<rules::Evaluation> Tzal_main::decideAgain(pages::SiteId id, rules::Method method)
{
    if (method == rules::Method::Page)
        return (this->*ruleOf(id))();
    const std::optional<rules::Evaluation> evaluation
        = sitePage(id)->decideAt(p_age->value(), method);
    if (evaluation) {
        showDecision(id, *evaluation, method);
        maj();
    }
    return evaluation;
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
    // The record's folder never gets a result for a sex the physician has not chosen.
    if (m_sexUnknown) {
        toolkit::informationBox(this, toolkit::applicationTitle(),
            QStringLiteral("Le sexe du patient n'est pas connu : choisissez Homme ou Femme dans "
                           "l'en-tête, puis transmettez. Rien n'a été écrit."));
        return;
    }
    if (!recordReady())
        return;
    const report::PatientRecord record = patientRecord();
    const QDir folder(m_outputDir);
    const QString stem
        = exchange::safeFileStem(m_recordId.isEmpty() ? record.name : m_recordId, record.date);
    const QString pdf = freeFileName(folder, stem, QStringLiteral("pdf"));
    if (!report::saveFile(pdf, report::compteRenduPdf(record)))
        return;
    const QString json = freeFileName(folder, stem, QStringLiteral("json"));
    if (!report::saveFile(json, report::fhirJson(record)))
        return;
    // Said in a box, seen and heard: the status bar's panels are the header's and the buttons'.
    const QString where = QDir::toNativeSeparators(folder.absolutePath());
    toolkit::informationBox(this, toolkit::applicationTitle(),
        QStringLiteral("Transmis au dossier %1 : %2 et %3")
            .arg(where, QFileInfo(pdf).fileName(), QFileInfo(json).fileName()));
}

} // namespace zal::app
