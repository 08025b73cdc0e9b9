// SPDX-License-Identifier: GPL-3.0-or-later
#include "preflight.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace preflight {

namespace {

// Preflight's class path, from tests/report/preflight.classpath.
const QString kClassPath = QStringLiteral(ZAL_PREFLIGHT_CLASSPATH);

} // namespace

QMap<QString, Verdict> validate(const QStringList &files, QString *problem)
{
    QMap<QString, Verdict> verdicts;
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (java.isEmpty()) {
        *problem = QStringLiteral("no java on PATH (scripts/install-deps.sh installs it)");
        return verdicts;
    }
    for (const QString &jar : kClassPath.split(QLatin1Char(':'))) {
        if (!QFileInfo::exists(jar)) {
            *problem = jar + QStringLiteral(" is missing (scripts/install-deps.sh installs it)");
            return verdicts;
        }
    }

    // "group" mode: one run over a list of files, each reported by its name.
    QTemporaryFile list;
    if (!list.open()) {
        *problem = QStringLiteral("cannot write the list of files");
        return verdicts;
    }
    QMap<QString, QString> pathByName;
    for (const QString &file : files) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        pathByName.insert(QFileInfo(file).fileName(), file);
        list.write(absolute.toUtf8() + '\n');
    }
    list.close();
    if (pathByName.size() != files.size()) {
        *problem = QStringLiteral("two files share a name");
        return verdicts;
    }

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(java,
        { QStringLiteral("-cp"), kClassPath,
            QStringLiteral("org.apache.pdfbox.preflight.Validator_A1b"), QStringLiteral("group"),
            list.fileName() });
    if (!process.waitForFinished(240'000)) {
        *problem = QStringLiteral("Preflight did not finish: ") + process.errorString();
        return verdicts;
    }
    const QString output = QString::fromUtf8(process.readAll());

    // "The file NAME is a valid PDF/A-1b file", or "... is not a valid PDF/A-1b file, error(s) :"
    // followed by one finding a line up to an empty line.
    static const QRegularExpression verdictLine(
        QStringLiteral("^The file (.+) is (not )?a valid PDF/A-1b file"));
    Verdict *current = nullptr;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = verdictLine.match(line);
        if (match.hasMatch()) {
            const QString path = pathByName.value(match.captured(1));
            current = path.isEmpty() ? nullptr : &verdicts[path];
            if (current)
                current->valid = match.captured(2).isEmpty();
        } else if (current && !line.trimmed().isEmpty()) {
            current->errors.append(line.trimmed());
        } else {
            current = nullptr;
        }
    }
    // Each file is valid or not; a run that stopped early leaves some unreported.
    const int invalid = int(std::count_if(
        verdicts.cbegin(), verdicts.cend(), [](const Verdict &v) { return !v.valid; }));
    const bool exitAgrees = (invalid == 0)
        == (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0);
    if (verdicts.size() != files.size() || !exitAgrees)
        *problem = QStringLiteral("Preflight's report does not cover every file (exit code %1):\n")
                       .arg(process.exitCode())
            + output;
    return verdicts;
}

} // namespace preflight
