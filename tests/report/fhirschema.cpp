// SPDX-License-Identifier: GPL-3.0-or-later
#include "fhirschema.h"

#include <QFileInfo>
#include <QProcess>

namespace fhirschema {

// problem is written only on failure, so a caller must clear it beforehand to tell success from an
// earlier message.
QMap<QString, QString> validate(const QStringList &files, QString *problem)
{
    QMap<QString, QString> findings;
    // Debian's jsonschema is installed for Debian's own Python, which need not come first on PATH.
    const QString python = QStringLiteral("/usr/bin/python3");
    // The schema path is fixed at build time, and it is checked before Python runs so a missing
    // file gets its own message.
    const QString schema = QStringLiteral(ZAL_FHIR_SCHEMA);
    if (!QFileInfo::exists(schema)) {
        *problem = schema + QStringLiteral(" is missing: scripts/fetch-fhir-schema.sh fetches it");
        return findings;
    }
    QProcess process;
    // One process validates every file: the validator script comes first, then the schema, then
    // the paths.
    process.start(python, QStringList { QStringLiteral(ZAL_FHIR_VALIDATOR), schema } + files);
    // The wait lasts up to 240 seconds; it also returns false when the process could not start.
    if (!process.waitForFinished(240'000)) {
        *problem = QStringLiteral("the validator did not finish: ") + process.errorString();
        return findings;
    }
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    // Each output line is "valid<TAB>path" or "invalid<TAB>path<TAB>finding". Tabs inside the
    // finding are joined back, and any other line is ignored.
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 2 && fields.at(0) == QStringLiteral("valid"))
            findings.insert(fields.at(1), QString());
        else if (fields.size() >= 3 && fields.at(0) == QStringLiteral("invalid"))
            findings.insert(fields.at(1), fields.mid(2).join(QLatin1Char('\t')));
    }
    // The map's size is compared with the input count, so a repeated path in files also counts as
    // unreported. Standard error is kept for the message.
    if (findings.size() != files.size())
        *problem = QStringLiteral("the validator did not report every file (exit code %1): %2")
                       .arg(process.exitCode())
                       .arg(QString::fromUtf8(process.readAllStandardError()));
    return findings;
}

} // namespace fhirschema
