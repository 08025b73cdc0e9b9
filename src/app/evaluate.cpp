// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/evaluate.h"

#include "app/console.h"
#include "app/startup.h"
#include "app/zal.h"
#include "report/compterendu.h"
#include "report/exportfile.h"
#include "report/fhirexport.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace zal::app {

namespace {

QString freeName(const QDir &folder, const QString &stem, const QString &suffix)
{
    QString name = stem + u'.' + suffix;
    for (int n = 2; QFileInfo::exists(folder.filePath(name)); ++n)
        name = QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(suffix);
    return folder.filePath(name);
}

// The files to write for one bundle: those named, or fresh names in the folder.
struct Targets {
    QString pdf;
    QString fhir;
};

Targets targetsFor(const LaunchOptions &options, const report::PatientRecord &record)
{
    if (options.outputDir.isEmpty())
        return { options.pdf, options.fhir };
    const QDir folder(options.outputDir);
    const QString stem = exchange::safeFileStem(
        record.recordId.isEmpty() ? record.name : record.recordId, record.date);
    return { freeName(folder, stem, QStringLiteral("pdf")),
        freeName(folder, stem, QStringLiteral("json")) };
}

// One bundle, in a window of its own that is never shown: the same handlers and rules as on
// screen. Any message the window would show is said on stderr instead.
bool evaluateOne(const QString &file, const LaunchOptions &options)
{
    QStringList said;
    toolkit::setMessageInterceptor(
        [&said](const toolkit::MessageRecord &message) { said << message.text; });
    Tzal_main window;
    window.FormPaint();
    bool done = window.openBundle(file);
    if (done) {
        const report::PatientRecord record = window.patientRecord();
        const Targets targets = targetsFor(options, record);
        if (!targets.pdf.isEmpty())
            done = report::saveFile(targets.pdf, report::compteRenduPdf(record)) && done;
        if (!targets.fhir.isEmpty())
            done = report::saveFile(targets.fhir, report::fhirJson(record)) && done;
    }
    toolkit::setMessageInterceptor({});
    for (const QString &text : said)
        printText(stderr,
            QDir::toNativeSeparators(file) + QStringLiteral(" : ")
                + QString(text).replace(u'\n', u' ') + u'\n');
    return done;
}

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

int evaluateFiles(const LaunchOptions &options)
{
    int failed = 0;
    for (const QString &file : options.files)
        failed += evaluateOne(file, options) ? 0 : 1;
    return failed;
}

} // namespace zal::app
