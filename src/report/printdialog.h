// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog of the report: a printer, its properties and the number of copies. The report
// is always printed whole, so the dialog offers no choice of pages.
#pragma once

#include <functional>

class QPrintDialog;

namespace zal::report {

// Sets the dialog's options (printer, page size, output file, copies and collation) and takes
// out of the dialog every control that would choose a part of the report: page range, current
// page, selection, odd or even pages. Qt's own dialog leaves "Pages from" live and the page set
// offered whatever the options say: those controls are hidden and disabled, and stay so when
// the dialog updates them (another printer chosen, the options shown). A platform dialog
// without such controls is left as the options make it.
void offerWholeReportOnly(QPrintDialog &dialog);

// Replaces the modal run of the print dialog while set: the answerer receives the dialog, set up
// as the user would get it, and returns its result (QDialog::Accepted prints). Tests and
// robustness runs answer this way on every platform; on Windows the dialog is Windows' own,
// which no test can reach once it runs.
using PrintDialogAnswerer = std::function<int(QPrintDialog &)>;
void setPrintDialogAnswerer(PrintDialogAnswerer answerer);

// Runs the dialog modally, or hands it to the answerer when one is set; returns its result.
int execPrintDialog(QPrintDialog &dialog);

} // namespace zal::report
