// SPDX-License-Identifier: GPL-3.0-or-later
// FHIR R4 JSON validated against HL7's schema (fhir.schema.json) by Debian's python3-jsonschema,
// one Python run for many files.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace fhirschema {

// Validates every file of `files`. Returns, by path, an empty string for a valid file and the
// first finding for an invalid one; on failure to run, or when a file is not reported, returns
// what it has and says why in `problem`.
QMap<QString, QString> validate(const QStringList &files, QString *problem);

} // namespace fhirschema
