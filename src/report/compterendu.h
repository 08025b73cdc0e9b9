// SPDX-License-Identifier: GPL-3.0-or-later
// The compte rendu: the patient's record as an archival PDF document (PDF/A-1b, A4 portrait),
// laid out for paper with real text, to be filed in the patient's record.
#pragma once

#include "assessment/record.h"

#include <QByteArray>
#include <QString>

namespace zal::report {

using assessment::PatientRecord;

// The document's heading, also its title in the PDF's metadata.
QString compteRenduTitle();

// The program and the version it was built as, which the footer and the PDF's metadata name:
// "Zal <version>".
QString compteRenduCreator();

// The body of the document as HTML, every text of the record escaped:
//   "Dépistage des cancers : compte rendu"
//   "Date : dd/MM/yyyy", "Nom : <name>", "Sexe : Homme|Femme", "Age : N ans"
//   a note naming by code point the patient's characters that no installed font draws (written
//   "[U+4E2D]" where they stand) and those drawn but absent from the searchable text (outside the
//   Basic Multilingual Plane, which Qt 6.4's PDF writer does not map back to text), when any
//   for every site, in order: its title, "Groupe à risque : <verdict>",
//   "Stratégie de dépistage :" and the strategy lines as held (neither when it has no line),
//   then the decision note.
QString compteRenduHtml(const PatientRecord &record);

// The whole document as a PDF/A-1b file: the body laid out on A4 portrait pages; on every page a
// band naming the patient ("Nom : <name>" on the left, "Identifiant : <id>" when there is one and
// "Date : dd/MM/yyyy" on the right) and a footer "Zal <version>", the date, "page n / N". Any text
// in the record gives a finite layout (an overlong word breaks anywhere). Empty only if Qt could
// not paint at all.
QByteArray compteRenduPdf(const PatientRecord &record);

} // namespace zal::report
