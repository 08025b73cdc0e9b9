// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/console.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
// windows.h first: the other headers build on it.
#include <windows.h>

#include <io.h>
#include <shellapi.h>
#endif

namespace zal::app {

#ifdef Q_OS_WIN

// Builds the list from the wide command line split by CommandLineToArgvW; only when that call
// fails does it fall back to argv, decoded from the local 8-bit code page.
QStringList commandLineArguments(int argc, char *argv[])
{
    int count = 0;
    if (LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        QStringList arguments;
        for (int i = 0; i < count; ++i)
            arguments << QString::fromWCharArray(wide[i]);
        // The array comes from CommandLineToArgvW and must be released with LocalFree; the
        // QStrings already hold their own copies.
        LocalFree(wide);
        return arguments;
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

namespace {

bool hasHandle(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

HANDLE consoleOf(FILE *stream)
{
    // GetConsoleMode succeeds only on a console handle, so a stream redirected to a file or a pipe
    // gives nullptr here.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

} // namespace

void attachParentConsole()
{
    const bool output = hasHandle(STD_OUTPUT_HANDLE);
    const bool errors = hasHandle(STD_ERROR_HANDLE);
    // Nothing to do when both streams already go somewhere, or when there is no parent console to
    // attach to.
    if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // Only the streams that had nowhere to go: a redirected one keeps its file.
    if (!output)
        std::freopen("CONOUT$", "w", stdout);
    if (!errors)
        std::freopen("CONOUT$", "w", stderr);
}

void printText(FILE *stream, const QString &text)
{
    if (const HANDLE console = consoleOf(stream)) {
        // Flushes first so that anything already buffered in the C stream comes out before the
        // text written straight to the console.
        std::fflush(stream);
        DWORD written = 0;
        // text.size() counts UTF-16 units, the unit WriteConsoleW takes.
        WriteConsoleW(console, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()),
            &written, nullptr);
        return;
    }
    printBytes(stream, text.toUtf8());
}

#else

QStringList commandLineArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void attachParentConsole() { }

void printText(FILE *stream, const QString &text)
{
    printBytes(stream, text.toUtf8());
}

#endif

void printBytes(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format
            || category == QChar::Other_Surrogate || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            line += QStringLiteral("\\u{%1}").arg(
                QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        else
            line += c;
    }
    return line;
}

} // namespace zal::app
