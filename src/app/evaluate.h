// SPDX-License-Identifier: GPL-3.0-or-later
// "zal --evaluate": bundles evaluated and exported with no display.
#pragma once

#include "app/commandline.h"

namespace zal::app {

// Reads each bundle's answers (never its verdicts), evaluates them with this version's rules and
// writes the exports asked for. 0 when every file succeeded, 1 when one was refused or could not
// be written (one line each on stderr; the others are still done).
int evaluateWithoutWindow(int argc, char *argv[], const LaunchOptions &options);
// The same within an application that already exists: the number of files that failed.
int evaluateFiles(const LaunchOptions &options);

} // namespace zal::app
