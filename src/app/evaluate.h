// SPDX-License-Identifier: GPL-3.0-or-later
// "zal --evaluate": bundles evaluated and exported with no display.
#pragma once

#include "app/commandline.h"
#include "assessment/assessment.h"
#include "assessment/record.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace zal::app {

// Reads each bundle's answers (never its verdicts), evaluates them with this version's rules and
// writes the exports asked for. 0 when every file succeeded, 1 when one was refused or could not
// be written (one line each on stderr; the others are still done).
int evaluateWithoutWindow(int argc, char *argv[], const LaunchOptions &options);
// The same within an application that already exists: the number of files that failed.
int evaluateFiles(const LaunchOptions &options);

// One bundle read into an assessment and evaluated with the rules, with no window: its record,
// and what the evaluation did (sites evaluated for the first time, left undecided).
struct EvaluatedBundle {
    assessment::Assessment assessment;
    assessment::FileEvaluation evaluation;
    assessment::PatientRecord record;
};
// The bundle's bytes evaluated, or the French reason it gives no record (refused, or the age or
// the sex unknown).
std::variant<EvaluatedBundle, QString> evaluateBundle(
    const QByteArray &bytes, const exchange::IdentifierRule &rule = {});

} // namespace zal::app
