// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the console, the same on Linux and Windows: the arguments whole whatever
// their script, and what the program prints readable where it goes.
#pragma once

#include <QStringList>
#include <cstdio>

namespace zal::app {

// The program's arguments, its own name first. On Windows they come from the wide command line:
// argv holds them in the ANSI code page, which loses a name in another script.
QStringList commandLineArguments(int argc, char *argv[]);

// On Windows the program, a windowed one, starts without a console: started from a command
// prompt, what it prints goes to the prompt's console; output redirected to a file or a pipe
// stays there. Nothing to do elsewhere.
void attachParentConsole();

// `text` on `stream` (stdout or stderr), flushed: as UTF-16 to a Windows console, as UTF-8
// elsewhere (files, pipes, terminals).
void printText(FILE *stream, const QString &text);
// `text` fit for one line of a log: each control or invisible formatting character (a line break
// or a right-to-left override in a file's name) written as its code, "\u{202E}".
QString oneLine(const QString &text);
// Bytes as they are (a JSON document), flushed.
void printBytes(FILE *stream, const QByteArray &bytes);

} // namespace zal::app
