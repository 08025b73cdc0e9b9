// SPDX-License-Identifier: GPL-3.0-or-later
// The command line a practice software starts ZAL with: the patient (from a FHIR Patient file
// and options that override it), a bundle to open, a folder to hand the results back to, and the
// modes that need no window (--questionnaire, --evaluate).
#pragma once

#include "exchange/exchange.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zal::app {

struct LaunchOptions {
    enum class Mode { Window, Help, Version, Questionnaire, Evaluate };
    Mode mode = Mode::Window;
    exchange::Patient patient; // what the file and the options give
    bool patientGiven = false; // any patient option or file: the header is set at start
    QString outputDir; // "Transmettre au dossier" writes there; --evaluate too
    QStringList files; // the bundle to open (window), the bundles to evaluate
    QString pdf; // --evaluate: one PDF
    QString fhir; // --evaluate: one FHIR bundle
    bool overwrite = false; // --pdf and --fhir may replace an existing file (never a link)
    exchange::IdentifierRule idRule; // which identifier of a Patient is the record id
};

// What parsing gives: the options, or the one French line that says what is wrong (exit 2).
struct ParsedCommandLine {
    std::optional<LaunchOptions> options;
    QString error;
};

// Reads a file whole, or says in French why it cannot (missing, unreadable, too large).
using FileReader = std::function<std::optional<QByteArray>(const QString &path, QString *why)>;
std::optional<QByteArray> readWholeFile(const QString &path, QString *why);

// `arguments` as main() has them (the program first). `today` stands in for a missing --date.
ParsedCommandLine parseCommandLine(
    const QStringList &arguments, const QDate &today, const FileReader &read = readWholeFile);

// The French help printed by --help, listing every option, and the version line.
QString helpText();
QString versionText();

} // namespace zal::app
