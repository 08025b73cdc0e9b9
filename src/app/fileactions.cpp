// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fileactions.h"

#include "app/commandline.h"
#include "exchange/fhirwriter.h"
#include "report/compterendu.h"
#include "report/exportfile.h"
#include "report/handback.h"
#include "toolkit/builders.h"
#include "toolkit/messages.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace zal::app {

namespace {

// The open dialog offers only .json files.
const QString kFhirFilter = QStringLiteral("Exports FHIR (*.json)");

// The risk group as the pages word it where the sites agree.
QString groupText(rules::RiskGroup group)
{
    // Each enumerator returns its own wording; the empty string below is reached only by a value
    // outside the enumeration.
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

// A site's title, as its page's title panel shows it.
QString siteTitle(assessment::SiteId id)
{
    // The question table holds titles as UTF-8 bytes, converted here.
    return QString::fromUtf8(questiontable::siteInfo(id).title);
}

QStringList siteTitles(const std::vector<assessment::SiteId> &ids)
{
    QStringList titles;
    for (const assessment::SiteId id : ids)
        titles << siteTitle(id);
    return titles;
}

} // namespace

// The source is held by reference, so it must outlive these actions; the owner only parents the
// message boxes.
FileActions::FileActions(QWidget *owner, const RecordSource &source)
    : m_owner(owner)
    , m_source(source)
{ }

bool FileActions::recordReady() const
{
    const QString refusal = m_source.recordRefusal();
    // An empty refusal means the record can be given; any other text is shown with "Rien n'a été
    // écrit." appended, and the caller writes nothing.
    if (refusal.isEmpty())
        return true;
    toolkit::informationBox(
        m_owner, toolkit::applicationTitle(), refusal + QStringLiteral(" Rien n'a été écrit."));
    return false;
}

void FileActions::writeCompteRendu() const
{
    if (recordReady())
        report::exportCompteRendu(m_owner, m_source.patientRecord());
}

void FileActions::writeFhir() const
{
    if (recordReady())
        report::exportFhir(m_owner, m_source.patientRecord());
}

void FileActions::handBack() const
{
    if (!recordReady())
        return;
    const assessment::PatientRecord record = m_source.patientRecord();
    // Files are named from the record id, or from the patient's name when the id is empty,
    // together with the record's date.
    const QString stem = exchange::safeFileStem(
        record.recordId.isEmpty() ? record.name : record.recordId, record.date);
    // Both contents are built in memory and handed over together; an empty result ends here
    // without a further box.
    const std::optional<QStringList> written = report::handBackOrSay(m_outputDir, stem,
        { { QStringLiteral("pdf"), report::compteRenduPdf(record) },
            { QStringLiteral("json"), exchange::fhirJson(record) } });
    if (!written)
        return;
    // Said in a box, seen and heard: the status bar's panels are the header's and the buttons'.
    const QString where = QDir::toNativeSeparators(QDir(m_outputDir).absolutePath());
    // The box gives the folder's absolute path with the platform's separators, then the first two
    // written paths by file name only.
    toolkit::informationBox(m_owner, toolkit::applicationTitle(),
        QStringLiteral("Transmis au dossier %1 : %2 et %3")
            .arg(
                where, QFileInfo(written->at(0)).fileName(), QFileInfo(written->at(1)).fileName()));
}

QString FileActions::askBundlePath() const
{
    return report::askOpenFileName(m_owner, QStringLiteral("Ouvrir un export FHIR"), kFhirFilter);
}

std::optional<exchange::Bundle> FileActions::readBundle(const QString &path) const
{
    // The same absolute, native form of the path is used in every error box of this read.
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QString why;
    const std::optional<QByteArray> bytes = readWholeFile(path, &why);
    if (!bytes) {
        toolkit::errorBox(
            QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : %2.").arg(shown, why));
        return std::nullopt;
    }
    // The reader gives either a Bundle or a Refusal; the identifier rule decides which Patient
    // identifier becomes the record id.
    auto read = exchange::readBundle(*bytes, m_idRule);
    // A bundle whose consultation is dated after today becomes a Refusal here, so it reaches the
    // same error box as the reader's own refusals.
    if (const auto *bundle = std::get_if<exchange::Bundle>(&read)) {
        // A consultation to come is no record: refused as the reader refuses a contradiction.
        if (QString future = exchange::futureConsultationIn(bundle->patient, QDate::currentDate());
            !future.isEmpty())
            read = exchange::Refusal { future };
    }
    if (const auto *refusal = std::get_if<exchange::Refusal>(&read)) {
        toolkit::errorBox(QStringLiteral("Le fichier « %1 » est refusé : %2\nRien n'a changé.")
                              .arg(shown, refusal->reason));
        return std::nullopt;
    }
    // The bundle is moved out of the variant to return it.
    return std::get<exchange::Bundle>(std::move(read));
}

QString FileActions::remarksNotice(const QStringList &remarks)
{
    // No remarks give an empty string rather than a lone heading.
    if (remarks.isEmpty())
        return {};
    return QStringLiteral("Non repris du fichier :\n") + remarks.join(u'\n');
}

// One point a paragraph, one site a line under it.
QString FileActions::openingNotice(
    const assessment::Assessment &read, const assessment::FileEvaluation &evaluation)
{
    // One point: the heading, " :", then one "- " line per entry; heading H with lines a and b
    // gives "H :\n- a\n- b".
    const auto point = [](const QString &heading, const QStringList &lines) {
        return heading + QStringLiteral(" :\n- ") + lines.join(QStringLiteral("\n- "));
    };
    QStringList said;
    QStringList changed;
    // Each changed site pairs the group in the file with the group now in `read`; the outcome is
    // dereferenced, so every site listed in evaluation.changed must carry one in `read`.
    for (const auto &[id, inFile] : evaluation.changed)
        changed << QStringLiteral("%1 : %2 dans le fichier, %3 maintenant")
                       .arg(siteTitle(id), groupText(inFile),
                           groupText(read.site(id).outcome->group));
    if (!changed.isEmpty())
        said << point(QStringLiteral("Evalués de nouveau avec cette version de ZAL, ces groupes "
                                     "diffèrent de ceux du fichier"),
            changed);
    if (!evaluation.firstTime.empty())
        said << point(QStringLiteral("Evalués pour la première fois (le fichier n'en donnait que "
                                     "les réponses)"),
            siteTitles(evaluation.firstTime));
    QStringList undecided;
    for (const assessment::SiteId id : evaluation.undecided) {
        QStringList missing;
        for (const std::string &caption : read.site(id).missing)
            missing << toolkit::fromUtf8(caption.c_str());
        // A site without missing captions is listed by its title alone, otherwise as "Title
        // (Réponse manquante : x, y)".
        undecided << (missing.isEmpty()
                ? siteTitle(id)
                : QStringLiteral("%1 (Réponse manquante : %2)")
                      .arg(siteTitle(id), missing.join(QStringLiteral(", "))));
    }
    if (!undecided.isEmpty())
        said << point(QStringLiteral("Non évalués, une réponse manque"), undecided);
    if (!evaluation.remarks.isEmpty())
        said << remarksNotice(evaluation.remarks);
    // Points are separated by a blank line; with nothing to say the result is empty, and
    // showFileEvaluation then shows no box.
    return said.join(QStringLiteral("\n\n"));
}

} // namespace zal::app
