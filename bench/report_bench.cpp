// SPDX-License-Identifier: GPL-3.0-or-later
// The two exports timed inside one process (offscreen), from the record of a woman of 60 with all
// seven sites evaluated (one more than her window shows, an upper bound): the PDF compte rendu and
// the FHIR bundle, each from the record to its bytes, then once more to a file in a temporary
// folder through the same safe writing as the menu's (which waits for the disk).
//
// Usage: zal_report_bench [--quick]
#include "exchange/fhirwriter.h"
#include "recordfixture.h"
#include "report/compterendu.h"
#include "report/exportfile.h"
#include "toolkit/messages.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kPdfTargetMs = 150.0;
constexpr double kFhirTargetMs = 5.0;

double medianMs(std::vector<qint64> ns)
{
    if (ns.empty())
        return 0;
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double mid = n % 2 ? double(ns[n / 2]) : (double(ns[n / 2 - 1]) + double(ns[n / 2])) / 2;
    return mid / 1e6;
}

// The median of `runs` timed runs of `act`, after two untimed ones (fonts and caches warm).
double timeRuns(int runs, const std::function<void()> &act)
{
    act();
    act();
    std::vector<qint64> samples;
    samples.reserve(size_t(runs));
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        act();
        samples.push_back(timer.nsecsElapsed());
    }
    return medianMs(std::move(samples));
}

const char *verdictOf(double value, double target)
{
    return value <= target ? "met" : "MISSED";
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const bool quick = application.arguments().contains(QStringLiteral("--quick"));
    int messages = 0;
    zal::toolkit::setMessageInterceptor([&](const zal::toolkit::MessageRecord &record) {
        ++messages;
        std::fprintf(stderr, "message box: %s\n", qPrintable(record.text));
    });

    const zal::assessment::PatientRecord record = zal::testing::allSevenSites();
    QTemporaryDir folder;
    const QString pdfFile = folder.filePath(QStringLiteral("compte-rendu.pdf"));
    const QString jsonFile = folder.filePath(QStringLiteral("compte-rendu.json"));

    std::printf("%-42s %7s %12s   %s\n", "export (median, ms)", "runs", "time", "target");

    QByteArray pdf;
    const int pdfRuns = quick ? 5 : 40;
    const double pdfMs = timeRuns(pdfRuns, [&] { pdf = zal::report::compteRenduPdf(record); });
    std::printf("%-42s %7d %12.2f   %s (target 150 ms; %lld KiB)\n",
        "seven sites to the PDF compte rendu", pdfRuns, pdfMs, verdictOf(pdfMs, kPdfTargetMs),
        qint64(pdf.size() / 1024));
    const double pdfFileMs = timeRuns(
        pdfRuns, [&] { zal::report::saveFile(pdfFile, zal::report::compteRenduPdf(record)); });
    std::printf("%-42s %7d %12.2f\n", "  the same, written to a file", pdfRuns, pdfFileMs);

    QByteArray json;
    const int fhirRuns = quick ? 50 : 2000;
    const double fhirMs = timeRuns(fhirRuns, [&] { json = zal::exchange::fhirJson(record); });
    std::printf("%-42s %7d %12.3f   %s (target 5 ms; %lld KiB)\n", "FHIR export of seven sites",
        fhirRuns, fhirMs, verdictOf(fhirMs, kFhirTargetMs), qint64(json.size() / 1024));
    const double fhirFileMs = timeRuns(quick ? 20 : 200,
        [&] { zal::report::saveFile(jsonFile, zal::exchange::fhirJson(record)); });
    std::printf(
        "%-42s %7d %12.3f\n", "  the same, written to a file", quick ? 20 : 200, fhirFileMs);

    if (messages != 0) {
        std::fprintf(stderr, "%d message boxes were raised during the benchmark\n", messages);
        return 1;
    }
    return 0;
}
