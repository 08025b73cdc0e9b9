// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QLocale;

namespace zal::app {

// The classic look the forms are laid out for: captions on the group frames.
void applyLook();

// Qt's own texts (the print dialog, the line edits' context menu) in the language of `locale`,
// where Qt has a translation for it; the program's own texts are French whatever the locale.
// Returns whether a translation was installed.
bool installQtTranslations(const QLocale &locale);

// Before the application object exists: without a desktop session bus, Qt's D-Bus code would
// start one of its own, which writes under the home folder and outlives the program. The program
// keeps nothing on disk, so it does without (screen readers still find their own bus through the
// display).
void preventSessionBusAutolaunch();

// Whether a command line would open the window: none of --evaluate, --questionnaire, --help,
// --version, which print and need no window.
bool wouldOpenWindow(const QStringList &arguments);

// A command line refused: its French line on standard error, and, when it would have opened the
// window, in an error box too (a practice software starts the program with no console). 2.
int refuseCommandLine(int argc, char *argv[], const QString &line);

// Start-up: the application object titled "ZAL", the main window, the event loop.
int runProgram(int argc, char *argv[]);

} // namespace zal::app
