// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/evaluate.h"

#include "app/commandline.h"
#include "app/console.h"
#include "app/startup.h"
#include "assessment/assessment.h"
#include "exchange/fhirwriter.h"
#include "exchange/toassessment.h"
#include "report/compterendu.h"
#include "report/exportfile.h"
#include "report/handback.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QSet>
#include <QThreadPool>

#include <future>
#include <memory>
#include <optional>
#include <utility>

namespace zal::app {

namespace {

// The files to write for one bundle: those named, or else a pair handed back to the folder.
struct Targets {
    QString pdf;
    QString fhir;
    QString stem; // in the folder
};

// Evaluates bundles one after the other, with no window: each file is read into an assessment,
// evaluated with the rules and written from it, as the window's records are. Drawing a compte
// rendu is the longest step: it runs on a worker thread while the next bundle is read and
// evaluated, one at a time, so that memory stays flat whatever the number of files. Every refusal
// is said on stderr, naming its file.
class BatchEvaluator {
public:
    explicit BatchEvaluator(const LaunchOptions &options)
        : m_options(options)
    {
        // One drawing thread for the whole run: a thread Qt started (fonts keep their caches
        // and timers in it), kept until the end so that the fonts are loaded once.
        m_drawing.setMaxThreadCount(1);
        m_drawing.setExpiryTimeout(-1);
        toolkit::setMessageInterceptor(
            [this](const toolkit::MessageRecord &message) { say(message.text); });
    }
    ~BatchEvaluator() { toolkit::setMessageInterceptor({}); }
    BatchEvaluator(const BatchEvaluator &) = delete;
    BatchEvaluator &operator=(const BatchEvaluator &) = delete;

    void evaluate(const QString &file)
    {
        m_current = file;
        const std::optional<assessment::PatientRecord> record = recordOf(file);
        if (!record) {
            m_failedFiles.insert(file);
            writePendingPdf();
            return;
        }
        Targets targets = targetsFor(*record);
        QByteArray fhir = exchange::fhirJson(*record);
        std::future<QByteArray> pdf;
        if (!targets.pdf.isEmpty() || !targets.stem.isEmpty()) {
            auto drawn = std::make_shared<std::promise<QByteArray>>();
            pdf = drawn->get_future();
            m_drawing.start(
                [drawn, record = *record] { drawn->set_value(report::compteRenduPdf(record)); });
        }
        writePendingPdf();
        m_pending = PendingPdf { file, std::move(targets), std::move(fhir), std::move(pdf) };
    }

    // The number of files refused or not written whole, once every file is written.
    int finish()
    {
        writePendingPdf();
        return int(m_failedFiles.size());
    }

private:
    // The file read into an assessment and evaluated with the rules, as its record; none, with a
    // line on standard error, when it is refused or lacks what a record needs.
    std::optional<assessment::PatientRecord> recordOf(const QString &file)
    {
        QString why;
        const std::optional<QByteArray> bytes = readWholeFile(file, &why);
        if (!bytes) {
            say(QStringLiteral("Le fichier ne peut pas être ouvert : %1.").arg(why));
            return std::nullopt;
        }
        auto evaluated = evaluateBundle(*bytes, m_options.idRule);
        if (const auto *refusal = std::get_if<QString>(&evaluated)) {
            say(*refusal + QStringLiteral(" Rien n'a été écrit."));
            return std::nullopt;
        }
        const EvaluatedBundle &done = std::get<EvaluatedBundle>(evaluated);
        tellFirstEvaluations(done.evaluation, done.assessment);
        return done.record;
    }

    // The sites the file gave answers for and no evaluation: evaluated here for the first time;
    // and those a missing answer leaves undecided, with what is missing, as the window says it.
    void tellFirstEvaluations(
        const assessment::FileEvaluation &evaluation, const assessment::Assessment &read)
    {
        QStringList titles;
        for (const assessment::SiteId id : evaluation.firstTime)
            titles << QString::fromUtf8(questiontable::siteInfo(id).title);
        if (!titles.isEmpty())
            tell(QStringLiteral("évalués pour la première fois : ")
                + titles.join(QStringLiteral(", ")));
        QStringList undecided;
        for (const assessment::SiteId id : evaluation.undecided) {
            QStringList missing;
            for (const std::string &caption : read.site(id).missing)
                missing << QString::fromStdString(caption);
            undecided << QStringLiteral("%1 (Réponse manquante : %2)")
                             .arg(QString::fromUtf8(questiontable::siteInfo(id).title),
                                 missing.join(QStringLiteral(", ")));
        }
        if (!undecided.isEmpty())
            tell(QStringLiteral("non évalués, une réponse manque : ")
                + undecided.join(QStringLiteral(", ")));
        for (const QString &remark : evaluation.remarks)
            tell(QStringLiteral("non repris : ") + remark);
    }

