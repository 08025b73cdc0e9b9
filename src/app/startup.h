#pragma once

class QLocale;

namespace zal::app {

// The classic look the forms are laid out for: captions on the group frames.
void applyLook();

// Qt's own texts (the print dialog, the line edits' context menu) in the language of `locale`,
// where Qt has a translation for it; the program's own texts are French whatever the locale.
// Returns whether a translation was installed.
bool installQtTranslations(const QLocale &locale);

// Start-up: the application object titled "ZAL", the main window, the event loop.
int runProgram(int argc, char *argv[]);

} // namespace zal::app
