// SPDX-License-Identifier: GPL-3.0-or-later
// The two exports of the "&Options" menu, "Compte rendu P&DF…" and "Export &FHIR…": ask where to
// save, then write the file whole or not at all. Nothing else is written: no temporary file is left
// behind, and the save dialog's history of folders is not kept.
#pragma once

#include "assessment/record.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

namespace zal::report {

using assessment::PatientRecord;

// Asks for the name of the file to write; returns it, or an empty string when the user cancels.
// `suggestedPath` is the suggested file name in the suggested folder; `filter` is a file dialog
// filter ("Documents PDF (*.pdf)").
using SaveFileAsker = std::function<QString(
    QWidget *owner, const QString &caption, const QString &suggestedPath, const QString &filter)>;

// Replaces the save dialog while set, so that tests can answer it; an empty function brings back
// the dialog (Qt's own QFileDialog, opened at the suggested path, in the user's documents folder
// or else the home folder).
void setSaveFileAsker(SaveFileAsker asker);

// Asks for an existing file to read; returns its name, or an empty string when the user cancels.
using OpenFileAsker
    = std::function<QString(QWidget *owner, const QString &caption, const QString &filter)>;
// Replaces the open dialog while set (tests); an empty function brings back Qt's own dialog,
// which, like the save dialog, keeps no history of folders.
void setOpenFileAsker(OpenFileAsker asker);
QString askOpenFileName(QWidget *owner, const QString &caption, const QString &filter);

// The file name suggested for the record: "compte-rendu <name> <yyyy-MM-dd>.<suffix>", the name
// with its characters that a file name cannot or should not hold (path separators, characters
// reserved on other systems, control and invisible formatting characters) turned into blanks,
// blanks collapsed, half a character shown as U+FFFD, at most 60 characters of it; the parts that
// are empty are left out.
QString suggestedFileName(const PatientRecord &record, const QString &suffix);

// Writes `bytes` to `fileName` through a QSaveFile: the file appears only once written whole, and
// an existing file is replaced only then. On failure (a folder that cannot be written, a full
// disk) nothing is left behind, one error box names the file, and false is returned.
bool saveFile(const QString &fileName, const QByteArray &bytes);

// "Compte rendu P&DF…": asks for a ".pdf" file name (suggestedFileName(record, "pdf")), then
// writes the compte rendu of `record` there. False when cancelled (nothing written, no message)
// or when the file could not be written (one error box).
bool exportCompteRendu(QWidget *owner, const PatientRecord &record);

// "Export &FHIR…": the same for the FHIR bundle of `record`, as a ".json" file.
bool exportFhir(QWidget *owner, const PatientRecord &record);

} // namespace zal::report
