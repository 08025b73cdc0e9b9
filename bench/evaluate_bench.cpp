// SPDX-License-Identifier: GPL-3.0-or-later
// "zal --evaluate" over many bundles in one process: the time per bundle with both exports, and
// the peak memory as the count grows (it must stay flat); then one bundle's whole process beside
// the program's own start-up.
#include "app/evaluate.h"
#include "app/zal.h"
#include "exchange/fhirwriter.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The highest resident set this process has reached so far, from getrusage (kilobytes on Linux).
// It never goes down, so each printed row is the peak up to that batch, and equal rows mean the
// later batches needed no more memory.
long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Bundles of varied patients, written by the window itself.
QStringList writeBundles(const QDir &folder, int count)
{
    QStringList files;
    // One window serves every bundle: each loop turn applies a new patient over the previous one
    // before its record is taken.
    zal::app::Tzal_main window;
    window.FormPaint();
    for (int i = 0; i < count; ++i) {
        zal::exchange::Patient patient;
        // The same consultation date for every bundle, so only name, sex and age vary.
        patient.date = QDate(2026, 12, 13);
        patient.name = QStringLiteral("Patient %1").arg(i);
        // Odd indexes are women and even ones men; the age runs 20 to 99 and wraps, e.g. i = 85
        // gives 20 + 5 = 25.
        patient.woman = i % 2 == 1;
        patient.age = 20 + i % 80;
        window.applyPatient(patient);
        // Runs these three evaluations through member pointers before the record is exported.
        for (const auto rule : { &zal::app::Tzal_main::epithelioma, &zal::app::Tzal_main::melanome,
                 &zal::app::Tzal_main::colorectal })
            (window.*rule)();
        QFile file(folder.filePath(QStringLiteral("b%1.json").arg(i)));
        if (file.open(QIODevice::WriteOnly))
            file.write(zal::exchange::fhirJson(window.patientRecord()));
        // The path is appended whether or not the open succeeded, so the list holds exactly
        // `count` paths, b0.json to b{count-1}.json, in order.
        files << file.fileName();
    }
    return files;
}

// The median wall time of `runs` runs, or -1 when the program does not start or fails.
double medianMs(const QString &program, const QStringList &arguments, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // QProcess::execute returns -2 when the program cannot start and -1 when it crashes, so
        // any non-zero result stops the whole measurement with -1.
        if (QProcess::execute(program, arguments) != 0)
            return -1;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // The element at size/2 of the sorted times: with 11 runs the sixth, with 3 runs the second.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is built and unconditionally, so no display is needed and any
    // platform already in the environment is overridden.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Swallows every message record, so none is shown while the bundles are written and evaluated.
    zal::toolkit::setMessageInterceptor([](const zal::toolkit::MessageRecord &) {});
    const bool quick = application.arguments().contains(QStringLiteral("--quick"));
    const int total = quick ? 100 : 1000;
    QTemporaryDir work;
    const QDir folder(work.path());
    QDir(work.path()).mkdir(QStringLiteral("out"));
    const QStringList bundles = writeBundles(folder, total);

    std::printf("--evaluate in one process (both exports per bundle)\n");
    std::printf("%8s %12s %14s\n", "bundles", "ms/bundle", "peak RSS KiB");
    int done = 0;
    // The batches are cumulative. With 1000 bundles, upTo is 100, 500 and 1000, and each pass
    // evaluates only the bundles from `done` to `upTo` (100, 400 and 500). So ms/bundle is for
    // that batch alone, while the peak RSS covers the whole process so far.
    for (const int upTo : { total / 10, total / 2, total }) {
        zal::app::LaunchOptions options;
        options.mode = zal::app::LaunchOptions::Mode::Evaluate;
        options.outputDir = folder.filePath(QStringLiteral("out"));
        options.files = bundles.mid(done, upTo - done);
        QElapsedTimer timer;
        timer.start();
        const int failed = zal::app::evaluateFiles(options);
        // Divided by the batch size, not by upTo, to match the slice just evaluated.
        const double ms = double(timer.nsecsElapsed()) / 1e6 / double(options.files.size());
        done = upTo;
        std::printf("%8d %12.2f %14ld%s\n", upTo, ms, peakKiB(), failed ? "  (failures!)" : "");
    }

    // The whole process for one bundle, beside the program's own start-up to its first frame.
    const QString dir = QCoreApplication::applicationDirPath();
    // The program is looked for one folder above this benchmark's own folder, and the probe beside
    // the benchmark.
    const QString zal = QDir(dir).filePath(QStringLiteral("../zal"));
    const QString probe = QDir(dir).filePath(QStringLiteral("zal_startup_probe"));
    const int runs = quick ? 3 : 11;
    std::printf("\nwhole process (median of %d)\n", runs);
    // A negative time is printed as "not run" rather than as a number.
    const auto show = [](const char *what, double ms) {
        if (ms < 0)
            std::printf("  %-40s      not run (program missing or failed)\n", what);
        else
            std::printf("  %-40s %8.1f ms\n", what, ms);
    };
    show("zal --evaluate one bundle, both exports:",
        medianMs(zal,
            { QStringLiteral("--evaluate"), bundles.first(), QStringLiteral("--pdf"),
                folder.filePath(QStringLiteral("one.pdf")), QStringLiteral("--fhir"),
                folder.filePath(QStringLiteral("one.json")) },
            runs));
    // The probe gets Qt's -platform option on its command line; evaluate's child gets none.
    show("program start-up to first frame:",
        medianMs(probe, { QStringLiteral("-platform"), QStringLiteral("offscreen") }, runs));
    return 0;
}
