// SPDX-License-Identifier: GPL-3.0-or-later
// PDF/A-1b validation by PDFBox Preflight (Debian's libpdfbox2-java), one Java run for many files.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace preflight {

struct Verdict {
    bool valid = false;
    QStringList errors; // Preflight's findings when not valid
};

// Validates every file of `files` (paths with distinct file names: Preflight reports by name) as
// PDF/A-1b. Returns the verdict of each file by its path; on failure to run Preflight, or when its
// report misses a file, returns what it has and says why in `problem`.
QMap<QString, Verdict> validate(const QStringList &files, QString *problem);

} // namespace preflight