    void tell(const QString &text)
    {
        printText(stdout,
            oneLine(QDir::toNativeSeparators(m_current)) + QStringLiteral(" : ") + text + u'\n');
    }

    void say(const QString &text)
    {
        printText(stderr,
            oneLine(QDir::toNativeSeparators(m_current)) + QStringLiteral(" : ")
                + oneLine(QString(text).replace(u'\n', u' ')) + u'\n');
    }

    // A compte rendu being drawn (none when only the export is asked for), and the export that
    // goes with it.
    struct PendingPdf {
        QString file;
        Targets targets;
        QByteArray fhir;
        std::future<QByteArray> bytes;
    };

    Targets targetsFor(const assessment::PatientRecord &record) const
    {
        if (m_options.outputDir.isEmpty())
            return { m_options.pdf, m_options.fhir, {} };
        return { {}, {},
            exchange::safeFileStem(
                record.recordId.isEmpty() ? record.name : record.recordId, record.date) };
    }

    // The compte rendu alone, to the file named; or with its export, a pair new in the folder.
    void writePendingPdf()
    {
        if (!m_pending)
            return;
        const QString current = std::exchange(m_current, m_pending->file);
        const Targets &targets = m_pending->targets;
        const bool written = targets.stem.isEmpty()
            ? writeNamed(targets)
            : report::handBackOrSay(m_options.outputDir, targets.stem,
                { { QStringLiteral("pdf"), m_pending->bytes.get() },
                    { QStringLiteral("json"), m_pending->fhir } })
                  .has_value();
        if (!written)
            m_failedFiles.insert(m_pending->file);
        m_current = current;
        m_pending.reset();
    }

    // --pdf and --fhir: both files or neither, never over each other, never through a link, and
    // over an existing file only with --overwrite.
    bool writeNamed(const Targets &targets)
    {
        std::vector<report::NamedFile> files;
        if (!targets.pdf.isEmpty())
            files.push_back({ targets.pdf, m_pending->bytes.get() });
        if (!targets.fhir.isEmpty())
            files.push_back({ targets.fhir, m_pending->fhir });
        const report::HandBackResult result
            = report::writeFilesTogether(files, m_options.overwrite);
        for (const QString &remark : result.remarks)
            say(remark);
        if (!result.ok())
            say(QStringLiteral("Rien n'a été écrit : ") + result.failure + u'.');
        return result.ok();
    }

    const LaunchOptions &m_options;
    QThreadPool m_drawing;
    QString m_current; // the file the messages are about
    std::optional<PendingPdf> m_pending;
    QSet<QString> m_failedFiles;
};

} // namespace

int evaluateWithoutWindow(int argc, char *argv[], const LaunchOptions &options)
{
#ifndef Q_OS_WIN
    // No display is needed, and none is asked for. Windows' own platform needs none either: the
    // window is never shown (and the program ships no other platform).
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Standard error holds one line per refused file: not the platform's own remarks.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*=false"));
    preventSessionBusAutolaunch();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zal"));
    return evaluateFiles(options) ? 1 : 0;
}

std::variant<EvaluatedBundle, QString> evaluateBundle(
    const QByteArray &bytes, const exchange::IdentifierRule &rule)
{
    const auto read = exchange::readBundle(bytes, rule);
    if (const auto *refusal = std::get_if<exchange::Refusal>(&read))
        return QStringLiteral("Le fichier est refusé : %1").arg(refusal->reason);
    const exchange::Bundle &bundle = std::get<exchange::Bundle>(read);
    if (const QString future = exchange::futureConsultationIn(bundle.patient, QDate::currentDate());
        !future.isEmpty())
        return QStringLiteral("Le fichier est refusé : %1").arg(future);
    EvaluatedBundle done { exchange::assessmentOf(bundle), {}, {} };
    if (const QString missing = assessment::missingForRecord(done.assessment); !missing.isEmpty())
        return missing;
    done.evaluation = exchange::evaluateFile(done.assessment, bundle);
    done.record = assessment::recordOf(done.assessment);
    return done;
}

int evaluateFiles(const LaunchOptions &options)
{
    BatchEvaluator evaluator(options);
    for (const QString &file : options.files)
        evaluator.evaluate(file);
    return evaluator.finish();
}

} // namespace zal::app
